// The backend's services: the screen, the saver's one native window, the
// wait for events and the clock.  The saver's window is the surface on the
// screen's output; whether it locks or only covers is known from the grab:
// a protected saver asks for the keyboard and pointer right after its
// window is made, before its first frame, and that request locks.
#include <poll.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdio>

#include "platform/backend/wayland/wayland_backend.h"
#include "platform/backend/wayland/wayland_backend_impl.h"

namespace platform {

std::unique_ptr<Backend> CreateWaylandBackend(std::string* error, OutputNightsChanged nightsChanged) {
  auto backend = std::make_unique<wayland::WaylandBackend>(std::move(nightsChanged));
  if (!backend->Connect(error)) return nullptr;
  return backend;
}

bool WaylandSessionLockBuilt() { return GOURDLIGHT_SESSION_LOCK != 0; }

namespace wayland {
namespace {

// The one native window this backend makes.
constexpr NativeWindowId kSaverWindow = 1;

}  // namespace

int WaylandBackend::ScreenWidth() { return screenWidth_; }
int WaylandBackend::ScreenHeight() { return screenHeight_; }

// Only the saver's full-screen window has a place here; a desktop window or
// a popup of its own is refused (0), and the platform draws popups inside
// the saver's window.
NativeWindowId WaylandBackend::CreateNativeWindow(const NativeWindowDesc& desc) {
  if (!desc.fullscreenTopmost || desc.owner != 0 || saverWindow_ != 0) return 0;
  saverWindow_ = kSaverWindow;
  return saverWindow_;
}

void WaylandBackend::MoveNativeWindow(NativeWindowId, const ScreenRect&) {}
void WaylandBackend::SetNativeWindowTitle(NativeWindowId, const std::string&) {}

// The saver's window goes when the saver ends the ordinary way, after the
// right password when protected: only then is the session unlocked.  After
// a signal it stays locked.
void WaylandBackend::DestroyNativeWindow(NativeWindowId window) {
  if (window == 0 || window != saverWindow_) return;
  saverWindow_ = 0;
  if (lock_.lock != nullptr && endedFromOutside_) return;
  DestroySurfaces();
  Unlock();
  wl_display_flush(display_);
  if (mode_ != ShowMode::Refused) mode_ = ShowMode::Undecided;
}

void WaylandBackend::SetInputGrab(NativeWindowId window, bool grabbed) {
  if (!grabbed || window != saverWindow_ || window == 0) return;
  if (mode_ == ShowMode::Lock || mode_ == ShowMode::Refused) return;
  // A cover already up is replaced by the lock: lock first, so that the
  // desktop never shows in between.
  if (mode_ == ShowMode::Cover) {
    DestroySurfaces();
    mode_ = ShowMode::Undecided;
  }
  BeginLock();
}

// The desktop asking a cover window to close is asking the saver to end,
// which goes the saver's usual way.
void WaylandBackend::OnCloseRequest() {
  InputEvent close;
  close.kind = InputEvent::Kind::CloseRequest;
  close.window = saverWindow_;
  Push(close);
}

void WaylandBackend::Push(const InputEvent& event) { pending_.push_back(event); }

void WaylandBackend::PushTerminate(int exitCode) {
  if (terminationPushed_) return;
  terminationPushed_ = true;
  terminationCode_ = exitCode;
  InputEvent terminate;
  terminate.kind = InputEvent::Kind::Terminate;
  terminate.window = saverWindow_;
  terminate.exitCode = exitCode;
  Push(terminate);
}

// A position on another output's surface is spread over the platform's
// screen, so that a movement there is a movement the saver sees.
void WaylandBackend::ToScreen(const OutputSurface* surface, double x, double y, int& screenX, int& screenY) const {
  if (surface == nullptr || surface->isScreen || surface->width <= 0 || surface->height <= 0) {
    screenX = static_cast<int>(x);
    screenY = static_cast<int>(y);
    return;
  }
  screenX = static_cast<int>(x * screenWidth_ / surface->width);
  screenY = static_cast<int>(y * screenHeight_ / surface->height);
}

// Reads and dispatches what the compositor sent, waiting up to `timeoutMs`
// (-1: forever) for it, for a signal or for a helper's night.  False once
// the connection is lost.
bool WaylandBackend::Dispatch(int timeoutMs) {
  if (connectionLost_) return false;
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) break;
  }
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display_);
    connectionLost_ = true;
    return false;
  }
  std::vector<pollfd>& fds = pollFds_;
  fds.assign({{wl_display_get_fd(display_), POLLIN, 0}, {wakeRead_, POLLIN, 0}});
  AddNightFds(fds);
  const int ready = poll(fds.data(), fds.size(), timeoutMs);
  if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
    if (wl_display_read_events(display_) < 0) connectionLost_ = true;
  } else {
    wl_display_cancel_read(display_);
  }
  if (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP)) != 0) connectionLost_ = true;
  if (wl_display_dispatch_pending(display_) < 0) connectionLost_ = true;
  ReadNights();
  if (wakeRead_ >= 0 && (fds[1].revents & POLLIN) != 0) {
    char bytes[16];
    while (read(wakeRead_, bytes, sizeof bytes) > 0) {
    }
  }
  if (const int signo = CaughtTerminationSignal(); signo != 0 && !endedFromOutside_) {
    endedFromOutside_ = true;
    PushTerminate(ExitCodeOfSignal(signo));
  }
  return !connectionLost_;
}

bool WaylandBackend::DispatchUntil(const std::function<bool()>& condition, int timeoutMs) {
  const std::uint64_t deadline = NowMs() + static_cast<std::uint64_t>(timeoutMs);
  while (!condition()) {
    const std::uint64_t now = NowMs();
    if (now >= deadline) return false;
    if (!Dispatch(static_cast<int>(deadline - now))) return false;
  }
  return true;
}

bool WaylandBackend::WaitEvent(InputEvent& event, std::uint64_t deadlineMs) {
  for (;;) {
    if (pendingFirst_ < pending_.size()) {
      event = pending_[pendingFirst_++];
      if (pendingFirst_ == pending_.size()) {
        pending_.clear();
        pendingFirst_ = 0;
      }
      return true;
    }
    const std::uint64_t now = NowMs();
    if (connectionLost_ && !endedFromOutside_) {
      endedFromOutside_ = true;
      std::fputs("gourdlight: the Wayland compositor went away\n", stderr);
      PushTerminate(kExitDisplayLost);
      continue;
    }
    if (now >= deadlineMs) return false;
    const std::uint64_t wait = deadlineMs - now;
    if (connectionLost_) {
      // Nothing more can come; the loop only waits for its deadline.
      poll(nullptr, 0, wait > 60000 ? 60000 : static_cast<int>(wait));
      continue;
    }
    Dispatch(wait > 60000 ? 60000 : static_cast<int>(wait));
  }
}

std::uint64_t WaylandBackend::NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

void WaylandBackend::CursorPos(int& x, int& y) {
  x = pointerX_;
  y = pointerY_;
}

// Wayland lets no client move the pointer.
void WaylandBackend::WarpCursor(int, int) {}

void WaylandBackend::ShowCursor(bool visible) {
  cursorVisible_ = visible;
  if (!visible && seat_ != nullptr && seat_->pointer != nullptr && seat_->pointer->over != nullptr) {
    wl_pointer_set_cursor(seat_->pointer->pointer, seat_->pointer->enterSerial, nullptr, 0, 0);
  }
}

}  // namespace wayland
}  // namespace platform
