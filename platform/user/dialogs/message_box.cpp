// MessageBox: a modal dialog made on the fly, sized to its text, with the
// icon the flags ask for and OK, OK and Cancel, or Yes and No.  It is
// centred over its owner (or the screen when it has none), disables the
// owner while it runs and calls the message-filter hooks with
// MSGF_MESSAGEBOX.  Esc answers Cancel where there is one and OK in a box
// with only OK; in a Yes/No box it does nothing.  0 when the box cannot be
// shown or the program is told to quit meanwhile.
#include <algorithm>
#include <cstring>
#include <span>

#include "platform/gdi/fonts.h"
#include "platform/kernel/module_resources.h"
#include "platform/gdi/text_layout.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 60;   // 40 x 14 dialog units
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kMaxTextWidth = 400;

struct ButtonChoice {
  std::int16_t id;
  const char* text;
};

// The buttons in order; the first is the default.
std::span<const ButtonChoice> ButtonsFor(UINT flags) {
  static constexpr ButtonChoice kOk[] = {{IDOK, "OK"}};
  static constexpr ButtonChoice kOkCancel[] = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
  static constexpr ButtonChoice kYesNo[] = {{IDYES, "&Yes"}, {IDNO, "&No"}};
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return kOkCancel;
    case MB_YESNO: return kYesNo;
    default: return kOk;
  }
}

LPCSTR IconFor(UINT flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

BOOL MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COMMAND) return FALSE;
  const UINT type = static_cast<UINT>(GetWindowLong(box, DWL_USER)) & MB_TYPEMASK;
  std::int16_t id = static_cast<std::int16_t>(wParam);
  if (id == IDCANCEL && GetDlgItem(box, IDCANCEL) == 0) {
    if (type == MB_YESNO) return TRUE;  // no way out but an answer
    id = IDOK;
  }
  if (GetDlgItem(box, id) == 0) return FALSE;
  EndDialog(box, id);
  return TRUE;
}

struct Layout {
  RECT text{};
  int iconLeft = 0, iconTop = 0;
  int buttonsTop = 0, buttonsLeft = 0;
  int clientWidth = 0, clientHeight = 0;
};

Layout LayOut(const char* text, bool hasIcon, int buttonCount, HFONT font) {
  Layout layout;
  platform::gdi::FontFace& face = platform::gdi::FaceOf(font);
  const platform::gdi::PreparedText prepared = platform::gdi::PrepareText(text, static_cast<int>(std::strlen(text)), true);
  const auto lines = platform::gdi::BreakLines(face, prepared.chars, kMaxTextWidth, true, false);
  int textWidth = 1;
  for (const auto& line : lines) textWidth = std::max(textWidth, line.width);
  const int textHeight = std::max(static_cast<int>(lines.size()) * face.Metrics().tmHeight, 13);
  const int textLeft = kMargin + (hasIcon ? kIconSize + kMargin : 0);
  const int bodyHeight = std::max(textHeight, hasIcon ? kIconSize : 0);
  const int buttonsWidth = buttonCount * kButtonWidth + (buttonCount - 1) * kButtonGap;
  layout.clientWidth = std::max(textLeft + textWidth + kMargin, buttonsWidth + 2 * kMargin);
  layout.clientHeight = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;
  layout.iconLeft = kMargin;
  layout.iconTop = kMargin + (bodyHeight - kIconSize) / 2;
  const int textTop = kMargin + (bodyHeight - textHeight) / 2;
  layout.text = Rect(textLeft, textTop, textLeft + textWidth, textTop + textHeight);
  layout.buttonsTop = kMargin + bodyHeight + kMargin;
  layout.buttonsLeft = (layout.clientWidth - buttonsWidth) / 2;
  return layout;
}

