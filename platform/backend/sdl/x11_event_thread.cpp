// The thread sleeps in poll() on the connection and a pipe the main thread
// writes to stop it, and flushes after each batch of events, so that what a
// handler asked for reaches the server without waiting for the next event.
#include "platform/backend/sdl/x11_event_thread.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

namespace platform::sdl {

bool X11EventThread::Start(Display* x, Handler handle) {
  Stop();
  if (pipe(stopPipe_) != 0) {
    stopPipe_[0] = stopPipe_[1] = -1;
    XCloseDisplay(x);
    return false;
  }
  display_ = x;
  handle_ = std::move(handle);
  thread_ = std::thread([this] { Run(); });
  return true;
}

void X11EventThread::Stop() {
  if (display_ == nullptr) return;
  const char stop = 1;
  [[maybe_unused]] const ssize_t written = write(stopPipe_[1], &stop, 1);
  thread_.join();
  close(stopPipe_[0]);
  close(stopPipe_[1]);
  stopPipe_[0] = stopPipe_[1] = -1;
  XCloseDisplay(display_);
  display_ = nullptr;
  handle_ = nullptr;
}

void X11EventThread::Run() {
  Display* x = display_;
  pollfd waits[2] = {{ConnectionNumber(x), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
  for (;;) {
    while (XPending(x) > 0) {
      XEvent event;
      XNextEvent(x, &event);
      handle_(x, event);
    }
    XFlush(x);
    if (poll(waits, 2, -1) < 0) continue;
    if ((waits[1].revents & POLLIN) != 0) return;
    // A connection that broke ends the watching; the main connection's own
    // loss ends the program.
    if ((waits[0].revents & (POLLERR | POLLHUP)) != 0) return;
  }
}

}  // namespace platform::sdl
