// DefWindowProc: the old default handling that the program's windows rely
// on.  WM_CLOSE destroys the window; Alt+F4 asks the top-level window to
// close with SC_CLOSE, but only while its system menu's Close item is
// enabled; SC_CLOSE becomes WM_CLOSE; painting validates; erasing fills
// with the class brush; WM_SETCURSOR shows the class cursor, which for a
// class without one means no cursor at all, and over a disabled window
// (an error hit) leaves the cursor as it is.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

LRESULT OnNcCreate(Window& window, LPARAM lParam) {
  const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
  if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) {
    window.text = create->lpszName;
  }
  return TRUE;
}

LRESULT OnSysKeyDown(Window& window, WPARAM key, LPARAM lParam) {
  if (key == VK_F4 && (lParam & KF_ALTDOWN_BIT) != 0) {
    Window* top = TopLevelOf(&window);
    if (top != nullptr && IsCloseItemEnabled(top->handle)) SendMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return 0;
}

LRESULT OnSysCommand(HWND window, WPARAM command) {
  if ((command & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
  return 0;
}

LRESULT OnPaint(HWND window) {
  PAINTSTRUCT paint{};
  BeginPaint(window, &paint);
  EndPaint(window, &paint);
  return 0;
}

LRESULT OnEraseBackground(Window& window, HDC dc) {
  const HBRUSH brush = window.windowClass ? window.windowClass->info.hbrBackground : 0;
  if (brush == 0 || dc == 0) return 0;
  RECT client{};
  GetClientRect(window.handle, &client);
  FillRect(dc, &client, brush);
  return 1;
}

LRESULT OnNcActivate(Window& window, WPARAM active) {
  window.captionActive = active != 0;
  InvalidateFrame(window);
  return TRUE;
}

LRESULT OnSetCursor(Window& window, LPARAM lParam) {
  if (!IsTopLevel(window) && SendMessage(window.parent, WM_SETCURSOR, window.handle, lParam) != 0) return TRUE;
  const auto hit = static_cast<std::int16_t>(LOWORD(lParam));
  // Over a disabled window the cursor stays as it is.
  if (hit == HTERROR) return FALSE;
  if (hit == HTCLIENT) {
    SetCursor(window.windowClass ? window.windowClass->info.hCursor : 0);
  } else {
    SetCursor(LoadCursor(0, IDC_ARROW));
  }
  return FALSE;
}

LRESULT OnSetText(Window& window, LPARAM lParam) {
  const auto* text = reinterpret_cast<const char*>(lParam);
  window.text = (text != nullptr && !IS_INTRESOURCE(text)) ? text : "";
  if (IsTopLevel(window) && window.native != 0 && HasBackend()) {
    CurrentBackend().SetNativeWindowTitle(window.native, window.text);
  }
  InvalidateFrame(window);
  return TRUE;
}

LRESULT OnGetText(const Window& window, WPARAM size, LPARAM lParam) {
  auto* buffer = reinterpret_cast<char*>(lParam);
  if (buffer == nullptr || size == 0) return 0;
  const std::size_t count = std::min<std::size_t>(window.text.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, window.text.data(), count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

LRESULT OnNcButtonDoubleClick(Window& window, WPARAM hit) {
  if (static_cast<LRESULT>(hit) == HTSYSMENU && IsCloseItemEnabled(window.handle)) {
    SendMessage(window.handle, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return 0;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = LookupWindow(handle);
  if (window == nullptr || handle == DesktopWindowHandle()) return 0;
  switch (message) {
    case WM_NCCREATE: return OnNcCreate(*window, lParam);
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_SYSKEYDOWN: return OnSysKeyDown(*window, wParam, lParam);
    case WM_SYSCOMMAND: return OnSysCommand(handle, wParam);
    case WM_PAINT: return OnPaint(handle);
    case WM_ERASEBKGND: return OnEraseBackground(*window, static_cast<HDC>(wParam));
    case WM_NCPAINT: DrawNonClient(*window); return 0;
    case WM_NCACTIVATE: return OnNcActivate(*window, wParam);
    case WM_NCHITTEST: return NonClientHitTest(*window, POINT{static_cast<std::int16_t>(LOWORD(lParam)),
                                                              static_cast<std::int16_t>(HIWORD(lParam))});
    case WM_NCLBUTTONDOWN: return OnNcButtonDown(*window, wParam, lParam);
    case WM_NCLBUTTONDBLCLK: return OnNcButtonDoubleClick(*window, wParam);
    case WM_SETCURSOR: return OnSetCursor(*window, lParam);
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(handle);
      return 0;
    case WM_SETTEXT: return OnSetText(*window, lParam);
    case WM_GETTEXT: return OnGetText(*window, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_MOUSEACTIVATE: return 1;
    default: return 0;
  }
}