// The window rectangle, centred over the owner or the screen, kept on it.
RECT Place(const Layout& layout, HWND owner, DWORD style, DWORD exStyle) {
  RECT rect = Rect(0, 0, layout.clientWidth, layout.clientHeight);
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  RECT over = Rect(0, 0, screenWidth, screenHeight);
  if (owner != 0) GetWindowRect(owner, &over);
  int x = (over.left + over.right - width) / 2;
  int y = (over.top + over.bottom - height) / 2;
  x = std::max(0, std::min(x, screenWidth - width));
  y = std::max(0, std::min(y, screenHeight - height));
  return Rect(x, y, x + width, y + height);
}

bool MakeContents(HWND box, const Layout& layout, UINT flags, const char* text, HFONT font) {
  auto make = [&](LPCSTR cls, LPCSTR title, DWORD style, int x, int y, int w, int h, std::int16_t id) {
    const HWND control =
        CreateWindowEx(0, cls, title, WS_CHILD | WS_VISIBLE | style, static_cast<std::int16_t>(x),
                       static_cast<std::int16_t>(y), static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), box,
                       static_cast<HMENU>(static_cast<WORD>(id)), platform::kProgramInstance, nullptr);
    if (control != 0) SendMessage(control, WM_SETFONT, font, FALSE);
    return control;
  };
  if (LPCSTR icon = IconFor(flags)) {
    const HWND iconControl = make("STATIC", "", SS_ICON, layout.iconLeft, layout.iconTop, kIconSize, kIconSize, -1);
    if (iconControl == 0) return false;
    SendMessage(iconControl, STM_SETICON, LoadIcon(0, icon), 0);
  }
  if (make("STATIC", text, SS_LEFT | SS_NOPREFIX, layout.text.left, layout.text.top,
           layout.text.right - layout.text.left, layout.text.bottom - layout.text.top, -1) == 0)
    return false;
  const std::span<const ButtonChoice> buttons = ButtonsFor(flags);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const DWORD style = (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
    const int x = layout.buttonsLeft + static_cast<int>(i) * (kButtonWidth + kButtonGap);
    if (make("BUTTON", buttons[i].text, style, x, layout.buttonsTop, kButtonWidth, kButtonHeight, buttons[i].id) == 0)
      return false;
  }
  return true;
}

}  // namespace
}  // namespace platform::user

std::int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
  using namespace platform::user;
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "Error";
  const HWND ownerTop = OwnerWindowFor(owner);
  auto* state = new DialogState;
  state->procedure = MessageBoxProc;
  state->font = platform::gdi::DefaultFontHandle();
  state->defaultId = ButtonsFor(flags).front().id;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  const DWORD exStyle = WS_EX_DLGMODALFRAME;
  const Layout layout = LayOut(text, IconFor(flags) != nullptr, static_cast<int>(ButtonsFor(flags).size()), state->font);
  const RECT place = Place(layout, ownerTop, style, exStyle);
  const bool disableOwner = ownerTop != 0 && IsWindowEnabled(ownerTop);
  if (disableOwner) EnableWindow(ownerTop, FALSE);
  const HWND box = CreateDialogWindow(state, style, exStyle, caption, place, ownerTop, platform::kProgramInstance);
  if (box == 0 || !MakeContents(box, layout, flags, text, platform::gdi::DefaultFontHandle())) {
    if (box != 0) DestroyWindow(box);
    if (disableOwner) EnableWindow(ownerTop, TRUE);
    return 0;
  }
  SetWindowLong(box, DWL_USER, static_cast<LONG>(flags));
  MessageBeep(flags & MB_ICONMASK);
  ShowWindow(box, SW_SHOWNORMAL);
  SetDialogFocus(box, GetDlgItem(box, state->defaultId));
  return RunModal(box, ownerTop, disableOwner, MSGF_MESSAGEBOX);
}

namespace {
int beeps = 0;
}  // namespace

// There is no sound here; the beeps are counted so that tests can see them.
void MessageBeep(UINT type) {
  (void)type;
  ++beeps;
}

int platform::user::BeepCount() { return beeps; }
