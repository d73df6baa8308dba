// The surfaces whose direct writes are noted, found by their pixel pointer:
// the writers know only that.  A handle whose bitmap went away, or now
// names another bitmap, is dropped when next met, and every new promise
// drops all such handles, so that a program that makes and gives back
// surfaces (one per screen size) keeps no entry per surface it gave back.
#include "platform/wing/direct_writes.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/wing/wing_testing.h"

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

// True when `watched` still names a live surface with the same pixels.
bool StillWatched(const Watched& watched) {
  const gdi::DibBitmap* bitmap = gdi::DibBitmapOf(watched.surface);
  return bitmap != nullptr && bitmap->bits == watched.bits && bitmap->drawn.watched;
}

}  // namespace

void NoteEveryDirectWrite(HBITMAP surface) {
  gdi::DibBitmap* bitmap = gdi::DibBitmapOf(surface);
  if (bitmap == nullptr || bitmap->bits == nullptr) return;
  bitmap->drawn.watched = true;
  auto& surfaces = WatchedSurfaces();
  std::erase_if(surfaces, [&](const Watched& w) {
    return w.bits == bitmap->bits || w.surface == surface || !StillWatched(w);
  });
  surfaces.push_back(Watched{bitmap->bits, surface});
}

std::size_t WatchedSurfaceCountForTesting() { return WatchedSurfaces().size(); }

void NoteDirectWrite(const void* bits, int left, int top, int right, int bottom) {
  auto& surfaces = WatchedSurfaces();
  for (auto it = surfaces.begin(); it != surfaces.end(); ++it) {
    if (it->bits != bits) continue;
    if (!StillWatched(*it)) {
      surfaces.erase(it);
      return;
    }
    gdi::DibBitmap* bitmap = gdi::DibBitmapOf(it->surface);
    bitmap->drawn.Add(std::max(left, 0), std::max(top, 0), std::min(right, bitmap->width),
                      std::min(bottom, bitmap->rows));
    return;
  }
}

}  // namespace platform::wing
