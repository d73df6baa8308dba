// The saver's popups (the password prompt and its notices) on the monitor
// under the pointer.  The saver's own window shows one monitor; the others
// are covers that helper processes draw.  When the pointer is on a cover as
// a popup comes up, the popup gets an X window of its own inside that cover,
// above whatever the helper draws there, placed so that it lies on the
// monitor's middle as the platform lays it on the screen's.  It selects no
// pointer input: the pointer's movements and clicks over it reach the cover,
// whose input is folded onto the screen middle to middle, so that to the
// platform they land on the popup where it always was.  The grab stays the
// saver window's, and keys reach the popup through the platform's focus.
// The cover's going (its monitor taken away) takes the popup's window with
// it; the popup is then shown nowhere until it closes.
#include <X11/Xlib.h>

#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {

bool SdlBackend::IsSaverWindow(NativeWindowId id) {
  const SdlWindow* window = Find(id);
  return window != nullptr && window->fullscreen && !window->target;
}

bool SdlBackend::PopupsGoToAnotherMonitor() {
  if (DrawsForDaemon() || windows_.empty()) return false;
  int x = 0;
  int y = 0;
  CursorPos(x, y);  // notes whether the pointer is on a cover
  return covers_.Pointer().IsOnCover();
}

bool SdlBackend::CreatePopupOnCover(const NativeWindowDesc& desc, SdlWindow& record) {
  if (!IsSaverWindow(desc.owner) || !covers_.Pointer().IsOnCover()) return false;
  const std::optional<X11Handles> handles = X11HandlesOf(Find(desc.owner)->window);
  if (!handles) return false;
  const SDL_Rect& area = covers_.Pointer().Area();
  record.shiftX = (area.x + area.w / 2) - (display_.x + display_.w / 2);
  record.shiftY = (area.y + area.h / 2) - (display_.y + display_.h / 2);
  record.coverX = area.x;
  record.coverY = area.y;
  const int x = ToDesktopX(desc.bounds.x) + record.shiftX - area.x;
  const int y = ToDesktopY(desc.bounds.y) + record.shiftY - area.y;
  const auto width = static_cast<unsigned>(SDL_max(desc.bounds.width, 1) * scale_);
  const auto height = static_cast<unsigned>(SDL_max(desc.bounds.height, 1) * scale_);
  Display* display = handles->display;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, covers_.Pointer().Screen());
  attributes.event_mask = ExposureMask | StructureNotifyMask;
  const Window child = XCreateWindow(display, covers_.Pointer().Cover(), x, y, width, height, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  XMapRaised(display, child);
  XSync(display, False);
  SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(child)));
  if (window == nullptr) {
    XDestroyWindow(display, child);
    XFlush(display);
    return false;
  }
  record.window = window;
  record.coverChild = child;
  return true;
}

void SdlBackend::MovePopupOnCover(SdlWindow& window, const ScreenRect& bounds) {
  const std::optional<X11Handles> handles = X11HandlesOf(window.window);
  if (!handles || window.lost) return;
  XMoveResizeWindow(handles->display, window.coverChild, ToDesktopX(bounds.x) + window.shiftX - window.coverX,
                    ToDesktopY(bounds.y) + window.shiftY - window.coverY,
                    static_cast<unsigned>(SDL_max(bounds.width, 1) * scale_),
                    static_cast<unsigned>(SDL_max(bounds.height, 1) * scale_));
  XFlush(handles->display);
}

// SDL lets go of an adopted window without destroying it.
void SdlBackend::DestroyPopupOnCover(SdlWindow& window) {
  const std::optional<X11Handles> handles = X11HandlesOf(window.window);
  SDL_DestroyWindow(window.window);
  if (!handles || window.lost) return;
  XDestroyWindow(handles->display, window.coverChild);
  XFlush(handles->display);
}

bool SdlBackend::OverPopupOnCover(int screen, int x, int y) {
  if (!covers_.Pointer().IsOnCover() || covers_.Pointer().Screen() != screen) return false;
  for (const SdlWindow& window : windows_) {
    if (window.coverChild == 0 || window.lost) continue;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window.window, &left, &top);
    SDL_GetWindowSize(window.window, &width, &height);
    const SDL_Rect box{window.coverX + left, window.coverY + top, width, height};
    const SDL_Point point{x, y};
    if (SDL_PointInRect(&point, &box)) return true;
  }
  return false;
}

void SdlBackend::FollowPointerOnCovers() {
  const CoverPointer& pointer = covers_.Pointer();
  const bool overPopup = pointer.IsOnCover() && OverPopupOnCover(pointer.Screen(), pointer.Root().x, pointer.Root().y);
  grab_.ShowCursorFor(!pointer.IsOnCover() ? InputGrab::PointerOver::kSaverWindow
                      : overPopup           ? InputGrab::PointerOver::kPopupOnCover
                                            : InputGrab::PointerOver::kNightOnCover);
}

}  // namespace platform::sdl
