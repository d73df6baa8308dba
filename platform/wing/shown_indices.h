// Showing an 8-bit frame in a window's buffer, remembering what was shown
// (gdi::ShownFrame, kept with the surface), so that copying the same frame
// place again converts, writes and notes as changed only the pixels whose
// index changed.  What is remembered is trusted only while nothing else has
// written into any window's buffer and the system palette is the same.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/changed_area.h"
#include "platform/gdi/drawn_area.h"
#include "platform/gdi/shown_frame.h"

namespace platform::wing {

struct IndexCopy {
  const std::uint8_t* firstSourceRow = nullptr;  // the frame's top row of the copy
  std::ptrdiff_t sourceStep = 0;                 // bytes from one frame row to the next
  std::uint32_t* firstDestinationRow = nullptr;  // where that row lands in the buffer
  int pitch = 0;                                 // buffer pixels per row
  int x = 0;                                     // the copy's box in buffer pixels
  int y = 0;
  int width = 0;
  int height = 0;
  const std::uint32_t* colours = nullptr;        // 256 entries: the system palette
  gdi::ChangedArea* changed = nullptr;           // null when nobody keeps track
  // What was drawn on the surface since it was filled whole, when the copy
  // is the whole surface and every direct write is noted; else null.
  const gdi::DrawnArea* drawn = nullptr;
};

// Shows `copy` and notes what changed.  `writesBefore` is
// gdi::BufferWriteCount() as it was before the copy's own canvas was made.
void ShowIndices(const IndexCopy& copy, std::uint64_t writesBefore, gdi::ShownFrame& shown);

// The row conversion itself: each index shown as its colour.
void ShowRow(std::uint32_t* destination, const std::uint8_t* source, int count, const std::uint32_t* lut);

}  // namespace platform::wing
