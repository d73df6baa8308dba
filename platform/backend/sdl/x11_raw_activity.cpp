// The helper thread owns its connection alone (Xlib needs no locking for a
// connection one thread uses), and the main thread only opens and closes it
// around the thread's life.  A press seen here may also come to the saver
// the ordinary way; the unprotected saver ends on the first, so the second
// changes nothing.
#include "platform/backend/sdl/x11_raw_activity.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <unistd.h>

namespace platform::sdl {
namespace {

Display* Connection(void* display) { return static_cast<Display*>(display); }

void Push(std::uint32_t type, int code, int button) {
  SDL_Event event{};
  event.type = type;
  event.user.code = code;
  event.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(button));
  SDL_PushEvent(&event);
}

}  // namespace

bool X11RawActivity::Start(std::uint32_t eventType) {
  Stop();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return false;
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) return false;
  int event = 0, error = 0;
  // From 2.1 on, raw events come whatever grab is active.
  int major = 2, minor = 2;
  if (!XQueryExtension(x, "XInputExtension", &opcode_, &event, &error) || XIQueryVersion(x, &major, &minor) != Success ||
      pipe(stopPipe_) != 0) {
    XCloseDisplay(x);
    return false;
  }
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawButtonPress);
  XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(x, DefaultRootWindow(x), &mask, 1);
  XSync(x, False);
  display_ = x;
  eventType_ = eventType;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void X11RawActivity::Stop() {
  if (display_ == nullptr) return;
  const char stop = 1;
  [[maybe_unused]] const ssize_t written = write(stopPipe_[1], &stop, 1);
  thread_.join();
  close(stopPipe_[0]);
  close(stopPipe_[1]);
  stopPipe_[0] = stopPipe_[1] = -1;
  XCloseDisplay(Connection(display_));
  display_ = nullptr;
}

void X11RawActivity::Run() {
  Display* x = Connection(display_);
  pollfd waits[2] = {{ConnectionNumber(x), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
  for (;;) {
    while (XPending(x) > 0) {
      XEvent event;
      XNextEvent(x, &event);
      XGenericEventCookie& cookie = event.xcookie;
      if (cookie.type != GenericEvent || cookie.extension != opcode_ || !XGetEventData(x, &cookie)) continue;
      if (cookie.evtype == XI_RawKeyPress) {
        Push(eventType_, kKeyPressed, 0);
      } else if (cookie.evtype == XI_RawButtonPress) {
        const int button = static_cast<const XIRawEvent*>(cookie.data)->detail;
        // Buttons 4 to 7 are the wheel.
        if (button < 4 || button > 7) Push(eventType_, kButtonPressed, button);
      }
      XFreeEventData(x, &cookie);
    }
    if (poll(waits, 2, -1) < 0) continue;
    if ((waits[1].revents & POLLIN) != 0) return;
    // A connection that broke ends the watching; the main connection's own
    // loss ends the program.
    if ((waits[0].revents & (POLLERR | POLLHUP)) != 0) return;
  }
}

}  // namespace platform::sdl
