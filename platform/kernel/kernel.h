// The old platform's KERNEL services: profile files, files, resources,
// global memory, modules and procedure addresses, and the calendar clock.
#pragma once

#include <ctime>

#include "platform/types.h"

// ---- Profile files -----------------------------------------------------------
// A bare file name ("control.ini") lives in the profile directory:
// $GOURDLIGHT_HOME, else $XDG_CONFIG_HOME/gourdlight, else ~/.config/gourdlight.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, std::int16_t defaultValue, LPCSTR fileName);
std::int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                     std::int16_t size, LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

namespace platform {
// Whether the last GetPrivateProfileInt or GetPrivateProfileString found its
// file but could not read it whole (unreadable, too large, not a regular
// file, a place another user owns or others may change), or had no profile
// directory to look in: what it gave was then only the default.  A missing file is no failure; it reads as empty.
bool LastProfileReadFailed();

// Why the last WritePrivateProfileString failed (kNone after one that worked),
// so that a dialog can tell the user what kept its values from being saved.
enum class ProfileWriteFailure {
  kNone,
  kNotAllowed,  // no permission, or a read-only file system
  kTooLarge,    // the file is, or would grow, larger than a profile file may be
  kDiskFull,
  kLocked,      // another program kept the file locked too long
  kNotSafe,     // the file or its directory belongs to someone else or is open to others
  kOther,       // not a regular file, a name that cannot be stored, anything else
};
ProfileWriteFailure LastProfileWriteFailure();

// As WritePrivateProfileString, for a value no one else may read (the
// encoded password): the file keeps only its owner's permissions.
BOOL WriteProfileSecret(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
}  // namespace platform

// ---- Files -------------------------------------------------------------------
struct OFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  WORD nErrCode;
  BYTE reserved[4];
  char szPathName[260];
};

inline constexpr UINT OF_READ = 0x0000;
inline constexpr UINT OF_WRITE = 0x0001;
inline constexpr UINT OF_READWRITE = 0x0002;
inline constexpr UINT OF_EXIST = 0x4000;

inline constexpr std::int16_t SEEK_BEGIN = 0;  // the old _llseek origins
inline constexpr std::int16_t SEEK_CURRENT = 1;
inline constexpr std::int16_t SEEK_END_ = 2;

// Searches the current directory, then the profile directory, then the
// program's directory for a bare name.
HFILE OpenFile(LPCSTR fileName, OFSTRUCT* info, UINT mode);
UINT _lread(HFILE file, void* buffer, UINT count);
LONG _hread(HFILE file, void* buffer, LONG count);
LONG _llseek(HFILE file, LONG offset, std::int16_t origin);
HFILE _lclose(HFILE file);

namespace platform {
// How many of the bytes from the file's position to its end it really
// stores: the holes of a sparse file, which read as zeros nobody wrote, do
// not count.  The position is left as it was.  -1 for a handle that is not
// open.
LONG StoredBytesLeft(HFILE file);
}  // namespace platform

// ---- Resources ---------------------------------------------------------------
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// A read-only file that stands at the resource's first byte.
HFILE AccessResource(HINSTANCE instance, HRSRC resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);

// ---- Global memory -----------------------------------------------------------
inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;

HGLOBAL GlobalAlloc(UINT flags, DWORD size);
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD size, UINT flags);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);  // null on success
DWORD GlobalSize(HGLOBAL block);
HGLOBAL GlobalHandle(const void* address);

// ---- Modules -----------------------------------------------------------------
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
HMODULE GetModuleHandle(LPCSTR name);

// ---- The calendar clock ------------------------------------------------------
// Whole seconds since 1970-01-01 00:00:00 UTC.  Tests may set it.
// It is declared as the C library declares it: glibc's is noexcept, the one
// of the web build's C library (musl) is not.
#if defined(__GLIBC__)
#define PLATFORM_AS_THE_C_LIBRARY noexcept
#else
#define PLATFORM_AS_THE_C_LIBRARY
#endif
std::time_t time(std::time_t* result) PLATFORM_AS_THE_C_LIBRARY;
