// Every monitor under the saver.  The platform's screen is one monitor: the
// primary RandR monitor of SDL's display 0 (display 0 itself where RandR
// names none), so that the scene, its prompt and every dialog stay whole on
// one monitor, and the full-screen window covers it.  Every other monitor of
// that X screen, and every other X screen of the display (Xvfb's -screen 1,
// a "zaphod" desktop), gets a black window of its own, with no cursor, whose
// pointer input is passed on as the saver's.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::sdl {

// The primary monitor inside `display` (desktop pixels), or `display`.
SDL_Rect PrimaryMonitorIn(const SDL_Rect& display);
// The monitor of `window`'s screen that holds (x, y), or `fallback`.
SDL_Rect MonitorAt(SDL_Window* window, int x, int y, const SDL_Rect& fallback);

class ScreenCovers {
 public:
  // Covers every monitor of `window`'s X screen but `screenMonitor`, and
  // every other X screen of the display.
  void Cover(SDL_Window* window, const SDL_Rect& screenMonitor);
  void Uncover();
  // Reads the monitors again, at most every half second while covering, and
  // covers again when they changed: a monitor plugged in or taken away while
  // the saver runs is never left showing the desktop.
  void FollowMonitorChanges(std::uint64_t nowMs);
  // For a raw X event on a cover: true, with `event` filled in as the
  // pointer's movement or button, its position spread over a screen of
  // `width` x `height` so that a movement there is a movement the saver sees.
  bool Translate(const SDL_SysWMEvent& raw, int width, int height, InputEvent& event) const;

 private:
  void* display_ = nullptr;  // SDL's own X connection
  struct CoverWindow {
    unsigned long window = 0;
    int width = 1;
    int height = 1;
    int x = 0;  // its corner on its screen
    int y = 0;
  };
  void AddCover(int screen, const SDL_Rect& area);
  // Every monitor of the window's screen, then every screen's size (as
  // {screen, -1, width, height}), into `layout`, whose storage is reused.
  void ReadLayout(int ownScreen, std::vector<SDL_Rect>& layout) const;
  std::vector<CoverWindow> covers_;
  SDL_Window* window_ = nullptr;  // the saver's window, while covering
  SDL_Rect screenMonitor_{};
  int ownScreen_ = 0;
  std::vector<SDL_Rect> layout_;  // as it was when last covered
  std::vector<SDL_Rect> latest_;  // as last read, compared with layout_
  std::uint64_t nextCheckMs_ = 0;
  unsigned long cursor_ = 0;
};

}  // namespace platform::sdl
