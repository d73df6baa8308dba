// A thread that reads the events of an X connection of its own and hands
// each to a handler, for the watchers that must see what SDL's connection
// would mishandle or never get (x11_raw_activity.h, x11_intrusions.h).  The
// thread owns the connection alone while it runs (Xlib needs no locking for
// a connection one thread uses); the main thread only hands it over and
// closes it when the thread has ended.
#pragma once

#include <functional>
#include <thread>

struct _XDisplay;
union _XEvent;

namespace platform::sdl {

class X11EventThread {
 public:
  using Handler = std::function<void(_XDisplay* x, _XEvent& event)>;

  X11EventThread() = default;
  ~X11EventThread() { Stop(); }
  X11EventThread(const X11EventThread&) = delete;
  X11EventThread& operator=(const X11EventThread&) = delete;

  // Takes over `x`, whose events are already selected, and calls `handle`
  // for each on the thread until Stop (or the connection breaks).  False,
  // with `x` closed, when no thread can be started.
  bool Start(_XDisplay* x, Handler handle);
  // Ends the thread and closes the connection; nothing when not running.
  void Stop();
  bool Running() const { return display_ != nullptr; }

 private:
  void Run();

  _XDisplay* display_ = nullptr;
  Handler handle_;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace platform::sdl
