// Every monitor under the saver.  The platform's screen is one monitor: the
// primary RandR monitor of SDL's display 0 (display 0 itself where RandR
// names none), so that the scene, its prompt and every dialog stay whole on
// one monitor, and the full-screen window covers it.  Every other monitor of
// that X screen, and every other X screen of the display (Xvfb's -screen 1,
// a "zaphod" desktop), gets a cover of its own: a black window, with no
// cursor, whose pointer input is passed on as the saver's, and which is
// handed to whoever draws that monitor's night (see `CoversChanged`).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_cover_pointer.h"
#include "platform/backend/sdl/x11_lock_window.h"

namespace platform::sdl {

class ScreenCovers {
 public:
  // Told the whole list after every change, and an empty one at the end.
  void SetListener(CoversChanged listener) { listener_ = std::move(listener); }
  // Covers every monitor of `window`'s X screen but `screenMonitor`, and
  // every other X screen of the display.  A monitor that was covered before
  // keeps its cover, and so whatever is drawn in it.
  void Cover(SDL_Window* window, const SDL_Rect& screenMonitor);
  void Uncover();
  // The X windows of the covers, for keeping them above everything.
  void AppendWindows(std::vector<unsigned long>& windows) const {
    for (const CoverWindow& cover : covers_) windows.push_back(cover.window);
  }
  // The covers as the lock's guard keeps them: each with its root and area.
  void AppendGuarded(std::vector<X11LockGuard::OwnWindows::Cover>& covers) const;
  // A cover another program destroyed is made again at its place, and
  // whoever draws there is told (its helper is started again); false when
  // `window` is no cover.
  bool Remake(unsigned long window);
  // Reads the monitors again, at most every quarter second while covering,
  // and follows a change: a monitor plugged in or taken away while the
  // saver runs gains or loses its cover.
  void FollowMonitorChanges(std::uint64_t nowMs);
  // For a raw X event on a cover: the pointer's movement or button as the
  // platform's events on its screen of `width` x `height` at `scale` (see
  // sdl_cover_pointer.h), into `out`; how many (a turn of the wheel is a
  // press and a release, see sdl_buttons.h), 0 for another event.
  int Translate(const SDL_SysWMEvent& raw, int width, int height, int scale, InputEvent out[2]);
  // For the pointer at desktop (x, y) of X screen `screen`: true, with
  // `at` its position on the platform's screen, when it is on a cover.
  bool PointerAt(int screen, int x, int y, int width, int height, int scale, SDL_Point& at);
  // The pointer, when it was last seen on a cover.
  CoverPointer& Pointer() { return pointer_; }
  // The X screen of the saver's own window.
  int OwnScreen() const { return ownScreen_; }

 private:
  struct CoverWindow {
    unsigned long window = 0;
    int screen = 0;
    SDL_Rect area{};  // on its screen
  };
  // Every monitor but the saver's own, then every other screen, each as
  // {screen, area}, into `wanted`, whose storage is reused.
  struct Place {
    int screen = 0;
    SDL_Rect area{};
  };
  void ReadWanted(std::vector<Place>& wanted);
  unsigned long MakeCover(const Place& place);
  void Tell();

  void* display_ = nullptr;  // SDL's own X connection
  std::vector<CoverWindow> covers_;
  SDL_Window* window_ = nullptr;  // the saver's window, while covering
  SDL_Rect screenMonitor_{};
  int ownScreen_ = 0;
  std::vector<Place> wanted_;  // as last read, reused
  std::vector<SDL_Rect> monitors_;  // reused by ReadWanted
  std::uint64_t nextCheckMs_ = 0;
  unsigned long cursor_ = 0;
  CoversChanged listener_;
  CoverPointer pointer_;
};

}  // namespace platform::sdl
