// BUTTON: push and default push buttons, auto check boxes, auto radio
// buttons and group boxes.  Auto check boxes and radio buttons change their
// own state before BN_CLICKED reaches the parent (the configuration dialog
// reads the new state in its handler); an auto radio button unchecks the
// other radio buttons of its WS_GROUP group.  A click counts on release
// inside the button, or on the release of Space.
#include <algorithm>
#include <map>

#include "platform/user/controls/button_paint.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

// One record per button, made on first use by operator[] and erased at WM_NCDESTROY. References
// into a std::map survive inserts of other buttons, so the functions below may hold a
// `ButtonState&` while they send messages that reach sibling buttons.
std::map<HWND, ButtonState>& States() {
  static std::map<HWND, ButtonState> states;
  return states;
}

DWORD Style(HWND button) { return static_cast<DWORD>(GetWindowLong(button, GWL_STYLE)); }

bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE; }
bool IsPush(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }

// FALSE asks for no background erase; WM_ERASEBKGND is answered with 1 as well, so the painting
// functions have to cover whatever they want changed.
void Redraw(HWND button) { InvalidateRect(button, nullptr, FALSE); }

void SetCheck(HWND button, UINT check) {
  ButtonState& state = States()[button];
  if (state.check != check) {
    state.check = check;
    Redraw(button);
  }
}

// Unchecks the other auto radio buttons of `button`'s group.
void UncheckGroupMates(HWND button) {
  const HWND parent = GetParent(button);
  Window* record = LookupWindow(parent);
  if (record == nullptr) return;
  const std::vector<HWND>& children = record->children;
  const auto found = std::find(children.begin(), children.end(), button);
  if (found == children.end()) return;
  // GroupAround takes the button's index in the parent's child list and gives a half-open range:
  // `first` is in the group, `end` is one past it.
  const ControlGroup group = GroupAround(children, static_cast<std::size_t>(found - children.begin()));
  // BM_SETCHECK ends in SetCheck, which neither notifies the parent nor unchecks anyone, so the
  // mates cannot call back into this loop. IsRadio also lets plain BS_RADIOBUTTON mates be
  // unchecked.
  for (std::size_t i = group.first; i < group.end; ++i)
    if (children[i] != button && IsRadio(ControlKind(children[i]))) SendMessage(children[i], BM_SETCHECK, BST_UNCHECKED, 0);
}

