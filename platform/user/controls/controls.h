// Inside USER: the system control classes (BUTTON, EDIT, STATIC, SCROLLBAR)
// and the dialog class, and what they share: the classic 3D-grey colours,
// a few drawing helpers and the font a control was given with WM_SETFONT.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace platform::user {

// Registers (or registers again) every system class.  The class table calls
// it before its first lookup, so nothing else needs to.
void RegisterSystemClasses();

void RegisterButtonClass();
void RegisterEditClass();
void RegisterStaticClass();
void RegisterScrollBarClass();
void RegisterDialogClass();

inline constexpr const char* kDialogClassName = "#32770";

// A private message of the buttons: a click from the keyboard or a
// mnemonic, handled exactly as a mouse click released inside the button.
inline constexpr UINT BM_CLICK_PRIVATE = WM_USER + 0x70;

// The low bits of a button's or static's style say which kind it is
// (BS_PUSHBUTTON, BS_GROUPBOX, SS_ICON...).
inline constexpr DWORD kControlKindMask = 0x0F;
inline DWORD ControlKind(HWND control) {
  return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & kControlKindMask;
}

// The classic colours.
inline constexpr COLORREF kFaceColour = RGB(192, 192, 192);
inline constexpr COLORREF kLightColour = RGB(255, 255, 255);
inline constexpr COLORREF kShadowColour = RGB(128, 128, 128);
inline constexpr COLORREF kDarkColour = RGB(0, 0, 0);
inline constexpr COLORREF kWindowColour = RGB(255, 255, 255);
inline constexpr COLORREF kTextColour = RGB(0, 0, 0);
inline constexpr COLORREF kGrayTextColour = RGB(128, 128, 128);

// A rectangle from int edges; a control's edges always fit in 16 bits.
inline RECT Rect(int left, int top, int right, int bottom) {
  return RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
              static_cast<std::int16_t>(bottom)};
}

// A solid brush of `colour`, made once and kept.
HBRUSH SolidBrush(COLORREF colour);
void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
// One-pixel frame, the top and left edges in `topLeft`, the others in `bottomRight`.
void FrameEdges(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
// A dotted rectangle (every other pixel) in black, the focus mark.
void DottedRect(HDC dc, const RECT& rect);
// Text of a control through DrawText, greyed with the white shadow when
// `enabled` is false.
void DrawControlText(HDC dc, const char* text, RECT rect, UINT format, bool enabled);

// The font a control draws with: what WM_SETFONT gave it, else the
// default dialog font.
HFONT ControlFont(HFONT given);

// WM_COMMAND to `control`'s parent in the old 16-bit form: wParam the id,
// lParam MAKELPARAM(control, notification).
void NotifyParent(HWND control, WORD notification);

}  // namespace platform::user
