// The environment SDL_Init starts with (see sdl_start_environment.h).  The
// session bus is looked up the way the D-Bus library looks it up: its
// address variable when set at all, else the socket "bus" in
// $XDG_RUNTIME_DIR, else a bus launched for the X display.
#include "platform/backend/sdl/sdl_start_environment.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/profile_directory.h"

namespace platform::sdl {
namespace {

bool Names(const char* variable, const char* word) {
  const char* value = std::getenv(variable);
  return value != nullptr && std::strstr(value, word) != nullptr;
}

bool IsSocket(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool SessionBusWouldBeLaunched() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] != '\0' && IsSocket(std::string(runtime) + "/bus")) return false;
  // SDL finds fcitx on the session bus, so a bus launched for the display
  // (where fcitx may have launched it first) is still what it needs.
  return !Names("SDL_IM_MODULE", "fcitx") && !Names("XMODIFIERS", "fcitx");
}

// Xlib's own choices come first: a cache directory the user named, and
// ~/.compose-cache, which Xlib uses when it exists.
std::string ComposeCacheDirectory() {
  if (std::getenv("XCOMPOSECACHE") != nullptr) return {};
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0' && IsDirectory(std::string(home) + "/.compose-cache")) return {};
  const std::string cache = CacheDirectory();
  if (cache.empty()) return {};
  const std::string compose = cache + "/compose";
  if (mkdir(compose.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsDirectory(compose) ? compose : std::string();
}

}  // namespace

StartEnvironment::StartEnvironment() {
  if (SessionBusWouldBeLaunched()) Set("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus);
  if (const std::string cache = ComposeCacheDirectory(); !cache.empty()) Set("XCOMPOSECACHE", cache);
}

StartEnvironment::~StartEnvironment() {
  for (const char* name : set_) unsetenv(name);
}

void StartEnvironment::Set(const char* name, const std::string& value) {
  if (setenv(name, value.c_str(), 1) == 0) set_.push_back(name);
}

}  // namespace platform::sdl
