// The watching runs on a thread of its own (x11_event_thread.h).  Which client made a window is in its id: the
// server gives each client a range of ids, the same bits of every id
// (everything outside the resource mask) naming the client, so a child
// whose id names another client than its watched parent's is foreign; the
// watched windows are all made by the saver's one connection.  A child is
// destroyed rather than unmapped:
// unmapped, its client could map it again at once.  Both undoings are
// idempotent, and the events they cause themselves (a DestroyNotify, a
// ShapeNotify of a window no longer shaped) are not ones they act on.
#include "platform/backend/sdl/x11_intrusions.h"

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/shape.h>
// Xlib's internal header defines these as macros.
#undef min
#undef max

namespace platform::sdl {
namespace {

constexpr int kShapeKinds[] = {ShapeBounding, ShapeClip, ShapeInput};

bool SameClient(unsigned long clientMask, Window one, Window other) {
  return (one & clientMask) == (other & clientMask);
}

void DestroyForeignChildren(Display* x, Window window, unsigned long clientMask) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(x, window, &root, &parent, &children, &count) == 0) return;
  for (unsigned int i = 0; i < count; ++i) {
    if (!SameClient(clientMask, children[i], window)) XDestroyWindow(x, children[i]);
  }
  if (children != nullptr) XFree(children);
}

}  // namespace

bool X11Intrusions::Start(const char* name, const std::vector<unsigned long>& windows) {
  Stop();
  Display* x = XOpenDisplay(name);
  if (x == nullptr) return false;
  // Xlib keeps the server's resource mask with the connection, as every
  // extension library reads it.
  clientMask_ = ~reinterpret_cast<const _XDisplay*>(x)->resource_mask;
  int errorBase = 0;
  hasShape_ = XShapeQueryExtension(x, &shapeEventBase_, &errorBase) != 0;
  windows_ = windows;
  for (unsigned long window : windows_) {
    XSelectInput(x, window, SubstructureNotifyMask);
    if (hasShape_) {
      XShapeSelectInput(x, window, ShapeNotifyMask);
      for (int kind : kShapeKinds) XShapeCombineMask(x, window, kind, 0, 0, None, ShapeSet);
    }
    DestroyForeignChildren(x, window, clientMask_);
  }
  XSync(x, False);
  if (events_.Start(x, [this](Display* connection, XEvent& event) { OnEvent(connection, event); })) return true;
  windows_.clear();
  return false;
}

void X11Intrusions::Stop() {
  events_.Stop();
  windows_.clear();
}

void X11Intrusions::OnEvent(Display* x, XEvent& event) {
  const auto foreign = [this](Window child, Window parent) {
    return std::find(windows_.begin(), windows_.end(), parent) != windows_.end() &&
           !SameClient(clientMask_, child, parent);
  };
  if (event.type == CreateNotify && foreign(event.xcreatewindow.window, event.xcreatewindow.parent)) {
    XDestroyWindow(x, event.xcreatewindow.window);
  } else if (event.type == ReparentNotify && foreign(event.xreparent.window, event.xreparent.parent)) {
    // A window of another client moved into ours.
    XDestroyWindow(x, event.xreparent.window);
  } else if (hasShape_ && event.type == shapeEventBase_ + ShapeNotify) {
    const auto& shape = reinterpret_cast<const XShapeEvent&>(event);
    const bool watched = std::find(windows_.begin(), windows_.end(), shape.window) != windows_.end();
    if (shape.shaped && watched) XShapeCombineMask(x, shape.window, shape.kind, 0, 0, None, ShapeSet);
  }
}

}  // namespace platform::sdl
