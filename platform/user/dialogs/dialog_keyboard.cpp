// The dialog keyboard interface: Tab and Shift+Tab over the WS_TABSTOP
// controls (wrapping), arrow keys within a WS_GROUP group (moving onto an
// auto radio button checks it, as the old one did), Enter for the default
// push button, Esc for Cancel, and '&' mnemonics with Alt or, when the focus
// control does not want characters, alone.  Statics and group boxes are
// passed over; a static's mnemonic moves the focus to the control after it.
#include <cctype>
#include <vector>

#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

// The control's WM_GETDLGCODE answer (0 for a null control).
LRESULT DialogCodeOf(HWND control, MSG* message) {
  if (control == 0) return 0;
  return SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(message));
}

// The character after a single '&' in `text`, upper-cased; 0 when none.
char MnemonicOf(const char* text) {
  if (text == nullptr) return 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '&') continue;
    if (p[1] == '&') {
      ++p;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
  }
  return 0;
}

const std::vector<HWND>* ChildrenOf(HWND dialog) {
  Window* window = LookupWindow(dialog);
  return window != nullptr ? &window->children : nullptr;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }

// The control's own WS_VISIBLE and WS_DISABLED bits count, not whether the
// dialog shows yet: the first tab stop is chosen before the dialog is shown.
bool CanTakeFocus(HWND control) {
  const DWORD style = StyleOf(control);
  return (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0 && (DialogCodeOf(control, nullptr) & DLGC_STATIC) == 0;
}

int IndexOf(const std::vector<HWND>& children, HWND control) {
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i] == control) return static_cast<int>(i);
  return -1;
}

// The child of `dialog` that holds (or contains) `window`.
HWND ControlOf(HWND dialog, HWND window) {
  while (window != 0 && GetParent(window) != dialog) {
    if ((StyleOf(window) & WS_CHILD) == 0) return 0;
    window = GetParent(window);
  }
  return window;
}

