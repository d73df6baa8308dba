// What of an 8-bit DIB has been drawn since it was last filled whole with
// one index.  Drawing calls on the DIB add the boxes they write; direct
// writes through the DIB's pixel pointer are added only by writers that
// promise to (platform/wing/direct_writes.h), so the record is trusted only
// for a DIB whose owner made that promise.  WinGBitBlt then compares only
// the drawn boxes with what it showed last time: everything else holds the
// fill index.
#pragma once

#include <cstdint>

#include "platform/gdi/changed_area.h"

namespace platform::gdi {

struct DrawnArea {
  bool watched = false;  // every direct write is noted
  bool filled = false;   // everything outside `boxes` holds `value`
  std::uint8_t value = 0;
  ChangedArea boxes;     // in DIB pixels, top row first

  void Fill(std::uint8_t index) {
    filled = true;
    value = index;
    boxes.Clear();
  }
  // A frame drawn in more boxes than the list holds is compared whole:
  // each write into a full list would search all of it for the box to
  // merge with, and the merged boxes would cover most of the frame anyway.
  void Add(int left, int top, int right, int bottom) {
    if (!filled) return;
    if (boxes.Count() == ChangedArea::kCapacity) {
      filled = false;
      return;
    }
    boxes.Add(left, top, right, bottom);
  }
};

}  // namespace platform::gdi
