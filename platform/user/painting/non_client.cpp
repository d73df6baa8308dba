// The frames and captions the platform draws itself: for owned popups (the
// password prompt, message boxes, the change-password dialog), which live
// inside their owner's native window, and for bordered child windows.  An
// unowned top-level window gets its frame from the desktop instead.  The
// look is the classic one: a black border, a raised grey dialog frame, a
// navy caption with white text when active and a white one with black text
// when not, and the system-menu box with its bar at the caption's left.
#include <algorithm>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/pixel_target.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kSilver = 0xC0C0C0;
constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kNavy = 0x000080;

struct Canvas {
  Window* top;
  RECT clip;  // in the top-level's buffer
};

void Fill(const Canvas& canvas, int left, int top, int right, int bottom, std::uint32_t colour) {
  left = std::max<int>(left, canvas.clip.left);
  top = std::max<int>(top, canvas.clip.top);
  right = std::min<int>(right, canvas.clip.right);
  bottom = std::min<int>(bottom, canvas.clip.bottom);
  // A part of the frame wholly outside the clip (the far side of a child
  // that sticks out of its parent) leaves left past right; std::fill would
  // then run on past the row.
  if (left >= right || top >= bottom) return;
  gdi::NoteBufferWrite();
  canvas.top->changed.Add(left, top, right, bottom);
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* row = canvas.top->pixels.data() + static_cast<std::size_t>(y) * canvas.top->pixelWidth;
    std::fill(row + left, row + right, colour);
  }
}

void Ring(const Canvas& canvas, const RECT& r, int inset, std::uint32_t lightColour, std::uint32_t darkColour) {
  const int l = r.left + inset, t = r.top + inset, rt = r.right - inset, b = r.bottom - inset;
  Fill(canvas, l, t, rt, t + 1, lightColour);
  Fill(canvas, l, t, l + 1, b, lightColour);
  Fill(canvas, l, b - 1, rt, b, darkColour);
  Fill(canvas, rt - 1, t, rt, b, darkColour);
}

bool HasCaption(const Window& window) { return (window.style & WS_CAPTION) == WS_CAPTION; }

HFONT CaptionFont() {
  static HFONT font = 0;
  if (font == 0 || gdi::KindOf(font) != gdi::ObjectKind::Font) font = CreateDialogFont("MS Sans Serif", 8, TRUE);
  return font;
}

void DrawCaptionText(Window& window, const RECT& band) {
  if (window.text.empty()) return;
  Window* top = TopLevelOf(&window);
  const RECT visible = VisibleRectInTopLevel(window, false);
  gdi::PixelTarget target{top->pixels.data(), top->pixelWidth, top->pixelWidth, top->pixelHeight, &top->changed};
  RECT clip{};
  IntersectRect(&clip, &visible, &band);
  const HDC dc = gdi::CreateTargetDC(target, 0, 0, gdi::ClipBox{clip.left, clip.top, clip.right, clip.bottom},
                                     window.handle);
  if (dc == 0) return;
  const HFONT font = CaptionFont();
  const HGDIOBJ previous = font ? SelectObject(dc, font) : 0;
  const auto length = static_cast<std::int16_t>(std::min<std::size_t>(window.text.size(), 255));
  const DWORD extent = GetTextExtent(dc, window.text.c_str(), length);
  const int x = band.left + std::max(2, ((band.right - band.left) - LOWORD(extent)) / 2);
  const int y = band.top + ((band.bottom - band.top) - HIWORD(extent)) / 2;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, window.captionActive ? RGB(255, 255, 255) : RGB(0, 0, 0));
  TextOut(dc, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), window.text.c_str(), length);
  if (previous) SelectObject(dc, previous);
  gdi::ReleaseTargetDC(dc);
}

void DrawSystemMenuBox(const Canvas& canvas, int left, int top, int size) {
  Fill(canvas, left, top, left + size, top + size, kSilver);
  Fill(canvas, left + size, top, left + size + 1, top + size, kBlack);
  const int barTop = top + size / 2 - 2;
  Fill(canvas, left + 3, barTop, left + size - 3, barTop + 4, kBlack);
  Fill(canvas, left + 4, barTop + 1, left + size - 4, barTop + 3, kWhite);
}

}  // namespace

