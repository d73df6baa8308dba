// The clipped transparent blit and its row copier.  The copier keeps the old
// shape on purpose: four bytes a pass, each tested and written on its own,
// in two copies of the body, one that runs through transparent bytes and one
// that runs through opaque bytes, jumping into each other only where a run
// changes kind.  It is the reference for the faster span copy the scene uses.
#include "render/transparent_blit.h"

#include "platform/user/user.h"
#include "platform/wing/direct_writes.h"

std::uint32_t DibStride(const BITMAPINFOHEADER* info) {
  // 16-bit unsigned: the low words of width and bit count, the product wraps.
  std::uint16_t width = static_cast<std::uint16_t>(static_cast<std::uint32_t>(info->biWidth) & 0xFFFFu);
  std::uint16_t bits = info->biBitCount;
  std::uint16_t rounded = static_cast<std::uint16_t>(static_cast<std::uint16_t>(width * bits + 31) & ~31u);
  return static_cast<std::uint32_t>(rounded / 8);
}

void BlitTransparent(const BITMAPINFOHEADER* surfaceInfo, std::uint8_t* surfaceBits, std::int16_t x,
                     std::int16_t y, const std::uint8_t* spritePixels, const BITMAPINFOHEADER* spriteInfo,
                     BYTE key) {
  if (surfaceInfo == nullptr || surfaceBits == nullptr || spritePixels == nullptr || spriteInfo == nullptr) return;
  // Both images must be 8 bits a pixel: a row of another depth is not width
  // bytes long, and copying width bytes from it would run past its end.
  if (surfaceInfo->biBitCount != 8 || spriteInfo->biBitCount != 8) return;
  std::int16_t spriteWidth = Wrap16(spriteInfo->biWidth);
  std::int16_t spriteHeight = Wrap16(spriteInfo->biHeight);
  RECT spriteRect{x, y, Wrap16(x + spriteWidth), Wrap16(y + spriteHeight)};

  std::int16_t surfaceHeight = Wrap16(surfaceInfo->biHeight);
  bool topDown = surfaceHeight < 0;
  std::int16_t surfaceRows = topDown ? Wrap16(-surfaceHeight) : surfaceHeight;
  RECT surfaceRect{0, 0, Wrap16(surfaceInfo->biWidth), surfaceRows};

  RECT clip;
  if (!IntersectRect(&clip, &spriteRect, &surfaceRect)) return;
  platform::wing::NoteDirectWrite(surfaceBits, clip.left, clip.top, clip.right, clip.bottom);
  std::int32_t clipWidth = clip.right - clip.left;
  std::int32_t clipHeight = clip.bottom - clip.top;

  std::int32_t surfaceStride = static_cast<std::int32_t>(DibStride(surfaceInfo));
  std::int32_t spriteStride = static_cast<std::int32_t>(DibStride(spriteInfo));

  // The copy starts at the lowest visible row, frame row clip.bottom - 1.
  std::int32_t spriteRow = spriteHeight - (clip.bottom - y);
  std::int32_t sourceOffset = spriteStride * spriteRow + (clip.left - x);
  std::int32_t surfaceRow = topDown ? clip.bottom - 1 : surfaceRows - clip.bottom;
  std::int32_t destinationStep = topDown ? -surfaceStride : surfaceStride;
  std::int32_t destinationOffset = surfaceStride * surfaceRow + clip.left;

  CopyRowsTransparent(surfaceBits + destinationOffset, spritePixels + sourceOffset,
                      static_cast<std::uint32_t>(clipWidth), static_cast<std::uint32_t>(clipHeight), destinationStep,
                      spriteStride, key);
}

void CopyRowsTransparent(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                         std::uint32_t height, std::int32_t destinationStep, std::int32_t sourceStep, BYTE key) {
  if (width == 0) return;
  const std::uint32_t groups = width >> 2;
  const std::uint32_t rest = width & 3;
  for (std::uint32_t row = 0; row < height; ++row) {
    const std::uint8_t* s = source;
    std::uint8_t* d = destination;
    std::uint32_t left = groups;
    if (left == 0) goto tail;

    // First copy: a key byte falls through to the next test; an opaque byte
    // jumps to its write in the second copy.
  transparent0:
    if (s[0] != key) goto write0;
  transparent1:
    if (s[1] != key) goto write1;
  transparent2:
    if (s[2] != key) goto write2;
  transparent3:
    if (s[3] != key) goto write3;
  transparentNext:
    s += 4;
    d += 4;
    if (--left != 0) goto transparent0;
    goto tail;

    // Second copy: an opaque byte falls through to its write; a key byte
    // jumps back into the first copy just after its own test.
  opaque0:
    if (s[0] == key) goto transparent1;
  write0:
    d[0] = s[0];
    if (s[1] == key) goto transparent2;
  write1:
    d[1] = s[1];
    if (s[2] == key) goto transparent3;
  write2:
    d[2] = s[2];
    if (s[3] == key) goto transparentNext;
  write3:
    d[3] = s[3];
    s += 4;
    d += 4;
    if (--left != 0) goto opaque0;

  tail:
    for (std::uint32_t i = 0; i < rest; ++i) {
      if (s[i] != key) d[i] = s[i];
    }
    if (row + 1 < height) {
      source += sourceStep;
      destination += destinationStep;
    }
  }
}
