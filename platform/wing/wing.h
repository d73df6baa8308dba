// The 8-bit off-screen surface: a DIB whose pixels the program writes
// directly, and its whole-surface copy into a window, shown through the
// current system palette.
#pragma once

#include "platform/types.h"

// Fills in the header of the DIB format that copies to the screen fastest;
// biHeight is 1 for bottom-up rows and -1 for top-down.  Non-zero on success.
BOOL WinGRecommendDIBFormat(BITMAPINFO* format);
HDC WinGCreateDC();
// A bitmap of the format and colour table in `info`; its first pixel byte is
// stored in *bits.
HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO* info, void** bits);
BOOL WinGBitBlt(HDC destination, std::int16_t xDest, std::int16_t yDest, std::int16_t width,
                std::int16_t height, HDC source, std::int16_t xSource, std::int16_t ySource);
