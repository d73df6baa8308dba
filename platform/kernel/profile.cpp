// GetPrivateProfileInt, GetPrivateProfileString and WritePrivateProfileString.
// Every call reads the file afresh, so another program's change is seen at
// once; a file that cannot be read gives the defaults, as a missing one does,
// and LastProfileReadFailed tells the two apart for callers that must.
// A null key deletes the whole section and a null value deletes the key, as
// the old documented calls did.  A ProfileTransaction makes several such
// writes in one replacement of the file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_directory.h"
#include "platform/kernel/profile_safety.h"
#include "platform/kernel/profile_storage.h"
#include "platform/kernel/profile_text.h"
#include "platform/kernel/profile_transaction.h"

namespace {

using platform::profile::ProfileText;
using platform::profile::ReadStatus;

bool lastReadFailed = false;
platform::ProfileWriteFailure lastWriteFailure = platform::ProfileWriteFailure::kNone;

std::optional<ProfileText> ReadText(LPCSTR fileName) {
  const std::string path = platform::ProfilePath(fileName);
  lastReadFailed = path.empty() || !platform::profile::IsTrustedProfilePath(path);
  if (lastReadFailed) return std::nullopt;
  std::string bytes;
  const ReadStatus status = platform::profile::ReadProfileFile(path, bytes);
  lastReadFailed = status == ReadStatus::kUnusable;
  if (status != ReadStatus::kRead) return std::nullopt;
  return ProfileText(bytes);
}

std::optional<std::string> ReadValue(LPCSTR section, LPCSTR key, LPCSTR fileName) {
  if (section == nullptr || key == nullptr) return std::nullopt;
  const auto text = ReadText(fileName);
  if (!text) return std::nullopt;
  return text->Find(section, key);
}

// Copies at most size - 1 bytes of `text` and a terminator.
std::int16_t CopyOut(std::string_view text, LPSTR buffer, std::int16_t size) {
  std::size_t count = text.size();
  if (count > static_cast<std::size_t>(size - 1)) count = static_cast<std::size_t>(size - 1);
  text.copy(buffer, count);
  buffer[count] = '\0';
  return static_cast<std::int16_t>(count);
}

// The old form for a null key: every key name of the section, each with its
// terminator, and one more terminator after the last.  Names that do not fit
// are left out; the count excludes the final terminator.
std::int16_t CopyKeyList(const std::vector<std::string>& keys, LPSTR buffer, std::int16_t size) {
  std::size_t used = 0;
  const std::size_t room = static_cast<std::size_t>(size) - 1;  // keep one byte for the last terminator
  for (const std::string& key : keys) {
    if (used + key.size() + 1 > room) break;
    key.copy(buffer + used, key.size());
    used += key.size();
    buffer[used++] = '\0';
  }
  buffer[used] = '\0';
  return static_cast<std::int16_t>(used);
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Names and values that would change the file's structure (a line break, a
// bracket closing the header early, an equals sign inside a key, a key that
// would read as a header or a comment) cannot be stored faithfully, so they
// are refused instead of written.
bool IsStorableSection(std::string_view section) {
  return !section.empty() && !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool IsStorableKey(std::string_view key) {
  const std::size_t first = key.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  return !HasLineBreak(key) && key.find('=') == std::string_view::npos && key[first] != '[' && key[first] != ';';
}

}  // namespace

bool platform::LastProfileReadFailed() { return lastReadFailed; }

platform::ProfileWriteFailure platform::LastProfileWriteFailure() { return lastWriteFailure; }

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, std::int16_t defaultValue, LPCSTR fileName) {
  lastReadFailed = false;
  const auto value = ReadValue(section, key, fileName);
  if (!value) return static_cast<UINT>(defaultValue);
  return platform::profile::ParseInteger(*value);
}

std::int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                     std::int16_t size, LPCSTR fileName) {
  lastReadFailed = false;
  if (buffer == nullptr || size <= 0) return 0;
  const std::string_view fallback = defaultValue != nullptr ? defaultValue : "";
  if (section == nullptr) return CopyOut(fallback, buffer, size);
  if (key == nullptr) {
    const auto text = ReadText(fileName);
    const auto keys = text ? text->Keys(section) : std::nullopt;
    if (!keys) return CopyOut(fallback, buffer, size);
    return CopyKeyList(*keys, buffer, size);
  }
  const auto value = ReadValue(section, key, fileName);
  if (!value) return CopyOut(fallback, buffer, size);
  // A value holding a NUL byte ends there, as a C text would.
  const std::string_view text(*value);
  return CopyOut(text.substr(0, text.find('\0')), buffer, size);
}

namespace {

using platform::ProfileTransaction;

std::optional<std::string> Held(LPCSTR text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

bool IsStorable(const ProfileTransaction::Edit& edit) {
  if (!edit.section || !IsStorableSection(*edit.section)) return false;
  if (edit.key && !IsStorableKey(*edit.key)) return false;
  return !(edit.value && HasLineBreak(*edit.value));
}

// One edit on the whole file's bytes; true when they changed.
bool Apply(const ProfileTransaction::Edit& edit, std::string& bytes) {
  ProfileText text(bytes);
  bool changed = false;
  if (!edit.key) {
    changed = text.DeleteSection(*edit.section);
  } else if (!edit.value) {
    changed = text.DeleteKey(*edit.section, *edit.key);
  } else {
    changed = text.Set(*edit.section, *edit.key, *edit.value);
  }
  if (changed) bytes = text.Bytes();
  return changed;
}

// Every edit in one locked replacement of the file.  Each edit reads the
// bytes the one before it left, exactly as separate writes would.
BOOL WriteProfile(const std::optional<std::string>& fileName, const std::vector<ProfileTransaction::Edit>& edits,
                  bool ownerOnly) {
  lastWriteFailure = platform::ProfileWriteFailure::kOther;
  if (!fileName) return FALSE;
  for (const ProfileTransaction::Edit& edit : edits) {
    if (!IsStorable(edit)) return FALSE;
  }
  const std::string path = platform::ProfilePath(fileName->c_str());
  if (path.empty()) return FALSE;
  const bool done = platform::profile::UpdateProfileFile(
      path,
      [&](std::string& bytes) {
        bool changed = false;
        for (const ProfileTransaction::Edit& edit : edits) changed = Apply(edit, bytes) || changed;
        return changed;
      },
      &lastWriteFailure, ownerOnly);
  return done ? TRUE : FALSE;
}

BOOL WriteOne(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName, bool ownerOnly) {
  return WriteProfile(Held(fileName), {ProfileTransaction::Edit{Held(section), Held(key), Held(value)}}, ownerOnly);
}

}  // namespace

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  return WriteOne(section, key, value, fileName, false);
}

BOOL platform::WriteProfileSecret(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  return WriteOne(section, key, value, fileName, true);
}

platform::ProfileTransaction::ProfileTransaction(LPCSTR fileName) : fileName_(Held(fileName)) {}

void platform::ProfileTransaction::WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  edits_.push_back(Edit{Held(section), Held(key), Held(value)});
}

BOOL platform::ProfileTransaction::Commit(bool ownerOnly) { return WriteProfile(fileName_, edits_, ownerOnly); }
