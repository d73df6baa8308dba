// Tells a starting program whether another instance of it runs for the same
// user on the same display, in any mode: the old platform's previous-instance
// handle.  Every running instance holds a shared lock on a file named after
// its display in the user's own runtime directory; the kernel drops it when
// the process ends, crash included, so no stale file can make the saver
// refuse to start.  The profile directory plays no part: two profiles on one
// screen are still one screen, and a saver on another display is no rival.
#pragma once

#include <string>

namespace gourdlight::app {

// The display this process shows on, as the lock's name knows it: an X
// display as "host:number" (the screen number dropped, "unix" counted as the
// local host), a Wayland one as "wayland:name", from $DISPLAY or else
// $WAYLAND_DISPLAY; "" when neither names one.
std::string DisplayKey(const char* x11Display, const char* waylandDisplay);
std::string DisplayKeyFromEnvironment();

// Where the locks live: $XDG_RUNTIME_DIR when it is a directory of this user
// that nobody else may enter, else `fallbackBase`/gourdlight-UID, made so
// (0700) when missing and refused when it is not; "" when neither will do.
std::string InstanceLockDirectory(const char* runtimeDirectory, const std::string& fallbackBase = "/tmp");

class InstanceLock {
 public:
  // Takes this instance's lock for `displayKey` in `directory` and notes
  // whether others hold theirs.  With an empty key or directory the
  // instance is alone: a headless screen is nobody else's.
  InstanceLock(const std::string& displayKey, const std::string& directory);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another instance held its lock when this one started.
  bool OtherInstanceRuns() const { return otherInstanceRuns_; }

 private:
  int instancesFile_ = -1;
  bool otherInstanceRuns_ = false;
};

}  // namespace gourdlight::app
