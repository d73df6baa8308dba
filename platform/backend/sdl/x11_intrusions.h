// What another X client can do to the protected saver's windows from the
// inside: make windows of its own in them (a fake prompt drawn within the
// lock window, or a square of the desktop's picture) and give them a shape
// with holes, through which the desktop below shows.  The X protocol lets
// any client do both to any window.  This watcher undoes them at once: a
// child window that another client made is destroyed (the saver's own, a
// prompt inside another monitor's cover, stay), and a changed shape is set
// back to the whole window.
//
// It has a connection and a thread of its own: the events that report a
// child are reported for its parent, and SDL, seeing them on its own
// connection, would take a child's map, unmap or size for its window's.
#pragma once

#include <vector>

#include "platform/backend/sdl/x11_event_thread.h"

namespace platform::sdl {

class X11Intrusions {
 public:
  X11Intrusions() = default;
  ~X11Intrusions() { Stop(); }
  X11Intrusions(const X11Intrusions&) = delete;
  X11Intrusions& operator=(const X11Intrusions&) = delete;

  // Starts watching `windows` on display `name` (stopping a watch already
  // running); what was done to them before is undone first.  False when
  // the display cannot be opened.
  bool Start(const char* name, const std::vector<unsigned long>& windows);
  void Stop();
  // What is watched; empty when nothing is.
  const std::vector<unsigned long>& Windows() const { return windows_; }

 private:
  void OnEvent(_XDisplay* x, _XEvent& event);

  X11EventThread events_;  // on the watcher's own connection
  std::vector<unsigned long> windows_;
  unsigned long clientMask_ = 0;  // the bits of a window's id that name its client
  bool hasShape_ = false;
  int shapeEventBase_ = 0;
};

}  // namespace platform::sdl
