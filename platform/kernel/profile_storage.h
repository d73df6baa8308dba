// Reading a profile file whole, and replacing it whole under a lock, so that
// a crash or a full disk never leaves a half-written control.ini and two
// programs changing different keys at the same time lose neither change.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/kernel/kernel.h"

namespace platform::profile {

// A profile file larger than this is not a profile file: reads give the
// defaults and writes leave it alone.
inline constexpr std::size_t kMaxProfileBytes = 1 << 20;

enum class ReadStatus {
  kRead,      // `bytes` holds the whole file
  kMissing,   // there is no such file
  kUnusable,  // a directory, unreadable, too large, or not a regular file
};

ReadStatus ReadProfileFile(const std::string& path, std::string& bytes);

// Takes the file's lock, reads it (a missing file reads as empty), lets
// `edit` change the bytes, and when `edit` returns true writes them to a new
// file in the same directory, syncs it and renames it over the old one.  The
// lock is the file "<path>.lock" beside it, because the rename gives the
// profile file a new inode each time.  False when the file is unusable or
// any step fails; the old file is then exactly as it was and no temporary
// file is left behind.  An edit that changes nothing writes nothing.  On
// failure `failure`, when given, says why.  With `ownerOnly` the file
// written keeps only its owner's permissions, whatever it had before.
//
// While it holds the lock it also removes the temporary files
// ("<path>.new-XXXXXX") that writes killed midway left behind: no write
// that is still running can have one then.
bool UpdateProfileFile(const std::string& path, const std::function<bool(std::string& bytes)>& edit,
                       ProfileWriteFailure* failure = nullptr, bool ownerOnly = false);

// For tests: makes the next writes fail at a chosen step, as a crash or a
// full disk would.
enum class WriteFault {
  kNone,
  kShortWrite,    // the disk fills up halfway through writing the new file
  kBeforeRename,  // the new file is complete and synced, and the rename never happens
};
void SetWriteFaultForTesting(WriteFault fault);

}  // namespace platform::profile
