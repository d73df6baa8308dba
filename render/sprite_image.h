// Sprite images: one 8-bit bitmap read by name into a single packed DIB block
// (info header, colour table, pixel rows).  A bitmap file of the sprite's name
// that the file search finds takes precedence over the program's own bitmap
// resource of that name, as it always has.
//
// What LoadDib hands back is always safe for the transparent blit.  A block
// from LoadDib:
//   - has a 40-byte (or longer) info header at its start, biClrUsed equal to
//     its colour count and biSizeImage the size of its pixel area;
//   - holds at least biSize + 4 x biClrUsed + (row length x rows) bytes, the
//     pixel rows its header describes, zero where the source was short;
//   - is 8 bits per pixel with at most 256 colours, uncompressed (BI_RGB)
//     and bottom-up, with 1 <= biWidth <= 8188 (so that the row length
//     worked out in 16 bits does not wrap) and 1 <= biHeight <= 32767.
// A file of the sprite's name that does not give such a block is unusable:
// it is ignored and the built-in image of that name is loaded instead.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct SpriteImage {
  BITMAPINFOHEADER* dib;  // the packed DIB block; null when loading failed
  std::int16_t width;     // low 16 bits of biWidth
  std::int16_t height;    // low 16 bits of biHeight
};

// Reads the image `name` from a file of that name, or else from the bitmap
// resource of that name (matched without regard to case).  Returns the
// locked block, which is never released, or null.
BITMAPINFOHEADER* LoadDib(LPCSTR name);

// Reads the file header (if any), the info header and the colour table from
// `file`, which stands at the first byte of a DIB, into a new locked block
// (GlobalHandle gives its handle); leaves the file at the first pixel byte.
// Null for an invalid handle, a short header, a header of fewer than 40 bytes
// (other than the 12-byte core header), a block over 64 MiB, or no memory.
BITMAPINFOHEADER* ReadDibInfo(HFILE file);

// LoadDib's reading steps on a file that is already open, without the checks
// that make a block fit for the blit: any bit count and orientation come
// back as read.  The file is left open.
BITMAPINFOHEADER* ReadDib(HFILE file);

// True when a block from ReadDib can be drawn by the transparent blit (see
// the rules above).
bool SuitableForBlit(const BITMAPINFOHEADER* dib);

// The image with `width` and `height` filled from its header; dib null, width
// and height 0 when it could not be loaded.
SpriteImage MakeSpriteImage(LPCSTR name);

// The first pixel byte: biSize + 4 x biClrUsed bytes into the block.
const std::uint8_t* DibPixels(const BITMAPINFOHEADER* dib);

// The image's colour table and, in `count`, how many entries it really
// holds (0 and null when there is no image).  A replacement "p0" may carry
// fewer than 256 colours: whoever reads entry i must check i < count.
const RGBQUAD* SpriteColourTable(const SpriteImage& image, int& count);