bool IsPushButton(HWND control) {
  return (DialogCodeOf(control, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void PressButton(HWND dialog, std::int16_t id) {
  const HWND button = GetDlgItem(dialog, id);
  if (button != 0 && !IsWindowEnabled(button)) return;  // a disabled default or Cancel does nothing
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
}

void OnReturn(HWND dialog, HWND focus) {
  if (focus != 0 && IsPushButton(focus)) {
    PressButton(dialog, GetDlgCtrlID(focus));
    return;
  }
  const LRESULT defId = SendMessage(dialog, DM_GETDEFID, 0, 0);
  const std::int16_t id = HIWORD(defId) == DC_HASDEFID ? static_cast<std::int16_t>(LOWORD(defId)) : IDOK;
  PressButton(dialog, id);
}

void MoveInGroup(HWND dialog, HWND focus, bool previous) {
  const HWND next = GetNextDlgGroupItem(dialog, focus, previous);
  if (next == 0 || next == focus) return;
  SetDialogFocus(dialog, next);
  if ((DialogCodeOf(next, nullptr) & DLGC_RADIOBUTTON) != 0 && ControlKind(next) == BS_AUTORADIOBUTTON)
    SendMessage(next, BM_CLICK_PRIVATE, 0, 0);
}

// Acts on the control whose text carries mnemonic `key`; false when none does.
bool OnMnemonic(HWND dialog, HWND focus, char key) {
  const std::vector<HWND>* children = ChildrenOf(dialog);
  if (children == nullptr || children->empty()) return false;
  const std::vector<HWND> order = *children;  // a handler may add or remove controls
  const int count = static_cast<int>(order.size());
  const int start = IndexOf(order, ControlOf(dialog, focus));  // -1 without a focus: the search starts at the first
  char text[256];
  for (int step = 1; step <= count; ++step) {
    const HWND control = order[static_cast<std::size_t>((start + step) % count)];
    const DWORD style = StyleOf(control);
    if ((style & WS_VISIBLE) == 0 || (style & WS_DISABLED) != 0) continue;
    const LRESULT code = DialogCodeOf(control, nullptr);
    if ((code & DLGC_STATIC) != 0 && (style & kControlKindMask) == SS_ICON) continue;
    if ((code & DLGC_STATIC) != 0 && (style & SS_NOPREFIX) != 0 && (code & DLGC_BUTTON) == 0) continue;
    GetWindowText(control, text, sizeof text);
    if (MnemonicOf(text) != key) continue;
    if ((code & DLGC_STATIC) != 0) {
      // A label (or group box) hands its mnemonic on to the next control.
      const HWND next = GetNextDlgTabItem(dialog, control, FALSE);
      if (next != 0) SetDialogFocus(dialog, next);
      return true;
    }
    if (IsPushButton(control)) {
      PressButton(dialog, GetDlgCtrlID(control));
      return true;
    }
    SetDialogFocus(dialog, control);
    if ((code & DLGC_BUTTON) != 0) SendMessage(control, BM_CLICK_PRIVATE, 0, 0);
    return true;
  }
  return false;
}

bool OnKeyDown(HWND dialog, MSG* message, LRESULT code) {
  const HWND focus = GetFocus();
  if ((code & DLGC_WANTALLKEYS) != 0) return false;
  switch (message->wParam) {
    case VK_TAB:
      if ((code & DLGC_WANTTAB) != 0) return false;
      if (const HWND next = GetNextDlgTabItem(dialog, ControlOf(dialog, focus), GetKeyState(VK_SHIFT) < 0))
        SetDialogFocus(dialog, next);
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if ((code & DLGC_WANTARROWS) != 0) return false;
      MoveInGroup(dialog, ControlOf(dialog, focus), message->wParam == VK_LEFT || message->wParam == VK_UP);
      return true;
    case VK_RETURN:
      OnReturn(dialog, ControlOf(dialog, focus));
      return true;
    case VK_ESCAPE:
      PressButton(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

}  // namespace

ControlGroup GroupAround(const std::vector<HWND>& children, std::size_t at) {
  ControlGroup group{at, at + 1};
  while (group.first > 0 && (StyleOf(children[group.first]) & WS_GROUP) == 0) --group.first;
  while (group.end < children.size() && (StyleOf(children[group.end]) & WS_GROUP) == 0) ++group.end;
  return group;
}

void SetDialogFocus(HWND dialog, HWND control) {
  if (control == 0) return;
  const HWND previous = GetFocus();
  if ((DialogCodeOf(control, nullptr) & DLGC_HASSETSEL) != 0)
    SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  SetFocus(control);
  DialogState* state = DialogStateOf(dialog);
  if (state != nullptr) state->savedFocus = control;
  // The default button shows its border only while no other push button
  // has the focus.
  const HWND defaultButton = GetDlgItem(dialog, state != nullptr ? state->defaultId : IDOK);
  if (defaultButton != 0 && previous != control) InvalidateRect(defaultButton, nullptr, FALSE);
}

}  // namespace platform::user

using platform::user::DialogCodeOf;

// Only a window the dialog manager made counts as a dialog here: the dialog
// messages (DM_GETDEFID is BM_GETCHECK's number) mean something else to
// other windows.
BOOL IsDialogMessage(HWND dialog, MSG* message) {
  if (message == nullptr || platform::user::DialogStateOf(dialog) == nullptr || message->hwnd == 0) return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  bool consumed = false;
  switch (message->message) {
    case WM_KEYDOWN: {
      const LRESULT code = DialogCodeOf(message->hwnd, message);
      consumed = platform::user::OnKeyDown(dialog, message, code);
      break;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
      // Without Alt, a character is a mnemonic only to a control that does not want it.
      if (message->message == WM_CHAR &&
          (DialogCodeOf(message->hwnd, message) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0)
        break;
      const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(message->wParam)));
      if (std::isalnum(static_cast<unsigned char>(key))) consumed = platform::user::OnMnemonic(dialog, GetFocus(), key);
      break;
    }
    default:
      break;
  }
  if (!consumed) {
    TranslateMessage(message);
    DispatchMessage(message);
  }
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  using namespace platform::user;
  const std::vector<HWND>* children = ChildrenOf(dialog);
  if (children == nullptr || children->empty()) return 0;
  const int count = static_cast<int>(children->size());
  int start = IndexOf(*children, control);
  if (start < 0) start = previous ? 0 : count - 1;  // so that the first step lands on an end
  for (int step = 1; step <= count; ++step) {
    const int index = ((previous ? start - step : start + step) % count + count) % count;
    const HWND candidate = (*children)[static_cast<std::size_t>(index)];
    if ((StyleOf(candidate) & WS_TABSTOP) != 0 && CanTakeFocus(candidate)) return candidate;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  using namespace platform::user;
  const std::vector<HWND>* children = ChildrenOf(dialog);
  if (children == nullptr) return 0;
  const int at = IndexOf(*children, control);
  if (at < 0) return 0;
  const ControlGroup group = GroupAround(*children, static_cast<std::size_t>(at));
  const int first = static_cast<int>(group.first);
  const int size = static_cast<int>(group.end - group.first);
  for (int step = 1; step < size; ++step) {
    const int offset = ((at - first + (previous ? -step : step)) % size + size) % size;
    const HWND candidate = (*children)[static_cast<std::size_t>(first + offset)];
    if (CanTakeFocus(candidate)) return candidate;
  }
  return control;
}
