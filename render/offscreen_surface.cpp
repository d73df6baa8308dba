// The off-screen surface and the identity palette, built together so that
// the surface's colour table and the palette realized in the window hold the
// same 256 colours in the same order as the system palette.  When a step
// fails (no palette, no WinG context, no bitmap) `bits` stays null and the
// frame advance draws and presents nothing; the steps themselves go on, as
// the saver never reported such failures.
#include "render/offscreen_surface.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/wing/direct_writes.h"
#include "platform/wing/wing.h"
#include "render/sprite_image.h"
#include "render/transparent_blit.h"

OffscreenSurface offscreenSurface = {{}, nullptr, 0, 0, 1};
IdentityPalette identityPalette = {{0x300, 256, {}}, 0};

namespace {

// Colour-table entry `index` of `image`, or black when the image is missing
// or its table is shorter: a short table is never read past its end.
RGBQUAD ColourOf(const SpriteImage& image, int index) {
  int count = 0;
  const RGBQUAD* table = SpriteColourTable(image, count);
  if (table == nullptr || index >= count) return RGBQUAD{0, 0, 0, 0};
  return table[index];
}

void PutColour(int index, BYTE red, BYTE green, BYTE blue, BYTE flags) {
  identityPalette.logPalette.palPalEntry[index] = PALETTEENTRY{red, green, blue, flags};
  offscreenSurface.info.colours[index] = RGBQUAD{blue, green, red, 0};
}

}  // namespace

void FlushSystemPalette() {
  static LogPalette256 black;  // kept out of the stack: 1 KB
  black.palVersion = 0x300;
  black.palNumEntries = 256;
  for (PALETTEENTRY& entry : black.palPalEntry) entry = PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE};
  HDC screen = GetDC(0);
  HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&black));
  if (palette != 0) {
    HPALETTE kept = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    HPALETTE flushed = SelectPalette(screen, kept, FALSE);
    DeleteObject(flushed);
  }
  ReleaseDC(0, screen);
}

void CreateOffscreenSurface(std::int16_t width, std::int16_t height, const SpriteImage& colours) {
  BITMAPINFOHEADER& header = offscreenSurface.info.header;
  if (WinGRecommendDIBFormat(reinterpret_cast<BITMAPINFO*>(&offscreenSurface.info))) {
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    offscreenSurface.orientation = header.biHeight;
  } else {
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biSizeImage = 0;
    header.biClrUsed = 0;
    header.biClrImportant = 0;
  }
  header.biWidth = width;
  // The recommendation's height is 1 or -1; anything else would scale the
  // surface, so only its sign is kept.
  if (offscreenSurface.orientation != 1 && offscreenSurface.orientation != -1) {
    offscreenSurface.orientation = offscreenSurface.orientation < 0 ? -1 : 1;
  }
  header.biHeight = static_cast<std::int32_t>(height) * offscreenSurface.orientation;

  PALETTEENTRY system[256] = {};
  HDC screen = GetDC(0);
  GetSystemPaletteEntries(screen, 0, 10, system);
  GetSystemPaletteEntries(screen, 246, 10, system + 246);
  ReleaseDC(0, screen);
  for (int i = 0; i < 256; ++i) {
    if (i < 10 || i > 245) {
      PutColour(i, system[i].peRed, system[i].peGreen, system[i].peBlue, 0);
    } else {
      RGBQUAD quad = ColourOf(colours, i);
      PutColour(i, quad.rgbRed, quad.rgbGreen, quad.rgbBlue, PC_NOCOLLAPSE);
    }
  }
  identityPalette.logPalette.palVersion = 0x300;
  identityPalette.logPalette.palNumEntries = 256;

  identityPalette.palette = CreatePalette(IdentityLogPalette());
  offscreenSurface.dc = WinGCreateDC();
  void* bits = nullptr;
  HBITMAP bitmap = WinGCreateBitmap(offscreenSurface.dc, SurfaceInfo(), &bits);
  offscreenSurface.previousBitmap = static_cast<HBITMAP>(SelectObject(offscreenSurface.dc, bitmap));
  // Without a palette the surface could not be shown right, so it is not drawn on.
  bool usable = bitmap != 0 && identityPalette.palette != 0 && offscreenSurface.previousBitmap != 0;
  offscreenSurface.bits = usable ? static_cast<std::uint8_t*>(bits) : nullptr;
  // Figures reach the surface only through the blits, and they note what
  // they write, so a copy to the screen need compare only that.  The blits
  // step from row to row by DibStride, whose 16-bit sum is the surface's own
  // row length only up to 8188 pixels; past that they write elsewhere than
  // they note, and every copy compares the whole frame.
  const std::uint32_t rowLength = (static_cast<std::uint32_t>(width) + 3u) & ~3u;
  if (usable && DibStride(&offscreenSurface.info.header) == rowLength) platform::wing::NoteEveryDirectWrite(bitmap);
  PatBlt(offscreenSurface.dc, 0, 0, width, height, BLACKNESS);
}

void ReleaseOffscreenSurface() {
  if (offscreenSurface.dc != 0) {
    HGDIOBJ surfaceBitmap = SelectObject(offscreenSurface.dc, offscreenSurface.previousBitmap);
    DeleteObject(surfaceBitmap);
    DeleteDC(offscreenSurface.dc);
  }
  // Back to the state before any surface, even when making this one failed
  // half-way: a later surface starts afresh, bottom-up unless recommended.
  offscreenSurface = OffscreenSurface{{}, nullptr, 0, 0, 1};
  if (identityPalette.palette != 0) {
    DeleteObject(identityPalette.palette);
    identityPalette.palette = 0;
  }
}
