// The rectangle helpers on 16-bit coordinates.  Offsets and insets wrap
// modulo 65536 as the old ones did; an empty intersection comes back as all
// zeros with FALSE, which the saver's clipping relies on.
#include <algorithm>

#include "platform/user/user.h"

// The edges are stored as given, without sorting; an inverted rectangle simply counts as empty.
void SetRect(RECT* rect, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
  if (rect == nullptr) return;
  *rect = RECT{left, top, right, bottom};
}

void SetRectEmpty(RECT* rect) {
  if (rect == nullptr) return;
  *rect = RECT{0, 0, 0, 0};
}

BOOL IsRectEmpty(const RECT* rect) {
  if (rect == nullptr) return TRUE;
  return (rect->right <= rect->left || rect->bottom <= rect->top) ? TRUE : FALSE;
}

// The result may be the same object as an input, since it is worked out in a local first.
// Rectangles that only touch, such as 0 to 10 and 10 to 20, do not intersect. A null argument
// leaves the result untouched.
BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b) {
  if (result == nullptr || a == nullptr || b == nullptr) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(result);
    return FALSE;
  }
  *result = r;
  return TRUE;
}

// An empty input is ignored, wherever it lies, so it cannot stretch the box.
BOOL UnionRect(RECT* result, const RECT* a, const RECT* b) {
  if (result == nullptr || a == nullptr || b == nullptr) return FALSE;
  const bool aEmpty = IsRectEmpty(a) != FALSE;
  const bool bEmpty = IsRectEmpty(b) != FALSE;
  if (aEmpty && bEmpty) {
    SetRectEmpty(result);
    return FALSE;
  }
  if (aEmpty) {
    *result = *b;
  } else if (bEmpty) {
    *result = *a;
  } else {
    *result = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                   std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}

// The right and bottom edges are outside: a span from 0 to 10 holds 0 and 9 but not 10.
BOOL PtInRect(const RECT* rect, POINT point) {
  if (rect == nullptr) return FALSE;
  return (point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom)
             ? TRUE
             : FALSE;
}

// A right edge of 32767 moved by 1 becomes -32768, which leaves the rectangle empty.
void OffsetRect(RECT* rect, std::int16_t dx, std::int16_t dy) {
  if (rect == nullptr) return;
  rect->left = Wrap16(rect->left + dx);
  rect->right = Wrap16(rect->right + dx);
  rect->top = Wrap16(rect->top + dy);
  rect->bottom = Wrap16(rect->bottom + dy);
}

// Each side moves, so the width changes by twice dx. Negative values shrink, and too much inverts:
// 0 to 10 with dx -8 gives 8 to 2, which counts as empty.
void InflateRect(RECT* rect, std::int16_t dx, std::int16_t dy) {
  if (rect == nullptr) return;
  rect->left = Wrap16(rect->left - dx);
  rect->right = Wrap16(rect->right + dx);
  rect->top = Wrap16(rect->top - dy);
  rect->bottom = Wrap16(rect->bottom + dy);
}

// Compares edges only, so two empty rectangles with different edges are not equal, nor are two
// null pointers.
BOOL EqualRect(const RECT* a, const RECT* b) {
  if (a == nullptr || b == nullptr) return FALSE;
  return (a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom) ? TRUE
                                                                                                     : FALSE;
}
