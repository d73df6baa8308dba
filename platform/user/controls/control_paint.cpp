// What the controls share: their registration, the solid brushes of the
// classic colours, bevel edges, the dotted focus mark, greyed text (grey with
// a white shadow one pixel down and right, as the old disabled controls
// showed it) and the WM_COMMAND notification in its 16-bit form.
#include <map>

#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/user/controls/controls.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {

void RegisterSystemClasses() {
  RegisterButtonClass();
  RegisterEditClass();
  RegisterStaticClass();
  RegisterScrollBarClass();
  RegisterDialogClass();
}

HBRUSH SolidBrush(COLORREF colour) {
  static std::map<COLORREF, HBRUSH> brushes;
  auto found = brushes.find(colour);
  // A kept brush is checked before use, in case the object table let it go.
  if (found != brushes.end() && platform::gdi::KindOf(found->second) == platform::gdi::ObjectKind::Brush)
    return found->second;
  const HBRUSH brush = CreateSolidBrush(colour);
  if (brush != 0) brushes[colour] = brush;
  return brush;
}

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  if (left >= right || top >= bottom) return;
  const RECT rect = Rect(left, top, right, bottom);
  FillRect(dc, &rect, SolidBrush(colour));
}

void FrameEdges(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
  FillSolid(dc, rect.left, rect.top, rect.right - 1, rect.top + 1, topLeft);
  FillSolid(dc, rect.left, rect.top, rect.left + 1, rect.bottom - 1, topLeft);
  FillSolid(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom, bottomRight);
  FillSolid(dc, rect.right - 1, rect.top, rect.right, rect.bottom, bottomRight);
}

void DottedRect(HDC dc, const RECT& rect) {
  for (int x = rect.left; x < rect.right; x += 2) {
    SetPixel(dc, static_cast<std::int16_t>(x), rect.top, kDarkColour);
    SetPixel(dc, static_cast<std::int16_t>(x), static_cast<std::int16_t>(rect.bottom - 1), kDarkColour);
  }
  for (int y = rect.top; y < rect.bottom; y += 2) {
    SetPixel(dc, rect.left, static_cast<std::int16_t>(y), kDarkColour);
    SetPixel(dc, static_cast<std::int16_t>(rect.right - 1), static_cast<std::int16_t>(y), kDarkColour);
  }
}

void DrawControlText(HDC dc, const char* text, RECT rect, UINT format, bool enabled) {
  SetBkMode(dc, TRANSPARENT);
  if (enabled) {
    SetTextColor(dc, kTextColour);
    DrawText(dc, text, -1, &rect, format);
    return;
  }
  RECT shadow = rect;
  OffsetRect(&shadow, 1, 1);
  SetTextColor(dc, kLightColour);
  DrawText(dc, text, -1, &shadow, format);
  SetTextColor(dc, kGrayTextColour);
  DrawText(dc, text, -1, &rect, format);
}

HFONT ControlFont(HFONT given) { return given != 0 ? given : platform::gdi::DefaultFontHandle(); }

void NotifyParent(HWND control, WORD notification) {
  const HWND parent = GetParent(control);
  if (parent == 0) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), MAKELPARAM(control, notification));
}

}  // namespace platform::user
