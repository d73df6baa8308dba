// Files through 16-bit HFILE handles, as the old KERNEL gave them: OpenFile
// with its search for a bare name, _lread, _hread, _llseek and _lclose.
// Failures come back as the old values (HFILE_ERROR, -1), never as
// exceptions.  Only regular files are opened, so that a directory of a
// sprite's name is not mistaken for a bitmap.  StoredBytesLeft tells a
// sparse file's holes, which read as zeros nobody wrote, from its data.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/file_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_directory.h"

namespace {

// Handles 0-4 were the old standard devices; ours start above them.
constexpr int kFirstHandle = 5;
constexpr int kMaxOpenFiles = 255;
constexpr HFILE kExistsAnswer = 1;

struct OpenFileEntry {
  bool inUse = false;
  int descriptor = -1;               // -1 for a memory file
  const std::byte* memory = nullptr;  // the bytes of a memory file
  std::size_t memorySize = 0;
  std::size_t memoryPosition = 0;
};

std::vector<OpenFileEntry>& Table() {
  static std::vector<OpenFileEntry> table(kMaxOpenFiles);
  return table;
}

OpenFileEntry* Lookup(HFILE file) {
  const int slot = file - kFirstHandle;
  if (slot < 0 || slot >= kMaxOpenFiles) return nullptr;
  OpenFileEntry& entry = Table()[slot];
  return entry.inUse ? &entry : nullptr;
}

HFILE Insert(const OpenFileEntry& entry) {
  std::vector<OpenFileEntry>& table = Table();
  for (int slot = 0; slot < kMaxOpenFiles; ++slot) {
    if (table[slot].inUse) continue;
    table[slot] = entry;
    table[slot].inUse = true;
    return static_cast<HFILE>(slot + kFirstHandle);
  }
  return HFILE_ERROR;
}

std::string ProgramDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  path[length] = '\0';
  char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return "";
  *slash = '\0';
  return path[0] == '\0' ? "/" : path;
}

// Opens `path` only if it is a regular file.  The check is made on the open
// descriptor (opened without blocking, so that a pipe of that name cannot
// hang the caller), not on the name, so nothing can be swapped in between.
int OpenRegularFile(const std::string& path, int flags, int& error) {
  const int descriptor = open(path.c_str(), flags | O_NONBLOCK);
  if (descriptor < 0) {
    error = errno;
    return -1;
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    error = ENOENT;
    return -1;
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

// Where a name is looked for: as given when it holds a '/', else the current
// directory, the profile directory, then the program's directory.
std::vector<std::string> Candidates(const std::string& name) {
  if (name.find('/') != std::string::npos) return {name};
  std::vector<std::string> paths = {name};
  const std::string profile = platform::ProfileDirectory();
  if (!profile.empty()) paths.push_back(profile + "/" + name);
  const std::string program = ProgramDirectory();
  if (!program.empty()) paths.push_back(program + "/" + name);
  return paths;
}

void Report(OFSTRUCT* info, const std::string& path, WORD error) {
  if (info == nullptr) return;
  info->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT));
  info->fFixedDisk = 1;
  info->nErrCode = error;
  std::memset(info->szPathName, 0, sizeof info->szPathName);
  std::strncpy(info->szPathName, path.c_str(), sizeof info->szPathName - 1);
}

constexpr WORD kFileNotFound = 2;  // the old DOS error numbers
constexpr WORD kAccessDenied = 5;
constexpr WORD kTooManyOpenFiles = 4;

}  // namespace

namespace platform {

HFILE OpenMemoryFile(const std::byte* data, std::size_t size) {
  OpenFileEntry entry;
  entry.memory = data;
  entry.memorySize = data == nullptr ? 0 : size;
  return Insert(entry);
}

int OpenFileCount() {
  int count = 0;
  for (const OpenFileEntry& entry : Table()) count += entry.inUse ? 1 : 0;
  return count;
}

}  // namespace platform

HFILE OpenFile(LPCSTR fileName, OFSTRUCT* info, UINT mode) {
  if (fileName == nullptr || fileName[0] == '\0') {
    Report(info, "", kFileNotFound);
    return HFILE_ERROR;
  }
  int flags = O_RDONLY;
  if ((mode & 0x3) == OF_WRITE) flags = O_WRONLY;
  if ((mode & 0x3) == OF_READWRITE) flags = O_RDWR;
  flags |= O_CLOEXEC;

  WORD error = kFileNotFound;
  for (const std::string& path : Candidates(fileName)) {
    int failure = 0;
    const int descriptor = OpenRegularFile(path, flags, failure);
    if (descriptor < 0) {
      if (failure == EACCES) error = kAccessDenied;
      continue;
    }
    if (mode & OF_EXIST) {
      // Only the test was asked for: the file is closed again at once, and
      // the answer is a handle that can never name an open file.
      close(descriptor);
      Report(info, path, 0);
      return kExistsAnswer;
    }
    OpenFileEntry entry;
    entry.descriptor = descriptor;
    const HFILE handle = Insert(entry);
    if (handle == HFILE_ERROR) {
      close(descriptor);
      Report(info, path, kTooManyOpenFiles);
      return HFILE_ERROR;
    }
    Report(info, path, 0);
    return handle;
  }
  Report(info, fileName, error);
  return HFILE_ERROR;
}

