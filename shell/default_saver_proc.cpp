// What every saver window does with input: a key press, a button press or a
// mouse movement of more than 3 pixels from the first position seen starts
// the close path.  The anchor deliberately does not follow small movements,
// so a slow drift still ends the saver; and after a button press the cursor
// is left one pixel up and to the right of where it was, not put back.
#include "shell/default_saver_proc.h"

#include "password/unlock_prompt.h"
#include "platform/user/user.h"
#include "shell/program_state.h"

std::int16_t closing = 0;
std::int16_t moveAnchorSet = 0;
POINT moveAnchor{0, 0};

namespace {

constexpr std::int16_t kMoveThreshold = 3;

std::int16_t Abs16(std::int16_t value) {
  // The 16-bit negation wraps: the magnitude of -32768 stays -32768.
  return value < 0 ? static_cast<std::int16_t>(-static_cast<int>(value)) : value;
}

LRESULT ClosePath(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A check already runs (its prompt's modal loop delivered this input), or
  // the close was granted and WM_CLOSE is on its way.
  if (closing != 0) return 0;
  closing = 1;
  if (AskForPassword(SaverWindow) != 0) {
    PostMessage(window, WM_CLOSE, 0, 0);
  } else {
    closing = 0;
    SetFocus(window);
    // Only a movement's refusal forgets the anchor; after a key or a loss of
    // activation the old anchor still counts.
    if (message == WM_MOUSEMOVE) moveAnchorSet = 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT OnMouseMovement(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (moveAnchorSet == 0) {
    // The first movement only records where the cursor is, however far it
    // moved to get there.
    GetCursorPos(&moveAnchor);
    moveAnchorSet = 1;
    return DefWindowProc(window, message, wParam, lParam);
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  const std::int16_t dx = Abs16(static_cast<std::int16_t>(cursor.x - moveAnchor.x));
  const std::int16_t dy = Abs16(static_cast<std::int16_t>(cursor.y - moveAnchor.y));
  const auto distance = static_cast<std::int16_t>(dx + dy);
  if (distance <= kMoveThreshold) return DefWindowProc(window, message, wParam, lParam);
  return ClosePath(window, message, wParam, lParam);
}

// Moves the cursor down-right and reads it back: when both directions were
// stopped (the bottom-right corner) the cursor goes left instead of right.
void NudgeCursor() {
  POINT start{};
  GetCursorPos(&start);
  const auto right = static_cast<std::int16_t>(start.x + 1);
  const auto down = static_cast<std::int16_t>(start.y + 1);
  SetCursorPos(right, down);
  POINT moved{};
  GetCursorPos(&moved);
  const bool stoppedBothWays = moved.x != right && moved.y != down;
  const auto finalX = stoppedBothWays ? static_cast<std::int16_t>(start.x - 1) : right;
  const auto finalY = static_cast<std::int16_t>(start.y - 1);
  SetCursorPos(finalX, finalY);
}

LRESULT OnActivation(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (wParam != 0) return DefWindowProc(window, message, wParam, lParam);
  return OnMouseMovement(window, message, wParam, lParam);
}

LRESULT OnSetCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SetCursor(0);
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT OnNcActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // While the saver runs it refuses to be drawn inactive; during a check the
  // prompt may take the activation.
  if (wParam == 0 && closing == 0) return 0;
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT OnSysCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) return 0;
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT OnButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  NudgeCursor();
  return ClosePath(window, message, wParam, lParam);
}

LRESULT OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PostQuitMessage(0);
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      return OnDestroy(window, message, wParam, lParam);
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
      return OnActivation(window, message, wParam, lParam);
    case WM_SETCURSOR:
      return OnSetCursor(window, message, wParam, lParam);
    case WM_NCACTIVATE:
      return OnNcActivate(window, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return ClosePath(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
      return OnSysCommand(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
      return OnMouseMovement(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return OnButtonDown(window, message, wParam, lParam);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
