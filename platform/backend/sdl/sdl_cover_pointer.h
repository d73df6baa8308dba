// The pointer while it is on a monitor that another process of the saver
// draws: its movements and clicks there are the saver's input, and they must
// count as they would on the saver's own monitor.  The platform keeps the
// cursor on its screen, so a position there is folded onto the screen (the
// remainder of a division by its size, the monitor's middle on the screen's
// middle) instead of being squeezed onto it: every pixel of movement stays a
// pixel, and a movement is never lost at an edge; at most, one that crosses
// a fold counts as a long one.  A popup shown on that monitor, centred
// there as it is centred on the screen, is where the fold puts it.  A warp asked
// for while the pointer is there moves it by the same amount on that monitor,
// so the nudge after a click never throws it onto another monitor.
#pragma once

#include <SDL.h>

namespace platform::sdl {

class CoverPointer {
 public:
  // A pointer event at (rootX, rootY) on X screen `screen`, on a cover whose
  // corner is `area`'s: the position on the platform's screen of `width` x
  // `height` platform pixels, each `scale` desktop pixels wide.
  SDL_Point OnCover(unsigned long cover, int screen, const SDL_Rect& area, int rootX, int rootY, int width,
                    int height, int scale);
  // The pointer is on the saver's own window again.
  void Left() { onCover_ = false; }
  bool IsOnCover() const { return onCover_; }
  // The cover it was last seen on: its X window, its X screen and its area
  // there, and where on it the pointer was.
  unsigned long Cover() const { return cover_; }
  int Screen() const { return screen_; }
  const SDL_Rect& Area() const { return area_; }
  SDL_Point Root() const { return root_; }
  // For a warp to platform position (x, y) while on a cover: the desktop
  // position on that cover it becomes, kept on the cover, and its screen.
  SDL_Point WarpTarget(int x, int y, int scale, int& screen);

 private:
  bool onCover_ = false;
  unsigned long cover_ = 0;
  int screen_ = 0;
  SDL_Rect area_{};
  SDL_Point root_{};      // where the pointer is, in desktop pixels of its screen
  SDL_Point reported_{};  // what the platform was told
};

}  // namespace platform::sdl