// The common end of a mouse click, a Space release and BM_CLICK_PRIVATE. The kinds without AUTO
// keep their check here and only notify, which leaves changing it to the parent through
// BM_SETCHECK.
void Click(HWND button) {
  const DWORD kind = ControlKind(button);
  if (kind == BS_GROUPBOX) return;
  ButtonState& state = States()[button];
  // A three-state box steps 0, 1, 2 and back to 0, as (2 + 1) % 3 is 0.
  if (kind == BS_AUTOCHECKBOX) SetCheck(button, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
  else if (kind == BS_AUTO3STATE) SetCheck(button, (state.check + 1) % 3);
  else if (kind == BS_AUTORADIOBUTTON) {
    SetCheck(button, BST_CHECKED);
    UncheckGroupMates(button);
  }
  // Kept last: the parent's handler may destroy the button and with it the record behind `state`,
  // which is not touched after this call.
  NotifyParent(button, BN_CLICKED);
}

void SetPushed(HWND button, bool pushed) {
  ButtonState& state = States()[button];
  if (state.pushed != pushed) {
    state.pushed = pushed;
    Redraw(button);
  }
}

bool Inside(HWND button, LPARAM lParam) {
  RECT client;
  GetClientRect(button, &client);
  // The words are read as signed, since a captured mouse can be left of or above the client area:
  // a low word of 65531 means x = -5, which is outside.
  const POINT point{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
  return PtInRect(&client, point) != FALSE;
}

void OnButtonDown(HWND button) {
  if (ControlKind(button) == BS_GROUPBOX) return;
  SetFocus(button);
  // With the capture held, moves and the release still come here after the pointer has left the
  // button, which is what lets a press be dragged off and dropped.
  SetCapture(button);
  States()[button].tracking = true;
  SetPushed(button, true);
}

void OnButtonUp(HWND button, LPARAM lParam) {
  ButtonState& state = States()[button];
  // A release whose press began elsewhere is no click.
  if (!state.tracking) return;
  state.tracking = false;
  ReleaseCapture();
  // Tracking, capture and the pushed look are all cleared before Click, so a parent handler that
  // runs for long or opens another window finds the mouse free.
  const bool inside = Inside(button, lParam);
  SetPushed(button, false);
  if (inside) Click(button);
}

void OnFocus(HWND button, bool focused) {
  ButtonState& state = States()[button];
  state.focused = focused;
  if (!focused) {
    // Forgetting the Space press here keeps its release, should it still arrive, from counting as
    // a click.
    state.spaceDown = false;
    SetPushed(button, false);
  }
  Redraw(button);
  // A push button with the focus is the visual default: the dialog's real
  // default loses its border meanwhile, and gets it back afterwards.
  if (IsPush(ControlKind(button)) && DialogStateOf(GetParent(button)) != nullptr) {
    const HWND parent = GetParent(button);
    const LRESULT defId = SendMessage(parent, DM_GETDEFID, 0, 0);
    // The default button's own state has not changed, but ShowsDefault answers by where the focus
    // is, so it must be painted again.
    if (HIWORD(defId) == DC_HASDEFID)
      if (const HWND defaultButton = GetDlgItem(parent, static_cast<std::int16_t>(LOWORD(defId))))
        if (defaultButton != button) Redraw(defaultButton);
  }
}

// A group box is drawn around its controls but lies above them: it hands a
// mouse message on to the sibling under the pointer, as if it were not
// there (the old group boxes were transparent to the mouse).
LRESULT ForwardMouse(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  POINT point{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
  ClientToScreen(box, &point);
  const Window* parent = LookupWindow(GetParent(box));
  if (parent == nullptr) return 0;
  // Only siblings after the box in the child list are tried, and the first visible, enabled one
  // under the pointer gets the message. If that is another group box, it forwards in turn to those
  // after itself, so the chain ends.
  bool below = false;
  for (HWND sibling : parent->children) {
    if (sibling == box) {
      below = true;
      continue;
    }
    const Window* record = LookupWindow(sibling);
    if (!below || record == nullptr || (record->style & WS_VISIBLE) == 0 || (record->style & WS_DISABLED) != 0)
      continue;
    RECT rect{};
    GetWindowRect(sibling, &rect);
    if (!PtInRect(&rect, point)) continue;
    // The position goes from the box's client area through the screen to the sibling's: (10, 20)
    // in a box at (100, 50) is (110, 70) on screen, and (5, 10) in a sibling whose client area
    // starts at (105, 60).
    POINT local = point;
    ScreenToClient(sibling, &local);
    return SendMessage(sibling, message, wParam, MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)));
  }
  return 0;
}

LRESULT OnGetDlgCode(HWND button) {
  const DWORD kind = ControlKind(button);
  if (kind == BS_GROUPBOX) return DLGC_STATIC;
  if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  return DLGC_BUTTON;
}

void OnSetStyle(HWND button, WPARAM style, LPARAM redraw) {
  // Only the kind bits come from `style`; all other style bits stay as they were.
  const DWORD full = (Style(button) & ~kControlKindMask) | (style & kControlKindMask);
  SetWindowLong(button, GWL_STYLE, static_cast<LONG>(full));
  if (LOWORD(redraw) != 0) Redraw(button);
}

// Whether the button draws the default's thick border now.
bool ShowsDefault(HWND button) {
  const DWORD kind = ControlKind(button);
  if (!IsPush(kind)) return false;
  if (States()[button].focused) return true;
  if (kind != BS_DEFPUSHBUTTON) return false;
  const HWND focus = GetFocus();
  if (focus == 0 || focus == button || GetParent(focus) != GetParent(button)) return true;
  // The focus is on a sibling: the default keeps its border unless that sibling calls itself a
  // push button. It goes while Cancel has the focus, say, but stays for a check box, whose code is
  // DLGC_BUTTON alone.
  return (SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0;
}

void OnPaint(HWND button) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(button, &paint);
  ButtonState& state = States()[button];
  SelectObject(dc, ControlFont(state.font));
  // A caption longer than 255 characters is cut to fit.
  char text[256];
  GetWindowText(button, text, sizeof text);
  const DWORD kind = ControlKind(button);
  const ButtonLook look{text, IsWindowEnabled(button) != FALSE, state.focused, state.pushed, state.check,
                        ShowsDefault(button), (Style(button) & BS_LEFTTEXT) != 0};
  RECT client;
  GetClientRect(button, &client);
  if (IsPush(kind)) PaintPushButton(dc, client, look);
  else if (IsCheck(kind)) PaintCheckBox(dc, client, look);
  else if (IsRadio(kind)) PaintRadioButton(dc, client, look);
  else if (kind == BS_GROUPBOX) PaintGroupBox(dc, client, look);
  EndPaint(button, &paint);
}

LRESULT ButtonWindowProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  // Tested before the switch, so no mouse message in this range presses, focuses or captures a
  // group box.
  if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK && ControlKind(button) == BS_GROUPBOX)
    return ForwardMouse(button, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: States()[button] = ButtonState{}; return 0;
    case WM_NCDESTROY: States().erase(button); return DefWindowProc(button, message, wParam, lParam);
    case WM_PAINT: OnPaint(button); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return OnGetDlgCode(button);
    case WM_SETFONT:
      States()[button].font = static_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) Redraw(button);
      return 0;
    case WM_GETFONT: return States()[button].font;
    case BM_GETCHECK: return States()[button].check;
    case BM_SETCHECK:
      // Values above 2 count as checked, so 5 is stored as BST_CHECKED; push buttons and group
      // boxes ignore the message.
      if (IsCheck(ControlKind(button)) || IsRadio(ControlKind(button))) SetCheck(button, wParam > 2 ? BST_CHECKED : wParam);
      return 0;
    // The check value 0 to 2 fills the low two bits, 4 is pushed and 8 is focused: a checked,
    // pushed button with the focus gives 1 + 4 + 8 = 13.
    case BM_GETSTATE: return States()[button].check | (States()[button].pushed ? 4 : 0) | (States()[button].focused ? 8 : 0);
    case BM_SETSTATE: SetPushed(button, wParam != 0); return 0;
    case BM_SETSTYLE: OnSetStyle(button, wParam, lParam); return 0;
    case BM_CLICK_PRIVATE: Click(button); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(button); return 0;
    case WM_MOUSEMOVE:
      // Sliding off the button raises it and sliding back presses it again, until the release.
      if (States()[button].tracking) SetPushed(button, Inside(button, lParam));
      return 0;
    case WM_LBUTTONUP: OnButtonUp(button, lParam); return 0;
    case WM_KEYDOWN:
      // Auto-repeats are skipped, so a Space already held down when the focus arrives does not
      // press this button.
      if (wParam == VK_SPACE && ControlKind(button) != BS_GROUPBOX && (lParam & KF_REPEAT_BIT) == 0) {
        States()[button].spaceDown = true;
        SetPushed(button, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && States()[button].spaceDown) {
        States()[button].spaceDown = false;
        SetPushed(button, false);
        Click(button);
      }
      return 0;
    case WM_SETFOCUS: OnFocus(button, true); return 0;
    case WM_KILLFOCUS: OnFocus(button, false); return 0;
    case WM_ENABLE: Redraw(button); return 0;
    case WM_SETTEXT: {
      // The new text is stored first, then the repaint is asked for.
      const LRESULT result = DefWindowProc(button, message, wParam, lParam);
      Redraw(button);
      return result;
    }
    default: return DefWindowProc(button, message, wParam, lParam);
  }
}

}  // namespace

void RegisterButtonClass() {
  WNDCLASS windowClass{};
  // With this style the second press of a fast pair comes as WM_LBUTTONDBLCLK, which the window
  // procedure treats as a plain press, so both clicks count.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = ButtonWindowProc;
  windowClass.hCursor = LoadCursor(0, IDC_ARROW);
  windowClass.lpszClassName = "BUTTON";
  RegisterSystemClass(windowClass);
}

}  // namespace platform::user
