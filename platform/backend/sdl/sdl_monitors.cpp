// RandR's monitor list is read through libXrandr, opened at run time like
// SDL opens it; without it, or off X11, the screen is SDL's display 0 and
// only the display's other X screens are covered.
#include "platform/backend/sdl/sdl_monitors.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {
namespace {

using GetMonitors = XRRMonitorInfo* (*)(Display*, Window, Bool, int*);
using FreeMonitors = void (*)(XRRMonitorInfo*);

// Shared edges count as inside and an empty rectangle never does: in a 3840x1080 display at 0,0, a
// 1920x1080 monitor at x 1920 passes, as 1920 + 1920 = 3840.
bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.w > 0 && inner.h > 0 && inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

// RandR's two calls, looked up once: libXrandr stays loaded for the run, as
// SDL keeps it.  Null without RandR.
struct RandR {
  GetMonitors getMonitors = nullptr;
  FreeMonitors freeMonitors = nullptr;
};

const RandR& LoadRandR() {
  // The first call fills the static, and a failed lookup is kept too, so libXrandr is not tried
  // again.
  static const RandR randr = [] {
    RandR found;
    void* library = dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return found;
    found.getMonitors = reinterpret_cast<GetMonitors>(dlsym(library, "XRRGetMonitors"));
    found.freeMonitors = reinterpret_cast<FreeMonitors>(dlsym(library, "XRRFreeMonitors"));
    // Both or neither: a list that was read must also be freed, and ReadMonitors tests only
    // getMonitors.
    if (found.getMonitors == nullptr || found.freeMonitors == nullptr) found = RandR{};
    return found;
  }();
  return randr;
}

// RandR's active monitors of `root` into `result`, the primary one first;
// none without RandR.
void ReadMonitors(Display* x, Window root, std::vector<SDL_Rect>& result) {
  result.clear();
  const RandR& randr = LoadRandR();
  if (randr.getMonitors == nullptr) return;
  int count = 0;
  XRRMonitorInfo* monitors = randr.getMonitors(x, root, True, &count);
  for (int i = 0; i < count; ++i) {
    const SDL_Rect bounds{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
    if (monitors[i].primary) {
      // The rest keep the server's order behind it; PrimaryMonitorIn takes the first match and
      // relies on this.
      result.insert(result.begin(), bounds);
    } else {
      result.push_back(bounds);
    }
  }
  if (monitors != nullptr) randr.freeMonitors(monitors);
}

std::vector<SDL_Rect> MonitorsOf(Display* x, Window root) {
  std::vector<SDL_Rect> result;
  ReadMonitors(x, root, result);
  return result;
}

}  // namespace

SDL_Rect PrimaryMonitorIn(const SDL_Rect& display) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return display;
  // A short-lived connection, as there is no window here to take SDL's from; the rectangles are
  // copies and outlive it.
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) return display;
  SDL_Rect chosen = display;
  for (const SDL_Rect& monitor : MonitorsOf(x, DefaultRootWindow(x))) {
    // The primary monitor may lie outside this display; then the first other monitor that fits is
    // taken.
    if (!Inside(monitor, display)) continue;
    chosen = monitor;
    break;
  }
  XCloseDisplay(x);
  return chosen;
}

SDL_Rect MonitorAt(SDL_Window* window, int x, int y, const SDL_Rect& fallback) {
  const std::optional<X11Handles> handles = X11HandlesOf(window);
  XWindowAttributes own;
  if (!handles || XGetWindowAttributes(handles->display, handles->window, &own) == 0) return fallback;
  const SDL_Point point{x, y};
  for (const SDL_Rect& monitor : MonitorsOf(handles->display, own.root)) {
    // Right and bottom edges are exclusive, so x 1920 belongs to the monitor that starts there,
    // not to its left neighbour.
    if (SDL_PointInRect(&point, &monitor)) return monitor;
  }
  return fallback;
}

void ScreenCovers::Cover(SDL_Window* window, const SDL_Rect& screenMonitor) {
  // FollowMonitorChanges passes screenMonitor_ itself by reference, so Uncover must leave that
  // field alone. When the window cannot be queried below, window_ stays null and the monitor
  // checks stay off.
  Uncover();
  const std::optional<X11Handles> handles = X11HandlesOf(window);
  XWindowAttributes own;
  if (!handles || XGetWindowAttributes(handles->display, handles->window, &own) == 0) return;
  Display* x = handles->display;
  display_ = x;
  // A cursor of one transparent pixel.
  const char nothing[1] = {0};
  const Pixmap blank = XCreateBitmapFromData(x, RootWindow(x, XScreenNumberOfScreen(own.screen)), nothing, 1, 1);
  XColor black{};
  // The same all-zero bitmap serves as shape and mask, and a zero mask draws no pixel. Once the
  // cursor exists the pixmap can go.
  cursor_ = XCreatePixmapCursor(x, blank, blank, &black, &black, 0, 0);
  XFreePixmap(x, blank);
  const int ownScreen = XScreenNumberOfScreen(own.screen);
  // The other monitors of the window's own screen: a window manager makes a
  // full-screen window cover one monitor only.
  ReadLayout(ownScreen, layout_);
  // ReadLayout ends with one entry per X screen, and those are no monitors: 5 entries with 2
  // screens leave 3 to look at.
  const std::size_t monitorCount = layout_.size() - static_cast<std::size_t>(ScreenCount(x));
  for (std::size_t i = 0; i < monitorCount; ++i) {
    // A monitor that mirrors or overlaps the saver's is skipped, or its cover would hide the
    // saver.
    if (!SDL_HasIntersection(&layout_[i], &screenMonitor)) AddCover(ownScreen, layout_[i]);
  }
  for (int screen = 0; screen < ScreenCount(x); ++screen) {
    if (screen == ownScreen) continue;
    AddCover(screen, SDL_Rect{0, 0, DisplayWidth(x, screen), DisplayHeight(x, screen)});
  }
  window_ = window;
  screenMonitor_ = screenMonitor;
  ownScreen_ = ownScreen;
  XFlush(x);
}

