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

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/backend/sdl/x11_event_thread.h"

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
  bool Watching() const { return events_.Running(); }

  // A press seen here usually comes to the saver the ordinary way too, with
  // the same server time.  A raw press (the pushed user event) is held until
  // its ordinary twin arrives, which drops it, or for kHoldMs, after which
  // it is due: the press then reached another program only.
  static constexpr std::uint64_t kHoldMs = 60;
  struct Press {
    int code = kKeyPressed;
    int button = 0;
    unsigned long time = 0;  // the X server's
    std::uint64_t dueMs = 0;
  };
  void NoteRawPress(const SDL_UserEvent& press, std::uint64_t nowMs);
  // A raw X event of SDL's own connection: a key or button press there is
  // the ordinary way.
  void NoteOrdinaryPress(const SDL_SysWMEvent& raw);
  // The oldest held press that is due by `nowMs`; false when none is.
  bool TakeDuePress(std::uint64_t nowMs, Press& press);
  // When the next held press is due; UINT64_MAX when none is held.
  std::uint64_t NextDueMs() const;

 private:
  void OnEvent(_XDisplay* x, _XEvent& event);

  X11EventThread events_;  // on the helper's own connection
  int opcode_ = 0;         // XInput's major opcode
  std::uint32_t eventType_ = 0;
  // Held raw presses and the times of the latest ordinary ones: a few are
  // plenty, since a press is settled within kHoldMs.
  std::array<Press, 16> held_{};
  std::size_t heldCount_ = 0;
  std::array<unsigned long, 16> ordinary_{};
  std::size_t nextOrdinary_ = 0;
};

}  // namespace platform::sdl
