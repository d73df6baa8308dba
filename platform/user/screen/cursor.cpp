// The mouse cursor: its position, kept on the screen ("the system keeps the
// cursor on the screen", so a position beyond an edge lands on the edge),
// its shape (only the arrow and the I-beam exist; a null cursor hides it),
// and the show count of ShowCursor.
#include "platform/user/queue/queued_message.h"

namespace platform::user {
namespace {

constexpr HCURSOR kArrowCursor = 0x7F00;
constexpr HCURSOR kIBeamCursor = 0x7F01;

struct CursorState {
  bool positionKnown = false;
  POINT position{0, 0};
  HCURSOR shape = kArrowCursor;
  std::int16_t showCount = 0;  // shown while 0 or more
};

CursorState& Cursor() {
  static CursorState state;
  return state;
}

void ApplyVisibility() {
  if (!HasBackend()) return;
  CurrentBackend().ShowCursor(Cursor().shape != 0 && Cursor().showCount >= 0);
}

POINT OnScreen(int x, int y) {
  const int width = HasBackend() ? CurrentBackend().ScreenWidth() : 1;
  const int height = HasBackend() ? CurrentBackend().ScreenHeight() : 1;
  x = x < 0 ? 0 : (x >= width ? width - 1 : x);
  y = y < 0 ? 0 : (y >= height ? height - 1 : y);
  return POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

}  // namespace

void NoteCursorPosition(int x, int y) {
  Cursor().position = OnScreen(x, y);
  Cursor().positionKnown = true;
}

POINT CurrentCursorPosition() {
  CursorState& cursor = Cursor();
  if (!cursor.positionKnown && HasBackend()) {
    int x = 0;
    int y = 0;
    CurrentBackend().CursorPos(x, y);
    NoteCursorPosition(x, y);
  }
  return cursor.position;
}

void ResetCursorForTesting() { Cursor() = CursorState{}; }

}  // namespace platform::user

using namespace platform::user;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance != 0 || !IS_INTRESOURCE(name)) return 0;  // the program has no cursor resources
  if (name == IDC_ARROW) return kArrowCursor;
  if (name == IDC_IBEAM) return kIBeamCursor;
  return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR previous = Cursor().shape;
  Cursor().shape = cursor;
  if (previous != cursor) ApplyVisibility();
  return previous;
}

void GetCursorPos(POINT* point) {
  if (point != nullptr) *point = CurrentCursorPosition();
}

void SetCursorPos(std::int16_t x, std::int16_t y) {
  NoteCursorPosition(x, y);
  const POINT placed = Cursor().position;
  if (platform::HasBackend()) platform::CurrentBackend().WarpCursor(placed.x, placed.y);
}

std::int16_t ShowCursor(BOOL show) {
  CursorState& cursor = Cursor();
  cursor.showCount = static_cast<std::int16_t>(cursor.showCount + (show ? 1 : -1));
  ApplyVisibility();
  return cursor.showCount;
}
