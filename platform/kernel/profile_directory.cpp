// Finds, and creates when missing, the directory that holds the profile
// files, and the cache directory.  Both are made readable only by their
// owner, since control.ini carries the encoded screen-saver password.
#include "platform/kernel/profile_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string HomeDirectory() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return {};
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// mkdir -p with mode 0700 for every component it has to make.  Failure is
// silent: a profile file in a directory that cannot be made is simply
// missing for reads and fails to be written.
void MakeDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    const std::string prefix = slash == std::string::npos ? path : path.substr(0, slash);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return;
    if (slash == std::string::npos) return;
  }
}

}  // namespace

std::string ProfileDirectory() {
  std::string directory = Environment("GOURDLIGHT_HOME");
  if (directory.empty()) {
    // A relative XDG_CONFIG_HOME is not to be used; fall back to the home.
    const std::string config = Environment("XDG_CONFIG_HOME");
    if (!config.empty() && config.front() == '/') {
      directory = config + "/gourdlight";
    } else {
      const std::string home = HomeDirectory();
      if (home.empty()) return {};
      directory = home + "/.config/gourdlight";
    }
  }
  directory = WithoutTrailingSlashes(directory);
  struct stat info;
  if (stat(directory.c_str(), &info) != 0) MakeDirectories(directory);
  return directory;
}

std::string CacheDirectory() {
  std::string directory;
  const std::string cache = Environment("XDG_CACHE_HOME");
  if (!cache.empty() && cache.front() == '/') {
    directory = WithoutTrailingSlashes(cache) + "/gourdlight";
  } else {
    const std::string home = HomeDirectory();
    if (home.empty()) return {};
    directory = WithoutTrailingSlashes(home) + "/.cache/gourdlight";
  }
  struct stat info;
  if (stat(directory.c_str(), &info) != 0) MakeDirectories(directory);
  return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? directory : std::string();
}

std::string ProfilePath(const char* fileName) {
  if (fileName == nullptr || *fileName == '\0') return {};
  if (std::strchr(fileName, '/') != nullptr) return fileName;
  const std::string directory = ProfileDirectory();
  if (directory.empty()) return {};
  return directory + "/" + fileName;
}

}  // namespace platform