void ScreenCovers::ReadLayout(int ownScreen, std::vector<SDL_Rect>& layout) const {
  auto* x = static_cast<Display*>(display_);
  ReadMonitors(x, RootWindow(x, ownScreen), layout);
  for (int screen = 0; screen < ScreenCount(x); ++screen) {
    // These entries make a resized X screen show up as a change even where RandR lists no
    // monitors.
    layout.push_back(SDL_Rect{screen, -1, DisplayWidth(x, screen), DisplayHeight(x, screen)});
  }
}

void ScreenCovers::FollowMonitorChanges(std::uint64_t nowMs) {
  constexpr std::uint64_t kCheckEveryMs = 500;
  if (window_ == nullptr || nowMs < nextCheckMs_) return;
  nextCheckMs_ = nowMs + kCheckEveryMs;
  ReadLayout(ownScreen_, latest_);
  // Sizes are compared first because std::equal walks layout_ by the length of latest_. Order
  // counts too, so another primary monitor can be enough to cover again.
  const bool same = latest_.size() == layout_.size() &&
                    std::equal(latest_.begin(), latest_.end(), layout_.begin(), [](const SDL_Rect& a, const SDL_Rect& b) {
                      return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
                    });
  if (!same) Cover(window_, screenMonitor_);
}

void ScreenCovers::AddCover(int screen, const SDL_Rect& area) {
  auto* x = static_cast<Display*>(display_);
  XSetWindowAttributes attributes{};
  // Keeps the window manager from framing or moving the cover. Cover must have set display_ and
  // cursor_ before this runs.
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(x, screen);
  attributes.cursor = cursor_;
  attributes.event_mask = PointerMotionMask | ButtonPressMask | ButtonReleaseMask;
  const Window cover = XCreateWindow(x, RootWindow(x, screen), area.x, area.y, static_cast<unsigned>(area.w),
                                     static_cast<unsigned>(area.h), 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel | CWCursor | CWEventMask, &attributes);
  XMapRaised(x, cover);
  // Translate divides by this width and height, hence at least 1.
  covers_.push_back(CoverWindow{cover, SDL_max(area.w, 1), SDL_max(area.h, 1), area.x, area.y});
}

void ScreenCovers::Uncover() {
  auto* x = static_cast<Display*>(display_);
  // Also the state before the first Cover, so a repeated call does nothing. The connection is
  // SDL's and is not closed here.
  if (x == nullptr) return;
  for (const CoverWindow& cover : covers_) XDestroyWindow(x, cover.window);
  covers_.clear();
  if (cursor_ != 0) XFreeCursor(x, cursor_);
  cursor_ = 0;
  XFlush(x);
  display_ = nullptr;
  window_ = nullptr;
}

bool ScreenCovers::Translate(const SDL_SysWMEvent& raw, int width, int height, InputEvent& event) const {
  if (covers_.empty() || raw.msg == nullptr || raw.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = raw.msg->msg.x11.event;
  if (x.type != MotionNotify && x.type != ButtonPress && x.type != ButtonRelease) return false;
  const CoverWindow* on = nullptr;
  for (const CoverWindow& cover : covers_) {
    if (x.xany.window == cover.window) on = &cover;
  }
  if (on == nullptr) return false;
  // The wheel is no button (the old platform knew three).
  if (x.type != MotionNotify && x.xbutton.button >= 4 && x.xbutton.button <= 7) return false;
  event = InputEvent{};
  // Root coordinates count from the corner of the X screen, so the cover's own corner comes off.
  // On a 1920 wide cover at x 1920, x_root 2880 gives 960, and with width 640 event.x becomes 960
  // * 640 / 1920 = 320.
  const int rootX = (x.type == MotionNotify ? x.xmotion.x_root : x.xbutton.x_root) - on->x;
  const int rootY = (x.type == MotionNotify ? x.xmotion.y_root : x.xbutton.y_root) - on->y;
  event.x = static_cast<int>(static_cast<long long>(rootX) * width / on->width);
  event.y = static_cast<int>(static_cast<long long>(rootY) * height / on->height);
  if (x.type == MotionNotify) {
    event.kind = InputEvent::Kind::MouseMove;
    return true;
  }
  event.kind = x.type == ButtonPress ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
  // Left is 0, right is 1, and the middle or any further button is 2.
  event.button = x.xbutton.button == Button1 ? 0 : x.xbutton.button == Button3 ? 1 : 2;
  return true;
}

}  // namespace platform::sdl
