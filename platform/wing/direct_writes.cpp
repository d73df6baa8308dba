// The surfaces whose direct writes are noted, found by their pixel pointer:
// the writers know only that.  A handle whose bitmap went away, or now
// names another bitmap, is dropped when next met.
#include "platform/wing/direct_writes.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/gdi_objects.h"

namespace platform::wing {
namespace {

struct Watched {
  const void* bits;
  HBITMAP surface;
};

std::vector<Watched>& WatchedSurfaces() {
  static std::vector<Watched> surfaces;
  return surfaces;
}

}  // namespace

void NoteEveryDirectWrite(HBITMAP surface) {
  gdi::DibBitmap* bitmap = gdi::DibBitmapOf(surface);
  if (bitmap == nullptr || bitmap->bits == nullptr) return;
  bitmap->drawn.watched = true;
  auto& surfaces = WatchedSurfaces();
  std::erase_if(surfaces, [&](const Watched& w) { return w.bits == bitmap->bits || w.surface == surface; });
  surfaces.push_back(Watched{bitmap->bits, surface});
}

void NoteDirectWrite(const void* bits, int left, int top, int right, int bottom) {
  auto& surfaces = WatchedSurfaces();
  for (auto it = surfaces.begin(); it != surfaces.end(); ++it) {
    if (it->bits != bits) continue;
    gdi::DibBitmap* bitmap = gdi::DibBitmapOf(it->surface);
    if (bitmap == nullptr || bitmap->bits != bits || !bitmap->drawn.watched) {
      surfaces.erase(it);
      return;
    }
    bitmap->drawn.Add(std::max(left, 0), std::max(top, 0), std::min(right, bitmap->width),
                      std::min(bottom, bitmap->rows));
    return;
  }
}

}  // namespace platform::wing