void DrawNonClient(Window& window) {
  // The desktop frames a native window; the platform draws no frame there.
  if (IsTopLevel(window) && window.owner == 0) return;
  Window* top = TopLevelOf(&window);
  if (top == nullptr || top->pixels.empty()) return;
  const RECT insets = NonClientInsets(window.style, window.exStyle);
  if (insets.left == 0 && insets.top == 0) return;
  const Canvas canvas{top, VisibleRectInTopLevel(window, false)};
  if (IsRectEmpty(&canvas.clip)) return;
  const RECT r = RectInTopLevel(window);

  const int frame = insets.left;
  Ring(canvas, r, 0, kBlack, kBlack);
  if (HasDialogFrame(window.style, window.exStyle)) {
    Ring(canvas, r, 1, kWhite, kGrey);
    Ring(canvas, r, 2, kSilver, kSilver);
    Ring(canvas, r, 3, kSilver, kSilver);
  }
  if (HasCaption(window)) {
    const int captionHeight = GetSystemMetrics(SM_CYCAPTION) - 2;  // rows between the border and the line below
    const int left = r.left + frame;
    const int right = r.right - frame;
    const int captionTop = r.top + frame;
    Fill(canvas, left, captionTop, right, captionTop + captionHeight, window.captionActive ? kNavy : kWhite);
    Fill(canvas, left, captionTop + captionHeight, right, captionTop + captionHeight + 1, kBlack);
    int textLeft = left;
    if (window.style & WS_SYSMENU) {
      DrawSystemMenuBox(canvas, left, captionTop, captionHeight);
      textLeft = left + captionHeight + 1;
    }
    DrawCaptionText(window, RECT{static_cast<std::int16_t>(textLeft), static_cast<std::int16_t>(captionTop),
                                 static_cast<std::int16_t>(right), static_cast<std::int16_t>(captionTop + captionHeight)});
  }
  MarkDrawn(window);
}

LRESULT NonClientHitTest(const Window& window, POINT point) {
  const RECT outer = ScreenRectOf(window);
  if (!PtInRect(&outer, point)) return HTNOWHERE;
  const RECT client = ClientScreenRectOf(window);
  if (PtInRect(&client, point)) return HTCLIENT;
  if (HasCaption(window)) {
    const int frame = NonClientInsets(window.style, window.exStyle).left;
    const int captionTop = outer.top + frame;
    const int captionBottom = captionTop + GetSystemMetrics(SM_CYCAPTION) - 1;
    if (point.y >= captionTop && point.y < captionBottom && point.x >= outer.left + frame &&
        point.x < outer.right - frame) {
      const int boxRight = outer.left + frame + GetSystemMetrics(SM_CYCAPTION) - 2;
      return ((window.style & WS_SYSMENU) && point.x < boxRight) ? HTSYSMENU : HTCAPTION;
    }
  }
  return HTBORDER;
}

LRESULT OnNcButtonDown(Window& window, WPARAM hit, LPARAM screenPoint) {
  if (static_cast<LRESULT>(hit) != HTCAPTION || !IsTopLevel(window) || window.owner == 0) return 0;
  const HWND handle = window.handle;
  const POINT start{static_cast<std::int16_t>(LOWORD(screenPoint)), static_cast<std::int16_t>(HIWORD(screenPoint))};
  const RECT origin = window.rect;
  SetCapture(handle);
  MSG message{};
  while (GetCapture() == handle && IsWindow(handle)) {
    if (!GetMessage(&message, 0, 0, 0)) {
      PostQuitMessage(static_cast<std::int16_t>(message.wParam));
      break;
    }
    if (CallMsgFilter(&message, MSGF_MOVE)) continue;
    if (message.message == WM_MOUSEMOVE && message.hwnd == handle) {
      POINT now{static_cast<std::int16_t>(LOWORD(message.lParam)), static_cast<std::int16_t>(HIWORD(message.lParam))};
      ClientToScreen(handle, &now);
      MoveWindow(handle, static_cast<std::int16_t>(origin.left + now.x - start.x),
                 static_cast<std::int16_t>(origin.top + now.y - start.y), static_cast<std::int16_t>(origin.right - origin.left),
                 static_cast<std::int16_t>(origin.bottom - origin.top), TRUE);
    } else if (message.message == WM_LBUTTONUP) {
      break;
    } else if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
      MoveWindow(handle, origin.left, origin.top, static_cast<std::int16_t>(origin.right - origin.left),
                 static_cast<std::int16_t>(origin.bottom - origin.top), TRUE);
      break;
    } else {
      const bool input = (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
                         (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST);
      if (!input) DispatchMessage(&message);  // timers and painting go on while the popup moves
    }
  }
  if (GetCapture() == handle) ReleaseCapture();
  return 0;
}

}  // namespace platform::user
