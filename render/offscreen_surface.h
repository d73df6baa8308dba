// The 8-bit off-screen surface that every frame is composed in, and the
// identity palette it is shown through: the system's 20 static colours in
// their fixed places and the sprites' colours in the 236 between, so that
// sprite pixels and the copy to the screen move palette indices unchanged.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "render/sprite_image.h"

struct OffscreenSurface {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info;
  std::uint8_t* bits;      // the surface's first pixel byte; null when there is no surface
  HDC dc;                  // the WinG context holding the surface bitmap; 0 when there is none
  HBITMAP previousBitmap;  // what `dc` held before the surface bitmap
  std::int32_t orientation;  // 1 bottom-up, -1 top-down
};

// A LOGPALETTE with room for all 256 entries.
struct LogPalette256 {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[256];
};

struct IdentityPalette {
  LogPalette256 logPalette;
  HPALETTE palette;
};

extern OffscreenSurface offscreenSurface;
extern IdentityPalette identityPalette;

// Realizes 256 black entries that may not collapse, so that the free entries
// of the system palette are all black and the identity palette realized next
// lands in them in its own order.
void FlushSystemPalette();
// Builds the palette and the surface for a frame of this size, cleared to
// black.  The 236 middle colours are entries 10-245 of `colours`' table (the
// saver passes its first pumpkin image), black where that table is missing
// or shorter.
void CreateOffscreenSurface(std::int16_t width, std::int16_t height, const SpriteImage& colours);
// Gives back the surface and the palette; does nothing for what is not there.
void ReleaseOffscreenSurface();

// The surface header and colour table as a BITMAPINFO.
inline const BITMAPINFO* SurfaceInfo() { return reinterpret_cast<const BITMAPINFO*>(&offscreenSurface.info); }
inline const LOGPALETTE* IdentityLogPalette() {
  return reinterpret_cast<const LOGPALETTE*>(&identityPalette.logPalette);
}
