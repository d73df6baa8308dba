// What SDL_Init is told through the environment, and only while it runs:
// the two slow parts of SDL's start on X11 that the saver does not need done
// from scratch.
// - Without a session bus address SDL's D-Bus library would start a bus of
//   its own (it runs dbus-launch, which forks, and leaves a daemon for the
//   rest of the X session).  Where that is the only bus to be had, SDL is
//   given an address that fails at once instead.  SDL reaches an input
//   method over the session bus only for fcitx; when the environment names
//   fcitx the bus is looked for as before.
// - Xlib reads the locale's whole Compose table for SDL's input method; it
//   keeps a compiled copy only in a cache directory it is given, so it is
//   given a directory in the program's cache (compose/) unless the user
//   chose one.
// Either is left as it was when the user set the variable.  Children started
// later (the monitors' helpers) get the environment as it was.
#pragma once

#include <string>
#include <vector>

namespace platform::sdl {

// The address SDL's session bus lookup gets where it would launch a bus.
inline constexpr char kNoSessionBus[] = "disabled:";

class StartEnvironment {
 public:
  // Sets what SDL_Init is to see; the variables it sets were unset.
  StartEnvironment();
  // Unsets them again.
  ~StartEnvironment();
  StartEnvironment(const StartEnvironment&) = delete;
  StartEnvironment& operator=(const StartEnvironment&) = delete;

 private:
  void Set(const char* name, const std::string& value);

  std::vector<const char*> set_;
};

}  // namespace platform::sdl
