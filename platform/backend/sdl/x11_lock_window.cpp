// Everything here is undone by another client at most one request later:
// the guard reacts to the structure events of the lock window and of the
// root window's children, and every reaction is idempotent, so two events
// about the same change do no harm.  Its own restacking makes events too;
// those find our windows already on top and do nothing, so the guard never
// feeds itself.
#include "platform/backend/sdl/x11_lock_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {
namespace {

Display* Connection(void* display) { return static_cast<Display*>(display); }

void SetOverrideRedirect(Display* x, Window window) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  XChangeWindowAttributes(x, window, CWOverrideRedirect, &attributes);
}

}  // namespace

bool MakeUnmanaged(SDL_Window* window) {
  const std::optional<X11Handles> x = X11HandlesOf(window);
  if (!x) return false;
  SetOverrideRedirect(x->display, x->window);
  return true;
}

void X11LockGuard::Start(SDL_Window* window, const SDL_Rect& bounds, OwnWindows own) {
  const std::optional<X11Handles> handles = X11HandlesOf(window);
  XWindowAttributes attributes;
  if (!handles || XGetWindowAttributes(handles->display, handles->window, &attributes) == 0) return;
  Display* x = handles->display;
  if (display_ == nullptr) {
    root_ = attributes.root;
    // Every child of every root mapped, moved, restacked or destroyed, and
    // the roots' own size (a RandR screen change) come to this connection.
    roots_.clear();
    for (int screen = 0; screen < ScreenCount(x); ++screen) {
      XWindowAttributes rootAttributes;
      const Window root = RootWindow(x, screen);
      const long mask = XGetWindowAttributes(x, root, &rootAttributes) != 0 ? rootAttributes.your_event_mask : 0;
      roots_.push_back(WatchedRoot{root, mask});
      XSelectInput(x, root, mask | SubstructureNotifyMask | StructureNotifyMask);
    }
    rootWidth_ = WidthOfScreen(attributes.screen);
    rootHeight_ = HeightOfScreen(attributes.screen);
    display_ = x;
    MakeBackstop();
  }
  window_ = handles->window;
  bounds_ = bounds;
  own_ = std::move(own);
  XSelectInput(x, window_, attributes.your_event_mask | StructureNotifyMask);
  PutBack();
  XSetInputFocus(x, window_, RevertToParent, CurrentTime);
  XFlush(x);
  WatchForIntrusions();
}

void X11LockGuard::WatchForIntrusions() {
  watched_.assign({window_, backstop_});
  covers_.clear();
  if (own_.covers) own_.covers(covers_);
  for (const OwnWindows::Cover& cover : covers_) watched_.push_back(cover.window);
  if (watched_ != intrusions_.Windows()) intrusions_.Start(DisplayString(Connection(display_)), watched_);
}

void X11LockGuard::MakeBackstop() {
  Display* x = Connection(display_);
  // A cursor of one transparent pixel, as over the lock window itself.
  const char nothing[1] = {0};
  const Pixmap blank = XCreateBitmapFromData(x, root_, nothing, 1, 1);
  XColor black{};
  cursor_ = XCreatePixmapCursor(x, blank, blank, &black, &black, 0, 0);
  XFreePixmap(x, blank);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(x, DefaultScreen(x));
  attributes.cursor = cursor_;
  // Its pointer input is the saver's, as over any monitor.
  attributes.event_mask = StructureNotifyMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask;
  backstop_ = XCreateWindow(x, root_, 0, 0, static_cast<unsigned>(rootWidth_), static_cast<unsigned>(rootHeight_), 0,
                            CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWBackPixel | CWCursor | CWEventMask, &attributes);
}

void X11LockGuard::Stop() {
  Display* x = Connection(display_);
  if (x == nullptr) return;
  intrusions_.Stop();
  for (const WatchedRoot& root : roots_) XSelectInput(x, root.root, root.eventMask);
  roots_.clear();
  if (backstop_ != 0) XDestroyWindow(x, backstop_);
  if (cursor_ != 0) XFreeCursor(x, cursor_);
  XFlush(x);
  backstop_ = 0;
  cursor_ = 0;
  window_ = 0;
  display_ = nullptr;
}

void X11LockGuard::PutBack() {
  Display* x = Connection(display_);
  // Another client may have cleared override-redirect: mapped again without
  // it, the window would go to a window manager.
  SetOverrideRedirect(x, backstop_);
  SetOverrideRedirect(x, window_);
  XMoveResizeWindow(x, backstop_, 0, 0, static_cast<unsigned>(rootWidth_), static_cast<unsigned>(rootHeight_));
  XMoveResizeWindow(x, window_, bounds_.x, bounds_.y, static_cast<unsigned>(bounds_.w), static_cast<unsigned>(bounds_.h));
  XMapWindow(x, backstop_);
  XMapWindow(x, window_);
  covers_.clear();
  if (own_.covers) own_.covers(covers_);
  for (const OwnWindows::Cover& cover : covers_) {
    SetOverrideRedirect(x, cover.window);
    XMoveResizeWindow(x, cover.window, cover.area.x, cover.area.y, static_cast<unsigned>(SDL_max(cover.area.w, 1)),
                      static_cast<unsigned>(SDL_max(cover.area.h, 1)));
    XMapWindow(x, cover.window);
  }
  RaiseAll();
  XFlush(x);
}

