// The protected saver's window on X11, kept where no other client can take
// it away.  It is an override-redirect window, so no window manager ever
// manages, frames, iconifies or moves it (one that starts or is replaced
// while the saver runs does not see it), and a guard puts back at once
// whatever another client changes: an unmapping, a move or resize, a new
// parent, a window mapped or raised above it.  Under it a black backstop the
// size of the whole X screen covers what the monitors leave out (screen
// area outside every RandR monitor).  The covers of the other monitors and
// X screens (sdl_monitors.h), override-redirect too, are guarded the same
// way, each on its own screen.  Off X11 nothing here does anything.
//
// Windows of another client made inside the lock window, the backstop or a
// cover, and holes shaped in them, are undone too (x11_intrusions.h).  Another
// client can still destroy the window or a cover (the backend then makes it
// again, see sdl_locked_window.cpp) or kill this program's connection, which
// ends the program as any lost display does.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/backend/sdl/x11_intrusions.h"

namespace platform::sdl {

// Makes a window that is not mapped yet one that no window manager will
// manage.  False off X11.
bool MakeUnmanaged(SDL_Window* window);

class X11LockGuard {
 public:
  // Our own windows that must stay above the lock window, bottom to top
  // (a popup of the prompt), and whether an X window is one of ours.
  struct OwnWindows {
    std::function<void(std::vector<unsigned long>&)> above;
    std::function<bool(unsigned long)> isOwn;
    // The covers, each of which must stay mapped at its place on its root.
    struct Cover {
      unsigned long window = 0;
      unsigned long root = 0;
      SDL_Rect area{};
    };
    std::function<void(std::vector<Cover>&)> covers;
  };

  // Starts guarding `window` (shown, unmanaged) at `bounds` (desktop
  // pixels), and puts the backstop under it.  A second call moves the guard
  // to a new window.
  void Start(SDL_Window* window, const SDL_Rect& bounds, OwnWindows own);
  void Stop();
  bool Guarding() const { return display_ != nullptr; }

  // A raw X event: undoes what another client did to the lock.  Also gives
  // the lock window back the keyboard focus when a key arrived elsewhere
  // (the focus was taken: the grab still brings the key to this program).
  void Handle(const SDL_SysWMEvent& raw);

  // For a raw X event: true, with the pointer's desktop position, when it
  // is a movement or a button of the pointer over the backstop (screen no
  // monitor shows).
  bool PointerOnBackstop(const SDL_SysWMEvent& raw, int& rootX, int& rootY) const;

  // Raises the backstop, the lock window and our windows above it to the
  // top, in that order.
  void RaiseAll();

 private:
  void PutBack();
  // Has the lock window, the backstop and the covers as they are now
  // watched for windows made inside them and holes shaped in them.
  void WatchForIntrusions();
  void MakeBackstop();
  void OnRootResized(int width, int height);
  bool IsOurs(unsigned long xwindow) const;
  bool IsGuarded(unsigned long xwindow);  // the lock window, the backstop or a cover
  // Whether a window of another client is above the backstop, or the
  // backstop is not on the root at all; or, on another X screen, above
  // the lowest of our covers there.
  bool ForeignWindowOnTop();
  bool ForeignWindowAbove(unsigned long root, unsigned long lowest) const;
  const OwnWindows::Cover* CoverOf(unsigned long xwindow);

  void* display_ = nullptr;  // SDL's own connection
  unsigned long window_ = 0;
  unsigned long root_ = 0;
  unsigned long backstop_ = 0;
  unsigned long cursor_ = 0;
  // Every X screen's root, with what this connection selected on it before.
  struct WatchedRoot {
    unsigned long root = 0;
    long eventMask = 0;
  };
  std::vector<WatchedRoot> roots_;
  SDL_Rect bounds_{};
  int rootWidth_ = 0;
  int rootHeight_ = 0;
  OwnWindows own_;
  X11Intrusions intrusions_;  // windows made inside ours, holes shaped in them
  std::vector<unsigned long> watched_;  // reused by WatchForIntrusions
  std::vector<unsigned long> above_;  // reused by RaiseAll
  std::vector<OwnWindows::Cover> covers_;  // reused, as last asked for
};

}  // namespace platform::sdl
