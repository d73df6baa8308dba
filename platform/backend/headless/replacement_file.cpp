// Writes beside the target under a unique name made with mkstemp, so that two
// writers never share a temporary file and no existing file is opened by
// mistake, then renames over the target, which replaces it in one step.
#include "platform/backend/headless/replacement_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {
namespace {

std::string Reason(int error) { return std::strerror(error); }

// The permissions an ordinary newly created file gets: what the umask leaves
// of read and write for everyone.  mkstemp itself makes the file private.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {
  struct stat status {};
  if (target_.empty() || target_.back() == '/' ||
      (stat(target_.c_str(), &status) == 0 && S_ISDIR(status.st_mode))) {
    error_ = Reason(EISDIR);
    return;
  }
  std::vector<char> name(target_.begin(), target_.end());
  for (char c : std::string_view(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) {
    error_ = Reason(errno);
    return;
  }
  temporary_ = name.data();
  file_ = fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    error_ = Reason(errno);
    close(descriptor);
    Discard();
  }
}

ReplacementFile::~ReplacementFile() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  Discard();
}

bool ReplacementFile::Commit() {
  if (file_ == nullptr) return false;
  bool ok = std::fflush(file_) == 0 && fchmod(fileno(file_), NewFileMode()) == 0;
  if (!ok) error_ = Reason(errno);
  if (std::fclose(file_) != 0 && ok) {
    error_ = Reason(errno);
    ok = false;
  }
  file_ = nullptr;
  if (ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = Reason(errno);
    ok = false;
  }
  if (ok) {
    temporary_.clear();
  } else {
    Discard();
  }
  return ok;
}

void ReplacementFile::Discard() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace platform