LONG _hread(HFILE file, void* buffer, LONG count) {
  OpenFileEntry* entry = Lookup(file);
  if (entry == nullptr || count < 0 || (buffer == nullptr && count > 0)) return -1;
  if (entry->descriptor < 0) {
    const std::size_t left =
        entry->memoryPosition >= entry->memorySize ? 0 : entry->memorySize - entry->memoryPosition;
    const std::size_t take = std::min<std::size_t>(left, static_cast<std::size_t>(count));
    if (take > 0) std::memcpy(buffer, entry->memory + entry->memoryPosition, take);
    entry->memoryPosition += take;
    return static_cast<LONG>(take);
  }
  LONG total = 0;
  char* out = static_cast<char*>(buffer);
  while (total < count) {
    const ssize_t got = read(entry->descriptor, out + total, static_cast<std::size_t>(count - total));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return total > 0 ? total : -1;
    if (got == 0) break;
    total += static_cast<LONG>(got);
  }
  return total;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
  // 0xFFFF is the error value, so one read gives at most 0xFFFE bytes.
  const UINT wanted = count == 0xFFFF ? 0xFFFE : count;
  const LONG got = _hread(file, buffer, wanted);
  return got < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(got);
}

LONG _llseek(HFILE file, LONG offset, std::int16_t origin) {
  OpenFileEntry* entry = Lookup(file);
  if (entry == nullptr) return -1;
  if (entry->descriptor >= 0) {
    int whence = SEEK_SET;
    if (origin == SEEK_CURRENT) whence = SEEK_CUR;
    else if (origin == SEEK_END_) whence = SEEK_END;
    else if (origin != SEEK_BEGIN) return -1;
    const off_t position = lseek(entry->descriptor, offset, whence);
    if (position < 0 || position > LONG_MAX) return -1;
    return static_cast<LONG>(position);
  }
  long long base = 0;
  if (origin == SEEK_CURRENT) base = static_cast<long long>(entry->memoryPosition);
  else if (origin == SEEK_END_) base = static_cast<long long>(entry->memorySize);
  else if (origin != SEEK_BEGIN) return -1;
  const long long position = base + offset;
  if (position < 0 || position > LONG_MAX) return -1;
  // As with a real file, a position past the end is allowed; reads there give nothing.
  entry->memoryPosition = static_cast<std::size_t>(position);
  return static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) {
  OpenFileEntry* entry = Lookup(file);
  if (entry == nullptr) return HFILE_ERROR;
  if (entry->descriptor >= 0) close(entry->descriptor);
  *entry = OpenFileEntry{};
  return 0;
}

namespace {

// The data between `from` and `end` of a file on disk, hole by hole.  A file
// system that cannot tell holes gives the whole span, as its reads would; so
// does a C library that cannot ask (the web page's has no SEEK_DATA).
LONG DataBetween(int descriptor, off_t from, off_t end) {
#if !defined(SEEK_DATA) || !defined(SEEK_HOLE)
  (void)descriptor;
  return static_cast<LONG>(std::min<long long>(end - from, LONG_MAX));
#else
  long long total = 0;
  for (off_t position = from; position < end;) {
    const off_t data = lseek(descriptor, position, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole is left
    if (data < 0) return static_cast<LONG>(std::min<long long>(end - position + total, LONG_MAX));
    off_t hole = lseek(descriptor, data, SEEK_HOLE);
    if (hole < 0 || hole > end) hole = end;
    total += hole - data;
    position = hole;
  }
  return static_cast<LONG>(std::min<long long>(total, LONG_MAX));
#endif
}

}  // namespace

LONG platform::StoredBytesLeft(HFILE file) {
  OpenFileEntry* entry = Lookup(file);
  if (entry == nullptr) return -1;
  if (entry->descriptor < 0) {
    const std::size_t left = entry->memoryPosition >= entry->memorySize ? 0 : entry->memorySize - entry->memoryPosition;
    return static_cast<LONG>(std::min<std::size_t>(left, LONG_MAX));
  }
  const off_t here = lseek(entry->descriptor, 0, SEEK_CUR);
  const off_t end = lseek(entry->descriptor, 0, SEEK_END);
  if (here < 0 || end < 0) return -1;
  const LONG stored = end > here ? DataBetween(entry->descriptor, here, end) : 0;
  lseek(entry->descriptor, here, SEEK_SET);
  return stored;
}
