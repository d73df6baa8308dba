// Without RandR, or off X11, only the display's other X screens are covered.
#include "platform/backend/sdl/sdl_monitors.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include "platform/backend/sdl/sdl_buttons.h"
#include "platform/backend/sdl/sdl_randr.h"
#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {
namespace {

bool SameArea(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

void ScreenCovers::Cover(SDL_Window* window, const SDL_Rect& screenMonitor) {
  const std::optional<X11Handles> handles = X11HandlesOf(window);
  XWindowAttributes own;
  if (!handles || XGetWindowAttributes(handles->display, handles->window, &own) == 0) {
    Uncover();
    return;
  }
  Display* x = handles->display;
  const int ownScreen = XScreenNumberOfScreen(own.screen);
  if (display_ != x) {
    Uncover();
    display_ = x;
    cursor_ = MakeBlankCursor(x, RootWindow(x, ownScreen));
  }
  window_ = window;
  screenMonitor_ = screenMonitor;
  ownScreen_ = ownScreen;
  ReadWanted(wanted_);
  const auto isWanted = [&](const CoverWindow& cover) {
    return std::any_of(wanted_.begin(), wanted_.end(), [&](const Place& place) {
      return place.screen == cover.screen && SameArea(place.area, cover.area);
    });
  };
  // The covers of monitors that went are let go of only after whoever draws
  // in them has been told, so that nobody sees its window vanish first.
  std::vector<unsigned long> gone;
  for (auto it = covers_.begin(); it != covers_.end();) {
    if (isWanted(*it)) {
      ++it;
      continue;
    }
    gone.push_back(it->window);
    it = covers_.erase(it);
  }
  bool added = false;
  for (const Place& place : wanted_) {
    const bool covered = std::any_of(covers_.begin(), covers_.end(), [&](const CoverWindow& cover) {
      return place.screen == cover.screen && SameArea(place.area, cover.area);
    });
    if (covered) continue;
    covers_.push_back(CoverWindow{MakeCover(place), place.screen, place.area});
    added = true;
  }
  // The new covers exist on the server before anyone is told to draw in them.
  if (added) XSync(x, False);
  if (added || !gone.empty()) Tell();
  for (unsigned long window : gone) XDestroyWindow(x, window);
  if (!gone.empty()) XFlush(x);
}

void ScreenCovers::ReadWanted(std::vector<Place>& wanted) {
  auto* x = static_cast<Display*>(display_);
  wanted.clear();
  // The other monitors of the window's own screen: a window manager makes a
  // full-screen window cover one monitor only.
  ReadMonitors(x, RootWindow(x, ownScreen_), monitors_);
  for (const SDL_Rect& monitor : monitors_) {
    if (!SDL_HasIntersection(&monitor, &screenMonitor_)) wanted.push_back(Place{ownScreen_, monitor});
  }
  for (int screen = 0; screen < ScreenCount(x); ++screen) {
    if (screen == ownScreen_) continue;
    wanted.push_back(Place{screen, SDL_Rect{0, 0, DisplayWidth(x, screen), DisplayHeight(x, screen)}});
  }
}

void ScreenCovers::AppendGuarded(std::vector<X11LockGuard::OwnWindows::Cover>& covers) const {
  auto* x = static_cast<Display*>(display_);
  if (x == nullptr) return;
  for (const CoverWindow& cover : covers_) covers.push_back({cover.window, RootWindow(x, cover.screen), cover.area});
}

bool ScreenCovers::Remake(unsigned long window) {
  auto* x = static_cast<Display*>(display_);
  for (CoverWindow& cover : covers_) {
    if (x == nullptr || cover.window != window) continue;
    cover.window = MakeCover(Place{cover.screen, cover.area});
    // The new cover exists on the server before anyone is told to draw in it.
    XSync(x, False);
    Tell();
    return true;
  }
  return false;
}

void ScreenCovers::FollowMonitorChanges(std::uint64_t nowMs) {
  constexpr std::uint64_t kCheckEveryMs = 250;
  if (window_ == nullptr || nowMs < nextCheckMs_) return;
  nextCheckMs_ = nowMs + kCheckEveryMs;
  Cover(window_, screenMonitor_);
}

unsigned long ScreenCovers::MakeCover(const Place& place) {
  auto* x = static_cast<Display*>(display_);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(x, place.screen);
  attributes.cursor = cursor_;
  // Entering counts as a movement to where the pointer is, as SDL reports it
  // for the saver's own window: a cover mapped under the pointer tells the
  // saver where it rests, as its own window does.
  attributes.event_mask = PointerMotionMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask;
  const SDL_Rect& area = place.area;
  const Window cover =
      XCreateWindow(x, RootWindow(x, place.screen), area.x, area.y, static_cast<unsigned>(SDL_max(area.w, 1)),
                    static_cast<unsigned>(SDL_max(area.h, 1)), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWOverrideRedirect | CWBackPixel | CWCursor | CWEventMask, &attributes);
  XMapRaised(x, cover);
  return cover;
}

void ScreenCovers::Tell() {
  if (!listener_) return;
  std::vector<MonitorCover> list;
  list.reserve(covers_.size());
  for (const CoverWindow& cover : covers_) list.push_back(MonitorCover{cover.window, cover.area.w, cover.area.h});
  listener_(list);
}

void ScreenCovers::Uncover() {
  auto* x = static_cast<Display*>(display_);
  if (x == nullptr) return;
  // Whoever draws in the covers lets go of them first.
  if (!covers_.empty() && listener_) listener_({});
  for (const CoverWindow& cover : covers_) XDestroyWindow(x, cover.window);
  covers_.clear();
  if (cursor_ != 0) XFreeCursor(x, cursor_);
  cursor_ = 0;
  XFlush(x);
  display_ = nullptr;
  window_ = nullptr;
  pointer_.Left();
}

bool ScreenCovers::PointerAt(int screen, int x, int y, int width, int height, int scale, SDL_Point& at) {
  const SDL_Point point{x, y};
  for (const CoverWindow& cover : covers_) {
    if (cover.screen != screen || !SDL_PointInRect(&point, &cover.area)) continue;
    at = pointer_.OnCover(cover.window, cover.screen, cover.area, x, y, width, height, scale);
    return true;
  }
  return false;
}

int ScreenCovers::Translate(const SDL_SysWMEvent& raw, int width, int height, int scale, InputEvent out[2]) {
  if (covers_.empty() || raw.msg == nullptr || raw.msg->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x = raw.msg->msg.x11.event;
  if (x.type != MotionNotify && x.type != ButtonPress && x.type != ButtonRelease && x.type != EnterNotify) {
    return 0;
  }
  const CoverWindow* on = nullptr;
  for (const CoverWindow& cover : covers_) {
    if (x.xany.window == cover.window) on = &cover;
  }
  if (on == nullptr) return 0;
  // Coming back from a window inside the cover (a popup there that closed)
  // is no movement.
  if (x.type == EnterNotify && x.xcrossing.detail == NotifyInferior) return 0;
  const bool button = x.type == ButtonPress || x.type == ButtonRelease;
  const int rootX = x.type == MotionNotify ? x.xmotion.x_root : button ? x.xbutton.x_root : x.xcrossing.x_root;
  const int rootY = x.type == MotionNotify ? x.xmotion.y_root : button ? x.xbutton.y_root : x.xcrossing.y_root;
  const SDL_Point point = pointer_.OnCover(on->window, on->screen, on->area, rootX, rootY, width, height, scale);
  InputEvent at;
  at.x = point.x;
  at.y = point.y;
  if (!button) {
    out[0] = at;
    out[0].kind = InputEvent::Kind::MouseMove;
    return 1;
  }
  return PlatformEventsOfXButton(x.xbutton.button, x.type == ButtonPress, at, out);
}

}  // namespace platform::sdl
