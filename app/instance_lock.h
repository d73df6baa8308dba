// Tells a starting program whether another instance of it runs for the same
// user, in any mode: the old platform's previous-instance handle.  Every
// running instance holds a shared lock on a file in the profile directory;
// the kernel drops it when the process ends, crash included, so no stale
// file can make the saver refuse to start.
#pragma once

namespace gourdlight::app {

class InstanceLock {
 public:
  InstanceLock();  // takes this instance's lock and notes whether others hold theirs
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
