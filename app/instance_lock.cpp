// Two lock files per display: "gourdlight-DISPLAY.instances.lock" is held
// shared by every running instance; "gourdlight-DISPLAY.start.lock" is held
// exclusively for the few instructions in which a starting instance asks for
// the instances lock exclusively (to learn whether it is alone) and then
// turns it into a shared one.  The turn is not atomic with flock, and the
// start lock keeps a second starter from slipping in between.  The files are
// opened without following links and count only when they are plain files
// of this user: a lock someone else planted or holds is nobody's instance.
#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/number_text.h"

namespace gourdlight::app {
namespace {

// Longer names are replaced by a hash of the key, well inside any file
// system's limit on a name.
constexpr std::size_t kLongestName = 100;

// The key as part of a file name: letters, digits and ".:_-" as they are,
// every other byte as %XX.
std::string FileNamePart(const std::string& key) {
  std::string part;
  for (const unsigned char c : key) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == ':' || c == '_' || c == '-';
    if (plain) {
      part += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      part += escaped;
    }
  }
  if (part.size() <= kLongestName) return part;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
  char hex[24];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("hash-") + hex;
}

// A directory of this user alone, not reached through a link.
bool IsPrivateDirectory(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
         (status.st_mode & 077) == 0;
}

// The lock file, or -1 when it cannot be had or is not this user's own
// plain file.
int OpenLockFile(const std::string& path) {
  const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (file < 0) return -1;
  struct stat status;
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
    close(file);
    return -1;
  }
  return file;
}

// flock may be interrupted by a signal before it gets the lock.
int Flock(int file, int operation) {
  int result;
  do {
    result = flock(file, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

std::string DisplayKey(const char* x11Display, const char* waylandDisplay) {
  if (x11Display != nullptr && x11Display[0] != '\0') {
    std::string name = x11Display;
    // "unix/:0" and "tcp/host:0" name the same server as ":0" and "host:0".
    if (const std::size_t slash = name.find('/'); slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos) return name;
    std::string host = name.substr(0, colon);
    std::string number = name.substr(colon + 1);
    number = number.substr(0, number.find('.'));  // every screen of the display is one display
    if (!IsDigits(number)) return name;
    if (host == "unix") host.clear();
    return host + ":" + number;
  }
  if (waylandDisplay != nullptr && waylandDisplay[0] != '\0') return std::string("wayland:") + waylandDisplay;
  return {};
}

std::string DisplayKeyFromEnvironment() { return DisplayKey(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")); }

std::string InstanceLockDirectory(const char* runtimeDirectory, const std::string& fallbackBase) {
  if (runtimeDirectory != nullptr && runtimeDirectory[0] == '/' && IsPrivateDirectory(runtimeDirectory)) {
    return runtimeDirectory;
  }
  const std::string fallback = fallbackBase + "/gourdlight-" + std::to_string(geteuid());
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
  if (!IsPrivateDirectory(fallback)) {
    std::fprintf(stderr, "gourdlight: %s is not a private directory of yours; other instances cannot be seen\n",
                 fallback.c_str());
    return {};
  }
  return fallback;
}

InstanceLock::InstanceLock(const std::string& displayKey, const std::string& directory) {
  if (displayKey.empty() || directory.empty()) return;
  const std::string prefix = directory + "/gourdlight-" + FileNamePart(displayKey);
  const int startFile = OpenLockFile(prefix + ".start.lock");
  instancesFile_ = OpenLockFile(prefix + ".instances.lock");
  if (startFile < 0 || instancesFile_ < 0) {
    if (startFile >= 0) close(startFile);
    if (instancesFile_ >= 0) close(instancesFile_);
    instancesFile_ = -1;
    return;
  }
  Flock(startFile, LOCK_EX);
  // Whether the exclusive lock was refused is read before the lock is
  // turned into the shared one every instance holds.
  if (Flock(instancesFile_, LOCK_EX | LOCK_NB) != 0) otherInstanceRuns_ = errno == EWOULDBLOCK;
  Flock(instancesFile_, LOCK_SH);
  close(startFile);
}

InstanceLock::~InstanceLock() {
  if (instancesFile_ >= 0) close(instancesFile_);
}

}  // namespace gourdlight::app
