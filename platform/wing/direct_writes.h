// Direct writes into a WinG surface, noted by the writers themselves.  A
// surface's owner may promise that every write made through the surface's
// pixel pointer is noted here; from the next time the surface is filled
// whole with one index, WinGBitBlt then compares only what was drawn since
// with what it showed last time, instead of the whole frame.  Without the
// promise notes are ignored and every copy compares everything.
#pragma once

#include "platform/types.h"

namespace platform::wing {

// Promises that every direct write into `surface`'s pixels will be noted.
void NoteEveryDirectWrite(HBITMAP surface);
// [left, right) x [top, bottom) of the surface whose first pixel byte is
// `bits`, in pixels with the top row first, was written.  Does nothing for
// pixels of a surface without the promise.
void NoteDirectWrite(const void* bits, int left, int top, int right, int bottom);

}  // namespace platform::wing
