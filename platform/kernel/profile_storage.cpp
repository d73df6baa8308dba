// The file side of the profile functions: a capped whole-file read, and the
// locked read-modify-write that replaces the file atomically.  A file this
// creates is readable only by its owner (it holds the encoded password); a
// file that exists keeps its mode.  A profile file that is a symbolic link
// is replaced at the place the link points to, so the link survives, as
// long as every place involved is the user's alone (profile_safety.h).  The
// lock is never a link, and is waited for a few seconds at most: a lock that
// another program keeps fails the write instead of hanging it.
#include "platform/kernel/profile_storage.h"

#include <time.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/profile_safety.h"

namespace platform::profile {
namespace {

WriteFault writeFault = WriteFault::kNone;

constexpr long kLockWaitMs = 5000;
constexpr long kLockRetryMs = 20;

// Takes the lock, waiting up to kLockWaitMs for another writer to finish.
// False with errno EWOULDBLOCK when it stayed taken.
bool LockWithin(int fd) {
  for (long waited = 0;; waited += kLockRetryMs) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || waited >= kLockWaitMs) return false;
    const timespec step{0, kLockRetryMs * 1000 * 1000};
    nanosleep(&step, nullptr);
  }
}

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports whether the close succeeded (a delayed write
  // error can show up only here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  std::size_t limit = bytes.size();
  if (writeFault == WriteFault::kShortWrite) limit = bytes.size() / 2;
  while (done < limit) {
    const ssize_t written = write(fd, bytes.data() + done, limit - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  if (writeFault == WriteFault::kShortWrite) {
    errno = ENOSPC;
    return false;
  }
  return true;
}

void SyncDirectory(const std::string& directory) {
  FileDescriptor fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) fsync(fd.get());
}

// The path whose file is to be replaced: the target of a symbolic link, or
// the path itself.  Empty when the path is a link that leads nowhere.
std::string ReplacementTarget(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return {};
  return resolved;
}

ProfileWriteFailure FailureOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return ProfileWriteFailure::kNotAllowed;
    case ENOSPC:
    case EDQUOT: return ProfileWriteFailure::kDiskFull;
    case EFBIG: return ProfileWriteFailure::kTooLarge;
    default: return ProfileWriteFailure::kOther;
  }
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary files of writes that were killed before their rename: the
// names mkostemp makes for `path`, regular files of this user.
void RemoveOrphanedTemporaries(const std::string& path) {
  const std::string prefix = BaseNameOf(path) + ".new-";
  const std::size_t length = prefix.size() + 6;  // the six characters mkostemp fills in
  DIR* directory = opendir(DirectoryOf(path).c_str());
  if (directory == nullptr) return;
  const int directoryFd = dirfd(directory);
  while (const dirent* entry = readdir(directory)) {
    if (std::strlen(entry->d_name) != length || std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) {
      continue;
    }
    struct stat info;
    if (fstatat(directoryFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != geteuid()) continue;
    unlinkat(directoryFd, entry->d_name, 0);
  }
  closedir(directory);
}

// Writes `bytes` to a new file beside `path` and renames it over `path`.
bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode, ProfileWriteFailure& failure) {
  const std::string directory = DirectoryOf(path);
  // mkostemp fills in the X's, so this becomes the temporary file's name.
  std::string temporary = path + ".new-XXXXXX";
  FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.valid()) {
    failure = FailureOf(errno);
    return false;
  }
  bool written = fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes) && fsync(fd.get()) == 0;
  int error = written ? 0 : errno;
  const bool closed = fd.Close();
  if (written && !closed) error = errno;
  written = written && closed;
  if (written && writeFault == WriteFault::kBeforeRename) error = EIO;
  if (written && error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    failure = FailureOf(error);
    return false;
  }
  SyncDirectory(directory);
  return true;
}

}  // namespace

void SetWriteFaultForTesting(WriteFault fault) { writeFault = fault; }

ReadStatus ReadProfileFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  // O_NONBLOCK keeps a FIFO named like a profile file from hanging the open.
  FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::kMissing : ReadStatus::kUnusable;
  struct stat info;
  if (fstat(fd.get(), &info) != 0) return ReadStatus::kUnusable;
  if (!S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return ReadStatus::kUnusable;
  }
  if (static_cast<std::size_t>(info.st_size) > kMaxProfileBytes) {
    errno = EFBIG;
    return ReadStatus::kUnusable;
  }
  // Read until the end of the file rather than trusting the size fstat gave,
  // so that a file that grew since is still recognised as too large.
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = read(fd.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return ReadStatus::kUnusable;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (bytes.size() > kMaxProfileBytes) {
      bytes.clear();
      errno = EFBIG;
      return ReadStatus::kUnusable;
    }
  }
  return ReadStatus::kRead;
}

bool UpdateProfileFile(const std::string& path, const std::function<bool(std::string& bytes)>& edit,
                       ProfileWriteFailure* failure, bool ownerOnly) {
  ProfileWriteFailure ignored = ProfileWriteFailure::kNone;
  ProfileWriteFailure& why = failure != nullptr ? *failure : ignored;
  why = ProfileWriteFailure::kNone;
  const auto fail = [&why](ProfileWriteFailure reason) {
    why = reason;
    return false;
  };
  if (!IsTrustedProfilePath(path)) return fail(ProfileWriteFailure::kNotSafe);
  const std::string target = ReplacementTarget(path);
  if (target.empty()) return fail(ProfileWriteFailure::kOther);
  const std::string lockPath = target + ".lock";
  FileDescriptor lock(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600));
  if (!lock.valid() && errno == ELOOP) {
    RefuseProfilePlace(lockPath, "it is a symbolic link");
    return fail(ProfileWriteFailure::kNotSafe);
  }
  if (!lock.valid()) return fail(FailureOf(errno));
  struct stat lockInfo;
  if (fstat(lock.get(), &lockInfo) != 0) return fail(ProfileWriteFailure::kNotSafe);
  if (!S_ISREG(lockInfo.st_mode)) {
    RefuseProfilePlace(lockPath, "it is not a regular file");
    return fail(ProfileWriteFailure::kNotSafe);
  }
  if (lockInfo.st_uid != geteuid()) {
    RefuseProfilePlace(lockPath, "it belongs to another user");
    return fail(ProfileWriteFailure::kNotSafe);
  }
  if (!LockWithin(lock.get())) {
    return fail(errno == EWOULDBLOCK ? ProfileWriteFailure::kLocked : FailureOf(errno));
  }
  // The lock is released when the descriptor closes, after the rename.
  RemoveOrphanedTemporaries(target);
  std::string bytes;
  mode_t mode = 0600;
  switch (ReadProfileFile(target, bytes)) {
    case ReadStatus::kRead: {
      struct stat info;
      if (stat(target.c_str(), &info) != 0) return fail(FailureOf(errno));
      mode = info.st_mode & 07777;
      break;
    }
    case ReadStatus::kMissing:
      break;
    case ReadStatus::kUnusable:
      return fail(FailureOf(errno));
  }
  const bool widerThanOwner = (mode & 077) != 0;
  if (ownerOnly) mode &= 07700;
  // A private value written with nothing else changed still narrows a file
  // that others may read.
  if (!edit(bytes) && !(ownerOnly && widerThanOwner)) return true;
  if (bytes.size() > kMaxProfileBytes) return fail(ProfileWriteFailure::kTooLarge);
  return ReplaceFile(target, bytes, mode, why);
}

}  // namespace platform::profile
