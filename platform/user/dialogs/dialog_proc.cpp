// The dialog class and its window procedure, DefDlgProc: the dialog's own
// procedure sees each message first, and what it leaves (returns FALSE for)
// gets the dialog manager's default.  WM_CLOSE becomes Cancel (WM_COMMAND
// IDCANCEL), as in the old dialogs, and the focus comes back to the control
// that last had it when the dialog is activated again.
#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

constexpr std::int16_t kDialogExtraBytes = 16;  // DWL_MSGRESULT at 0, DWL_USER at 8

void OnNcCreate(HWND dialog, LPARAM lParam) {
  Window* window = LookupWindow(dialog);
  const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
  if (window != nullptr && create != nullptr && create->lpCreateParams != nullptr)
    window->dialogData = create->lpCreateParams;
}

void OnNcDestroy(HWND dialog) {
  Window* window = LookupWindow(dialog);
  if (window == nullptr || window->dialogData == nullptr) return;
  auto* state = static_cast<DialogState*>(window->dialogData);
  window->dialogData = nullptr;
  if (state->ownsFont) DeleteObject(state->font);
  delete state;
}

LRESULT OnEraseBackground(HWND dialog, HDC dc) {
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(dc, &client, SolidBrush(kFaceColour));
  return 1;
}

void OnPaint(HWND dialog) {
  PAINTSTRUCT paint;
  BeginPaint(dialog, &paint);
  EndPaint(dialog, &paint);
}

void OnClose(HWND dialog) {
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(IDCANCEL), MAKELPARAM(GetDlgItem(dialog, IDCANCEL), 0));
}

// The control that had the focus last, or the first tab stop when it has gone.
HWND FocusToRestore(HWND dialog, const DialogState& state) {
  const HWND saved = state.savedFocus;
  if (saved != 0 && IsWindow(saved) && IsChild(dialog, saved)) return saved;
  return GetNextDlgTabItem(dialog, 0, FALSE);
}

void OnActivate(HWND dialog, DialogState& state, WPARAM how) {
  if (how == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus != 0 && IsChild(dialog, focus)) state.savedFocus = focus;
    return;
  }
  if (const HWND target = FocusToRestore(dialog, state)) SetFocus(target);
}

void OnSetFocus(HWND dialog, const DialogState& state) {
  SetDialogFocus(dialog, FocusToRestore(dialog, state));  // which passes over a null control
}

LRESULT OnNextDlgCtl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  HWND target = 0;
  if (LOWORD(lParam) != 0) target = static_cast<HWND>(wParam);
  else target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
  if (target != 0 && IsChild(dialog, target)) SetDialogFocus(dialog, target);
  return 0;
}

// The old push buttons swap their styles when the default moves.
void MoveDefaultBorder(HWND dialog, std::int16_t oldId, std::int16_t newId) {
  if (const HWND old = GetDlgItem(dialog, oldId); old != 0 && (SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
    SendMessage(old, BM_SETSTYLE, static_cast<WPARAM>(BS_PUSHBUTTON), TRUE);
  if (const HWND now = GetDlgItem(dialog, newId); now != 0 && (SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
    SendMessage(now, BM_SETSTYLE, static_cast<WPARAM>(BS_DEFPUSHBUTTON), TRUE);
}

// The default processing of a message the dialog's procedure left alone.
LRESULT DefaultDialogMessage(HWND dialog, DialogState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return OnEraseBackground(dialog, static_cast<HDC>(wParam));
    case WM_PAINT:
      OnPaint(dialog);
      return 0;
    case WM_CLOSE:
      OnClose(dialog);
      return 0;
    case WM_ACTIVATE:
      if (state != nullptr) OnActivate(dialog, *state, wParam);
      return 0;
    case WM_SETFOCUS:
      if (state != nullptr) OnSetFocus(dialog, *state);
      return 0;
    case WM_NEXTDLGCTL:
      return OnNextDlgCtl(dialog, wParam, lParam);
    case DM_GETDEFID:
      return state != nullptr ? MAKELPARAM(static_cast<WORD>(state->defaultId), static_cast<WORD>(DC_HASDEFID)) : 0;
    case DM_SETDEFID:
      if (state != nullptr) {
        MoveDefaultBorder(dialog, state->defaultId, static_cast<std::int16_t>(wParam));
        state->defaultId = static_cast<std::int16_t>(wParam);
      }
      return TRUE;
    case WM_GETFONT:
      return state != nullptr ? state->font : 0;
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

// Messages whose answer is the procedure's own return value rather than
// what it stored in DWL_MSGRESULT.
bool AnswersDirectly(UINT message) {
  return message == WM_CTLCOLOR || message == WM_INITDIALOG || message == WM_GETDLGCODE;
}

}  // namespace

DialogState* DialogStateOf(HWND dialog) {
  Window* window = LookupWindow(dialog);
  if (window == nullptr || window->windowClass == nullptr || window->dialogData == nullptr) return nullptr;
  return static_cast<DialogState*>(window->dialogData);
}

void RegisterDialogClass() {
  WNDCLASS windowClass{};
  windowClass.style = CS_SAVEBITS;
  windowClass.lpfnWndProc = DefDlgProc;
  windowClass.cbWndExtra = kDialogExtraBytes;
  windowClass.hCursor = LoadCursor(0, IDC_ARROW);
  windowClass.hbrBackground = 0;  // the dialog paints its own face colour
  windowClass.lpszClassName = kDialogClassName;
  RegisterSystemClass(windowClass);
}

}  // namespace platform::user

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace platform::user;
  if (message == WM_NCCREATE) OnNcCreate(dialog, lParam);
  DialogState* state = DialogStateOf(dialog);
  if (message == WM_NCDESTROY) {
    if (state != nullptr && state->procedure != nullptr) state->procedure(dialog, message, wParam, lParam);
    OnNcDestroy(dialog);
    return DefWindowProc(dialog, message, wParam, lParam);
  }
  if (state != nullptr && state->procedure != nullptr) {
    SetWindowLong(dialog, DWL_MSGRESULT, 0);
    const BOOL handled = state->procedure(dialog, message, wParam, lParam);
    if (handled != FALSE) return AnswersDirectly(message) ? handled : GetWindowLong(dialog, DWL_MSGRESULT);
    // The procedure may have ended and destroyed the dialog meanwhile.
    state = DialogStateOf(dialog);
    if (state == nullptr && !IsWindow(dialog)) return 0;
  }
  return DefaultDialogMessage(dialog, state, message, wParam, lParam);
}