void X11LockGuard::RaiseAll() {
  Display* x = Connection(display_);
  above_.clear();
  if (own_.above) own_.above(above_);
  XRaiseWindow(x, backstop_);
  XRaiseWindow(x, window_);
  for (unsigned long window : above_) XRaiseWindow(x, window);
}

bool X11LockGuard::IsOurs(unsigned long xwindow) const {
  return xwindow == window_ || xwindow == backstop_ || (own_.isOwn && own_.isOwn(xwindow));
}

bool X11LockGuard::ForeignWindowAbove(unsigned long root, unsigned long lowest) const {
  Display* x = Connection(display_);
  ::Window rootReturn = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(x, root, &rootReturn, &parent, &children, &count) == 0) return false;
  // Bottom to top: everything above the lowest must be ours.
  bool foreign = false;
  bool aboveLowest = false;
  for (unsigned int i = 0; i < count; ++i) {
    if (children[i] == lowest) {
      aboveLowest = true;
    } else if (aboveLowest && !IsOurs(children[i])) {
      foreign = true;
    }
  }
  if (children != nullptr) XFree(children);
  return foreign || !aboveLowest;
}

bool X11LockGuard::ForeignWindowOnTop() {
  if (ForeignWindowAbove(root_, backstop_)) return true;
  // On another screen the covers are all there is of the saver; one that is
  // gone is made again by the backend, and checked once it is back.
  covers_.clear();
  if (own_.covers) own_.covers(covers_);
  for (const OwnWindows::Cover& cover : covers_) {
    if (cover.root != root_ && ForeignWindowAbove(cover.root, cover.window)) return true;
  }
  return false;
}

void X11LockGuard::Handle(const SDL_SysWMEvent& raw) {
  if (display_ == nullptr || raw.msg == nullptr || raw.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = raw.msg->msg.x11.event;
  Display* x = Connection(display_);
  switch (event.type) {
    case UnmapNotify:
      if (IsGuarded(event.xunmap.window)) PutBack();
      break;
    case ReparentNotify:
      if (IsGuarded(event.xreparent.window)) {
        const OwnWindows::Cover* cover = CoverOf(event.xreparent.window);
        const unsigned long root = cover != nullptr ? cover->root : root_;
        if (event.xreparent.parent == root) break;
        XReparentWindow(x, event.xreparent.window, root, 0, 0);
        PutBack();
      }
      break;
    case ConfigureNotify: {
      const XConfigureEvent& change = event.xconfigure;
      if (change.window == root_) {
        OnRootResized(change.width, change.height);
      } else if (change.window == window_ && (change.x != bounds_.x || change.y != bounds_.y ||
                                              change.width != bounds_.w || change.height != bounds_.h)) {
        PutBack();
      } else if (change.window == backstop_ &&
                 (change.x != 0 || change.y != 0 || change.width != rootWidth_ || change.height != rootHeight_)) {
        PutBack();
      } else if (const OwnWindows::Cover* cover = CoverOf(change.window);
                 cover != nullptr && (change.x != cover->area.x || change.y != cover->area.y ||
                                      change.width != SDL_max(cover->area.w, 1) ||
                                      change.height != SDL_max(cover->area.h, 1))) {
        PutBack();
      } else if (ForeignWindowOnTop()) {
        RaiseAll();
      }
      break;
    }
    case MapNotify:
      // A cover made (or made again) for a monitor is watched from now on.
      WatchForIntrusions();
      if (ForeignWindowOnTop()) RaiseAll();
      break;
    case CirculateNotify:
      if (ForeignWindowOnTop()) RaiseAll();
      break;
    case KeyPress:
    case KeyRelease:
      // The focus is elsewhere; the key came through the grab.
      if (event.xkey.window != window_) XSetInputFocus(x, window_, RevertToParent, CurrentTime);
      break;
    default:
      return;
  }
  XFlush(x);
}

bool X11LockGuard::PointerOnBackstop(const SDL_SysWMEvent& raw, int& rootX, int& rootY) const {
  if (display_ == nullptr || raw.msg == nullptr || raw.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = raw.msg->msg.x11.event;
  if (event.type == MotionNotify && event.xmotion.window == backstop_) {
    rootX = event.xmotion.x_root;
    rootY = event.xmotion.y_root;
    return true;
  }
  if ((event.type == ButtonPress || event.type == ButtonRelease) && event.xbutton.window == backstop_) {
    rootX = event.xbutton.x_root;
    rootY = event.xbutton.y_root;
    return true;
  }
  return false;
}

bool X11LockGuard::IsGuarded(unsigned long xwindow) {
  return xwindow == window_ || xwindow == backstop_ || CoverOf(xwindow) != nullptr;
}

const X11LockGuard::OwnWindows::Cover* X11LockGuard::CoverOf(unsigned long xwindow) {
  covers_.clear();
  if (own_.covers) own_.covers(covers_);
  for (const OwnWindows::Cover& cover : covers_) {
    if (cover.window == xwindow) return &cover;
  }
  return nullptr;
}

void X11LockGuard::OnRootResized(int width, int height) {
  if (width == rootWidth_ && height == rootHeight_) return;
  rootWidth_ = width;
  rootHeight_ = height;
  PutBack();
}

}  // namespace platform::sdl
