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

SDL_Point CoverPointer::OnCover(int screen, const SDL_Rect& area, int rootX, int rootY, int width, int height,
                                int scale) {
  onCover_ = true;
  screen_ = screen;
  area_ = area;
  root_ = SDL_Point{rootX, rootY};
  const int step = scale > 0 ? scale : 1;
  reported_ = SDL_Point{Fold((rootX - area.x) / step, width), Fold((rootY - area.y) / step, height)};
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
