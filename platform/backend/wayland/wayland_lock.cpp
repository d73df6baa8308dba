// The session lock.  Asked for when the protected saver wants the keyboard
// and pointer to itself: the compositor either locks the session (and from
// then on shows only our lock surfaces and gives input only to them) or
// refuses.  A refusal, or a compositor with no session lock at all, ends the
// program with kExitCannotLock before anything was shown: a protected saver
// never pretends to protect.  The lock is let go of only through Unlock,
// which the saver's window going away calls, and that happens only after
// the right password; a program that dies or is signalled leaves the
// session locked, which is the compositor's promise.
#include <cstdio>

#include "platform/backend/wayland/wayland_backend.h"
#include "platform/backend/wayland/wayland_backend_impl.h"
#include "platform/backend/wayland/wayland_protocols.h"

namespace platform::wayland {
namespace {

// How long the compositor may take to answer the lock, as long as an X
// grab may take at start.
constexpr int kLockAnswerMs = 2000;

#if GOURDLIGHT_SESSION_LOCK
void OnLocked(void* data, ext_session_lock_v1*) { static_cast<WaylandBackend*>(data)->OnLocked(); }
void OnFinished(void* data, ext_session_lock_v1*) { static_cast<WaylandBackend*>(data)->OnLockFinished(); }

const ext_session_lock_v1_listener kLockListener = {
    .locked = OnLocked,
    .finished = OnFinished,
};
#endif

}  // namespace

void WaylandBackend::Refuse(const char* why) {
  std::fprintf(stderr, "gourdlight: %s; the protected saver does not start\n", why);
  mode_ = ShowMode::Refused;
  PushTerminate(kExitCannotLock);
}

bool WaylandBackend::BeginLock() {
#if GOURDLIGHT_SESSION_LOCK
  if (lockManager_ == nullptr) {
    Refuse("this Wayland compositor offers no session lock (ext-session-lock-v1)");
    return false;
  }
  lock_.lock = ext_session_lock_manager_v1_lock(lockManager_);
  ext_session_lock_v1_add_listener(lock_.lock, &kLockListener, this);
  mode_ = ShowMode::Lock;
  MakeSurfaces();
  const bool answered = DispatchUntil([&] { return lock_.locked || lock_.finished; }, kLockAnswerMs);
  if (lock_.locked && !lock_.finished) return true;
  // Never locked: the object may (and must) simply be destroyed.
  DestroySurfaces();
  ext_session_lock_v1_destroy(lock_.lock);
  lock_ = SessionLock{};
  wl_display_flush(display_);
  Refuse(answered ? "the Wayland compositor refused the session lock (is another locker running?)"
                  : "the Wayland compositor did not answer the session lock in time");
  return false;
#else
  Refuse("this build of the program has no Wayland session lock (ext-session-lock-v1)");
  return false;
#endif
}

// The request is waited for, so that the session is unlocked before the
// program goes on (or ends).
void WaylandBackend::Unlock() {
#if GOURDLIGHT_SESSION_LOCK
  if (lock_.lock == nullptr) return;
  if (lock_.locked) {
    ext_session_lock_v1_unlock_and_destroy(lock_.lock);
  } else {
    ext_session_lock_v1_destroy(lock_.lock);
  }
  lock_ = SessionLock{};
  wl_display_roundtrip(display_);
#endif
}

void WaylandBackend::OnLocked() { lock_.locked = true; }

// After the lock held, the compositor ending it means the session was
// unlocked some other way of its own: the saver then ends as if the right
// password had been typed.
void WaylandBackend::OnLockFinished() {
  lock_.finished = true;
  if (!lock_.locked) return;
  DestroySurfaces();
  Unlock();
  mode_ = ShowMode::Refused;
  PushTerminate(0);
}

}  // namespace platform::wayland
