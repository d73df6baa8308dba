// Builds a dialog from its template.  Dialog units become pixels through
// the dialog font's average character width and height (x * cx / 4,
// y * cy / 8), for the client area as for the controls; the controls are
// made in template order, each given the dialog font; an owned dialog's
// position counts from its owner's client area, as the old one did.
#include <algorithm>

#include "platform/gdi/fonts.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/dialogs/dialog_template.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

std::int16_t Clamp16(long value) { return static_cast<std::int16_t>(std::clamp<long>(value, -32768, 32767)); }

void ChooseFont(const DialogTemplate& dialog, DialogState& state) {
  if ((dialog.style & DS_SETFONT) != 0 && dialog.pointSize > 0) {
    state.font = CreateDialogFont(dialog.faceName.c_str(), dialog.pointSize, FALSE);
    state.ownsFont = state.font != 0;
  }
  if (state.font == 0) state.font = platform::gdi::DefaultFontHandle();
  const TEXTMETRIC& metrics = platform::gdi::FaceOf(state.font).Metrics();
  state.baseX = std::max<int>(1, metrics.tmAveCharWidth);
  state.baseY = std::max<int>(1, metrics.tmHeight);
}

// The window rectangle on the screen: the template's client rectangle in
// pixels, grown by the frame and caption, kept on the screen.
RECT PlaceDialog(const DialogTemplate& dialog, const DialogState& state, HWND owner, DWORD exStyle) {
  POINT origin{0, 0};
  if (owner != 0 && (dialog.style & DS_ABSALIGN) == 0) ClientToScreen(owner, &origin);
  RECT rect{0, 0, state.PixelsX(dialog.cx), state.PixelsY(dialog.cy)};
  AdjustWindowRectEx(&rect, dialog.style & ~WS_VISIBLE, FALSE, exStyle);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  int x = origin.x + state.PixelsX(dialog.x) + rect.left;
  int y = origin.y + state.PixelsY(dialog.y) + rect.top;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (screenWidth > 0 && screenHeight > 0) {
    x = std::max(0, std::min(x, screenWidth - width));
    y = std::max(0, std::min(y, screenHeight - height));
  }
  return RECT{Clamp16(x), Clamp16(y), Clamp16(x + width), Clamp16(y + height)};
}

bool MakeControls(HWND dialog, HINSTANCE instance, const DialogTemplate& tmpl, const DialogState& state) {
  for (const DialogItemTemplate& item : tmpl.items) {
    const DWORD style = item.style | WS_CHILD;
    const HWND control = CreateWindowEx(0, item.className.c_str(), item.text.c_str(), style, state.PixelsX(item.x),
                                        state.PixelsY(item.y), state.PixelsX(item.cx), state.PixelsY(item.cy),
                                        dialog, static_cast<HMENU>(static_cast<WORD>(item.id)), instance, nullptr);
    if (control == 0) return false;
    SendMessage(control, WM_SETFONT, state.font, FALSE);
  }
  return true;
}

}  // namespace

std::int16_t DialogState::PixelsX(std::int16_t units) const { return Clamp16(long{units} * baseX / 4); }
std::int16_t DialogState::PixelsY(std::int16_t units) const { return Clamp16(long{units} * baseY / 8); }

HWND CreateDialogWindow(DialogState* state, DWORD style, DWORD exStyle, const char* caption, const RECT& rect,
                        HWND owner, HINSTANCE instance) {
  // The dialog's record rides in through WM_NCCREATE, so that the procedure
  // already has it when the first message arrives.
  const HWND dialog =
      CreateWindowEx(exStyle, kDialogClassName, caption, style, rect.left, rect.top,
                     static_cast<std::int16_t>(rect.right - rect.left), static_cast<std::int16_t>(rect.bottom - rect.top),
                     owner, 0, instance, state);
  if (dialog == 0 || DialogStateOf(dialog) != state) {
    // The window never took the record.
    if (dialog != 0) DestroyWindow(dialog);
    if (state->ownsFont) DeleteObject(state->font);
    delete state;
    return 0;
  }
  return dialog;
}

HWND OwnerWindowFor(HWND window) {
  Window* record = LookupWindow(window);
  if (record == nullptr) return 0;
  Window* top = TopLevelOf(record);
  return top != nullptr ? top->handle : 0;
}

HWND BuildDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam) {
  DialogTemplate tmpl;
  if (!LoadDialogTemplate(instance, templateName, tmpl)) return 0;
  owner = OwnerWindowFor(owner);

  auto* state = new DialogState;
  state->procedure = procedure;
  ChooseFont(tmpl, *state);
  const DWORD exStyle = (tmpl.style & DS_MODALFRAME) != 0 ? WS_EX_DLGMODALFRAME : 0;
  const RECT place = PlaceDialog(tmpl, *state, owner, exStyle);
  const bool visible = (tmpl.style & WS_VISIBLE) != 0;
  const HWND dialog = CreateDialogWindow(state, tmpl.style & ~WS_VISIBLE, exStyle, tmpl.caption.c_str(), place,
                                        owner, instance);
  if (dialog == 0) return 0;
  SendMessage(dialog, WM_SETFONT, state->font, FALSE);
  if (!MakeControls(dialog, instance, tmpl, *state)) {
    DestroyWindow(dialog);
    return 0;
  }

  const HWND firstTab = GetNextDlgTabItem(dialog, 0, FALSE);
  const BOOL setFocus = procedure != nullptr ? procedure(dialog, WM_INITDIALOG, firstTab, initParam) : TRUE;
  if (!IsWindow(dialog)) return 0;
  // Shown before the focus is placed, so that the focus lands on a window
  // that can take it.
  if (visible && !IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  if (setFocus != FALSE && firstTab != 0) SetDialogFocus(dialog, firstTab);
  if (DialogState* built = DialogStateOf(dialog)) built->savedFocus = GetFocus();
  return dialog;
}

}  // namespace platform::user
