// Two lock files: "gourdlight.instances.lock" is held shared by every running
// instance; "gourdlight.start.lock" is held exclusively for the few
// instructions in which a starting instance asks for the instances lock
// exclusively (to learn whether it is alone) and then turns it into a shared
// one.  The turn is not atomic with flock, and the start lock keeps a second
// starter from slipping in between.  Without a profile directory the lock lives in
// $XDG_RUNTIME_DIR; with neither, every instance counts as the first.
#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/kernel/profile_directory.h"

namespace gourdlight::app {
namespace {

std::string LockDirectory() {
  std::string directory = platform::ProfileDirectory();
  if (!directory.empty()) return directory;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr ? runtime : "";
}

int OpenLockFile(const std::string& path) {
  return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// flock may be interrupted by a signal before it gets the lock.
int Flock(int file, int operation) {
  int result;
  do {
    result = flock(file, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

InstanceLock::InstanceLock() {
  const std::string directory = LockDirectory();
  if (directory.empty()) return;
  const int startFile = OpenLockFile(directory + "/gourdlight.start.lock");
  instancesFile_ = OpenLockFile(directory + "/gourdlight.instances.lock");
  if (startFile < 0 || instancesFile_ < 0) {
    if (startFile >= 0) close(startFile);
    if (instancesFile_ >= 0) close(instancesFile_);
    instancesFile_ = -1;
    return;
  }
  Flock(startFile, LOCK_EX);
  // Whether the exclusive lock was refused is read before the lock is
  // turned into the shared one every instance holds.
  if (Flock(instancesFile_, LOCK_EX | LOCK_NB) != 0) otherInstanceRuns_ = errno == EWOULDBLOCK;
  Flock(instancesFile_, LOCK_SH);
  close(startFile);
}

InstanceLock::~InstanceLock() {
  if (instancesFile_ >= 0) close(instancesFile_);
}

}  // namespace gourdlight::app
