// What an 8-bit DIB last showed in a window's buffer, kept with the DIB by
// WinGBitBlt (platform/wing/shown_indices.cpp): the place, the colours and
// the indices shown there, so that showing the DIB in the same place again
// converts only the pixels whose index changed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/changed_area.h"
#include "platform/huge_page_allocator.h"

namespace platform::gdi {

struct ShownFrame {
  bool known = false;
  const std::uint32_t* firstDestinationRow = nullptr;  // compared only, never followed
  int pitch = 0;
  int width = 0;
  int height = 0;
  std::uint64_t writes = 0;  // BufferWriteCount() right after the copy
  std::uint32_t colours[256] = {};
  std::vector<std::uint8_t, HugePageAllocator<std::uint8_t>> indices;  // width x height, top row first
  // When the DIB's drawn area was trusted at the copy: everything outside
  // `drawn` showed `fillValue`.
  bool filled = false;
  std::uint8_t fillValue = 0;
  ChangedArea drawn;
  // Reused from copy to copy, so that showing a frame allocates nothing.
  struct Run {
    int first, last, top;  // pieces [first, last) of a row, changed since band row `top`
  };
  std::vector<std::uint8_t> changedPieces;
  std::vector<std::uint8_t> checkedPieces;  // bands x pieces: which pieces may differ
  std::vector<Run> open;
  std::vector<Run> next;
};

// Room for a frame of `width` x `rows` pixels, made up front.
void ReserveShownFrame(ShownFrame& shown, int width, int rows);

}  // namespace platform::gdi
