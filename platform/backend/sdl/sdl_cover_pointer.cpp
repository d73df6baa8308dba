// Folding the pointer on a cover onto the platform's screen, and turning a
// warp back into a position on that cover.
#include "platform/backend/sdl/sdl_cover_pointer.h"

namespace platform::sdl {
namespace {

// The remainder that is never negative.
int Fold(int value, int size) {
  if (size <= 0) return 0;
  const int rest = value % size;
  return rest < 0 ? rest + size : rest;
}

}  // namespace

SDL_Point CoverPointer::OnCover(unsigned long cover, int screen, const SDL_Rect& area, int rootX, int rootY,
                                int width, int height, int scale) {
  onCover_ = true;
  cover_ = cover;
  screen_ = screen;
  area_ = area;
  root_ = SDL_Point{rootX, rootY};
  const int step = scale > 0 ? scale : 1;
  const int fromMiddleX = (rootX - (area.x + area.w / 2)) / step;
  const int fromMiddleY = (rootY - (area.y + area.h / 2)) / step;
  reported_ = SDL_Point{Fold(fromMiddleX + width / 2, width), Fold(fromMiddleY + height / 2, height)};
  return reported_;
}

SDL_Point CoverPointer::WarpTarget(int x, int y, int scale, int& screen) {
  const int step = scale > 0 ? scale : 1;
  const int right = area_.x + SDL_max(area_.w, 1) - 1;
  const int bottom = area_.y + SDL_max(area_.h, 1) - 1;
  root_.x = SDL_clamp(root_.x + (x - reported_.x) * step, area_.x, right);
  root_.y = SDL_clamp(root_.y + (y - reported_.y) * step, area_.y, bottom);
  reported_ = SDL_Point{x, y};
  screen = screen_;
  return root_;
}

}  // namespace platform::sdl
