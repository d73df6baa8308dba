// Holding the keyboard and pointer for the saver window while its password
// protection is on, so that no other program gets input.  On X11 the grab is
// taken and checked with the server itself, on the root window (which is
// always viewable, so nothing another client does to the saver's window ends
// it), retried while another program holds a grab, and taken again after a
// loss of focus.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

struct X11Handles;

class InputGrab {
 public:
  // Wants the grab for `window` from now on (one window at a time).
  void Start(SDL_Window* window, std::uint64_t nowMs);
  // Releases it (also when the window is about to be destroyed).
  void Stop();
  SDL_Window* Window() const { return window_; }

  // The cursor the grab shows for where the pointer is: every window's
  // own (on the saver's window), none (over the night on another
  // monitor's cover), or the saver's cursor over a popup on such a cover
  // (the arrow over the password prompt, unless the saver hides it).
  enum class PointerOver { kSaverWindow, kNightOnCover, kPopupOnCover };
  void ShowCursorFor(PointerOver where);
  // Whether the saver shows its cursor at all (SDL's, the arrow).
  void SaverCursorShown(bool shown);

  // Before `window` is shown: takes the grab, trying again every 50 ms for
  // up to `forMs`; true once held (then as after Start).  False, with
  // nothing held, when another program kept it all that time.
  // Grabbing on the root window (the lock window's way), from now on until
  // Stop.
  bool TakeBeforeShowing(SDL_Window* window, std::uint64_t nowMs, std::uint64_t forMs);
  // The window was made again (another program destroyed it): the grab,
  // held on the root, stays, and now goes with `window`.
  void MoveTo(SDL_Window* window);

  // The window lost the focus: the grab may be gone, take it again now.
  void OnFocusLost(std::uint64_t nowMs);

  // Makes an attempt when one is due; returns when the next one is due, so
  // that the wait loop never sleeps past it.  UINT64_MAX when nothing is
  // wanted.
  std::uint64_t Service(std::uint64_t nowMs);

 private:
  bool Attempt();
  unsigned long GrabCursor(const X11Handles& x);
  void ChangeCursor();
  void Release();
  void StopUngrabbingEvents(SDL_Window* window);
  void RestoreUngrabbingEvents();

  SDL_Window* window_ = nullptr;
  unsigned long root_ = 0;  // the root window of window_'s screen, where the lock window grabs
  bool warned_ = false;
  bool ungrabbingEventsStopped_ = false;
  long restoreEventMask_ = 0;
  std::uint64_t nextAttemptMs_ = 0;
  std::uint64_t fastRetryUntilMs_ = 0;
  PointerOver cursorFor_ = PointerOver::kSaverWindow;
  bool saverCursorShown_ = true;
  unsigned long blankCursor_ = 0;  // the grab's cursor over covers, made on first use
  unsigned long arrowCursor_ = 0;  // the saver's arrow over a popup on a cover, made on first use
  void* cursorDisplay_ = nullptr;   // the connection it was made on
};

}  // namespace platform::sdl
