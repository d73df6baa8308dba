// Profile files in a web page live in the browser's storage (localStorage),
// each under its name in the profile directory ("control.ini"), its text
// exactly the file's.  A page's storage belongs to its site alone and one
// write replaces one item whole, so the file lock and the atomic rename of
// the desktop have nothing to guard here.
#include <cstdlib>
#include <string>

#include "platform/backend/web/web_page.h"
#include "platform/kernel/profile_directory.h"
#include "platform/kernel/profile_storage.h"

namespace platform::profile {
namespace {

std::string StorageKey(const std::string& path) {
  const std::string directory = ProfileDirectory() + "/";
  return path.starts_with(directory) ? path.substr(directory.size()) : path;
}

}  // namespace

ReadStatus ReadProfileFile(const std::string& path, std::string& bytes) {
  int length = 0;
  char* stored = gourdlight_storage_get(StorageKey(path).c_str(), &length);
  if (stored == nullptr) return ReadStatus::kMissing;
  const bool usable = length >= 0 && static_cast<std::size_t>(length) <= kMaxProfileBytes;
  if (usable) bytes.assign(stored, static_cast<std::size_t>(length));
  std::free(stored);
  return usable ? ReadStatus::kRead : ReadStatus::kUnusable;
}

bool UpdateProfileFile(const std::string& path, const std::function<bool(std::string& bytes)>& edit,
                       ProfileWriteFailure* failure, bool ownerOnly) {
  (void)ownerOnly;  // the storage is the site's own: there is no one else to keep out
  std::string bytes;
  const ReadStatus status = ReadProfileFile(path, bytes);
  auto fail = [failure](ProfileWriteFailure why) {
    if (failure != nullptr) *failure = why;
    return false;
  };
  if (status == ReadStatus::kUnusable) return fail(ProfileWriteFailure::kTooLarge);
  if (!edit(bytes)) return true;
  if (bytes.size() > kMaxProfileBytes) return fail(ProfileWriteFailure::kTooLarge);
  const std::string key = StorageKey(path);
  if (gourdlight_storage_set(key.c_str(), bytes.data(), static_cast<int>(bytes.size())) == 0) {
    return fail(ProfileWriteFailure::kDiskFull);
  }
  return true;
}

}  // namespace platform::profile
