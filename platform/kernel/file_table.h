// The table behind HFILE handles.  A handle stands either for a real file
// descriptor or for a read-only view of bytes in memory (a resource opened
// with AccessResource); _lread, _hread, _llseek and _lclose work on both.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform {

// A read-only file over `size` bytes at `data`, standing at its first byte.
// The bytes must outlive the handle.  HFILE_ERROR when the table is full.
HFILE OpenMemoryFile(const std::byte* data, std::size_t size);

// How many handles are open, for tests that look for leaks.
int OpenFileCount();

}  // namespace platform
