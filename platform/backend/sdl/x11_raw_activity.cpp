// The helper thread (x11_event_thread.h) reads the raw presses and pushes
// them to SDL's queue.  Matching a raw press with its ordinary twin runs on
// the main thread, so that no key or button counts twice.
#include "platform/backend/sdl/x11_raw_activity.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>

namespace platform::sdl {
namespace {

void Push(std::uint32_t type, int code, int button, Time time) {
  SDL_Event event{};
  event.type = type;
  event.user.code = code;
  event.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(button));
  event.user.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(time));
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
  if (!XQueryExtension(x, "XInputExtension", &opcode_, &event, &error) || XIQueryVersion(x, &major, &minor) != Success) {
    XCloseDisplay(x);
    return false;
  }
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawButtonPress);
  XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(x, DefaultRootWindow(x), &mask, 1);
  XSync(x, False);
  eventType_ = eventType;
  heldCount_ = 0;
  return events_.Start(x, [this](Display* connection, XEvent& event) { OnEvent(connection, event); });
}

void X11RawActivity::Stop() { events_.Stop(); }

void X11RawActivity::NoteRawPress(const SDL_UserEvent& press, std::uint64_t nowMs) {
  const auto time = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(press.data2));
  // Every device reports the press, the physical one and the master.
  for (std::size_t i = 0; i < heldCount_; ++i) {
    if (held_[i].time == time) return;
  }
  for (unsigned long seen : ordinary_) {
    if (seen == time && time != 0) return;
  }
  // Full, the oldest held press is simply overtaken: any one of them ends
  // the unprotected saver.
  if (heldCount_ == held_.size()) return;
  Press& held = held_[heldCount_++];
  held.code = press.code;
  held.button = static_cast<int>(reinterpret_cast<std::intptr_t>(press.data1));
  held.time = time;
  held.dueMs = nowMs + kHoldMs;
}

void X11RawActivity::NoteOrdinaryPress(const SDL_SysWMEvent& raw) {
  if (!events_.Running() || raw.msg == nullptr || raw.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = raw.msg->msg.x11.event;
  if (event.type != KeyPress && event.type != ButtonPress) return;
  const unsigned long time = event.type == KeyPress ? event.xkey.time : event.xbutton.time;
  ordinary_[nextOrdinary_] = time;
  nextOrdinary_ = (nextOrdinary_ + 1) % ordinary_.size();
  for (std::size_t i = 0; i < heldCount_;) {
    if (held_[i].time == time) {
      held_[i] = held_[--heldCount_];
    } else {
      ++i;
    }
  }
}

bool X11RawActivity::TakeDuePress(std::uint64_t nowMs, Press& press) {
  for (std::size_t i = 0; i < heldCount_; ++i) {
    if (held_[i].dueMs > nowMs) continue;
    press = held_[i];
    held_[i] = held_[--heldCount_];
    return true;
  }
  return false;
}

std::uint64_t X11RawActivity::NextDueMs() const {
  std::uint64_t next = UINT64_MAX;
  for (std::size_t i = 0; i < heldCount_; ++i) next = std::min(next, held_[i].dueMs);
  return next;
}

void X11RawActivity::OnEvent(Display* x, XEvent& event) {
  XGenericEventCookie& cookie = event.xcookie;
  if (cookie.type != GenericEvent || cookie.extension != opcode_ || !XGetEventData(x, &cookie)) return;
  const auto* press = static_cast<const XIRawEvent*>(cookie.data);
  if (cookie.evtype == XI_RawKeyPress) {
    Push(eventType_, kKeyPressed, 0, press->time);
  } else if (cookie.evtype == XI_RawButtonPress) {
    // Buttons 4 to 7 are the wheel.
    if (press->detail < 4 || press->detail > 7) Push(eventType_, kButtonPressed, press->detail, press->time);
  }
  XFreeEventData(x, &cookie);
}

}  // namespace platform::sdl
