// Keys and buttons pressed anywhere on the X display, wherever the focus
// is, for the unprotected saver: another program that took the keyboard
// focus would otherwise keep every key from reaching the saver, which then
// never ends on one.  Seen as XInput 2 raw events on the root window, as
// saver daemons watch for activity, on a connection of its own read by a
// helper thread that wakes the backend with an SDL event per press.
//
// LIMITATIONS: X11 with XInput 2 only (elsewhere Start returns false and
// the saver sees what SDL gives it); the wheel is no button (the old
// platform knew three).
#pragma once

#include <cstdint>
#include <thread>

namespace platform::sdl {

class X11RawActivity {
 public:
  // What a pushed SDL_USEREVENT's `code` says.
  static constexpr int kKeyPressed = 0;
  static constexpr int kButtonPressed = 1;  // data1 holds the X button, 1 to 3 or a side button

  X11RawActivity() = default;
  ~X11RawActivity() { Stop(); }
  X11RawActivity(const X11RawActivity&) = delete;
  X11RawActivity& operator=(const X11RawActivity&) = delete;

  // Starts watching; each press pushes an SDL user event of `eventType`.
  bool Start(std::uint32_t eventType);
  void Stop();
  bool Watching() const { return display_ != nullptr; }

 private:
  void Run();

  void* display_ = nullptr;  // the helper's own connection
  int opcode_ = 0;           // XInput's major opcode
  int stopPipe_[2] = {-1, -1};
  std::uint32_t eventType_ = 0;
  std::thread thread_;
};

}  // namespace platform::sdl
