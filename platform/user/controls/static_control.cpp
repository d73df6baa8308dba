// STATIC: text (SS_LEFT and SS_CENTER word-wrapped, SS_RIGHT, '&' prefixes
// underlined unless SS_NOPREFIX) and SS_ICON, which takes the size of its
// icon (32 x 32) whatever the template gave it, as the old one did, and
// shows the icon its text names or the one STM_SETICON gave it.
#include <map>

#include "platform/user/controls/controls.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

// Keeps a font and an icon for each control, keyed by window handle, while the text stays with the
// window itself and is fetched at each paint. Creation resets the record and, for SS_ICON, loads
// the icon and sets the size; later messages change the record or the text and invalidate the
// window, and OnPaint draws from what is stored. The record goes with WM_NCDESTROY, which erases
// the handles but does not delete the font or icon.
struct StaticState {
  HFONT font = 0;
  HICON icon = 0;
};

std::map<HWND, StaticState>& States() {
  static std::map<HWND, StaticState> states;
  return states;
}

// The flags make SetWindowPos ignore the zero position and order, so only the size changes.
void FitToIcon(HWND control) {
  SetWindowPos(control, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnCreate(HWND control, const CREATESTRUCT* create) {
  StaticState& state = States()[control];
  state = StaticState{};  // nothing left from an earlier window of this handle
  if (ControlKind(control) != SS_ICON) return;
  if (create != nullptr && create->lpszName != nullptr && create->lpszName[0] != '\0')
    state.icon = LoadIcon(create->hInstance, create->lpszName);
  // Also done when no icon was loaded, so the control already has its size when STM_SETICON
  // supplies one.
  FitToIcon(control);
}

// Hands the previous icon back without destroying it. The icon is stored for any kind of control,
// but only SS_ICON draws it.
LRESULT OnSetIcon(HWND control, HICON icon) {
  StaticState& state = States()[control];
  const HICON previous = state.icon;
  state.icon = icon;
  InvalidateRect(control, nullptr, TRUE);
  return previous;
}

void OnPaint(HWND control) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(control, &paint);
  RECT client;
  GetClientRect(control, &client);
  // Clears the old content here, because WM_ERASEBKGND leaves the background alone.
  FillRect(dc, &client, SolidBrush(kFaceColour));
  const StaticState& state = States()[control];
  const DWORD kind = ControlKind(control);
  if (kind == SS_ICON) {
    if (state.icon != 0) DrawIcon(dc, 0, 0, state.icon);
  } else {
    // Longer text is cut to 1023 characters and the terminating zero.
    char text[1024];
    GetWindowText(control, text, sizeof text);
    // SS_LEFT adds no flag, since left alignment is the default.
    UINT format = DT_WORDBREAK;
    if (kind == SS_CENTER) format |= DT_CENTER;
    if (kind == SS_RIGHT) format |= DT_RIGHT;
    if ((GetWindowLong(control, GWL_STYLE) & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
    SelectObject(dc, ControlFont(state.font));
    DrawControlText(dc, text, client, format, IsWindowEnabled(control) != FALSE);
  }
  EndPaint(control, &paint);
}

LRESULT StaticWindowProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(control, reinterpret_cast<const CREATESTRUCT*>(lParam));
      return 0;
    case WM_NCDESTROY:
      States().erase(control);
      return DefWindowProc(control, message, wParam, lParam);
    case WM_PAINT:
      OnPaint(control);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted with the text
    case WM_SETFONT:
      States()[control].font = static_cast<HFONT>(wParam);
      // The low word of lParam says whether to redraw now; a dialog sending FALSE while it builds
      // its controls avoids needless painting.
      if (LOWORD(lParam) != 0) InvalidateRect(control, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return States()[control].font;
    case STM_SETICON:
      return OnSetIcon(control, static_cast<HICON>(wParam));
    case STM_GETICON:
      return States()[control].icon;
    case WM_SETTEXT: {
      // The default procedure must store the text first, as the repaint reads it back through
      // GetWindowText.
      const LRESULT result = DefWindowProc(control, message, wParam, lParam);
      InvalidateRect(control, nullptr, TRUE);
      return result;
    }
    case WM_ENABLE:
      // Text is drawn differently when the control is disabled, so a change needs a repaint.
      InvalidateRect(control, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    default:
      return DefWindowProc(control, message, wParam, lParam);
  }
}

}  // namespace

// Must run before a window of class STATIC is created, since creation finds the procedure through
// this name.
void RegisterStaticClass() {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = StaticWindowProc;
  windowClass.hCursor = LoadCursor(0, IDC_ARROW);
  windowClass.lpszClassName = "STATIC";
  RegisterSystemClass(windowClass);
}

}  // namespace platform::user
