// The ANSI string helpers: lengths, comparisons, copies, case and wsprintf
// over the single-byte ANSI set.  They sit in the kernel because the profile
// files and the module tables compare names with them, below the window
// manager; user.h brings them along for every program that includes it.
#pragma once

#include <cstdint>

#include "platform/types.h"

std::int16_t lstrlen(LPCSTR text);
std::int16_t lstrcmp(LPCSTR a, LPCSTR b);
std::int16_t lstrcmpi(LPCSTR a, LPCSTR b);
LPSTR lstrcpy(LPSTR destination, LPCSTR source);
LPSTR lstrcpyn(LPSTR destination, LPCSTR source, std::int16_t size);
LPSTR lstrcat(LPSTR destination, LPCSTR source);
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);
char AnsiUpperChar(char c);
// The forms the saver uses: %d %i %u %x %X %s %c (%ld %lu %lx take a 32-bit
// LONG or DWORD) with optional width and "-",
// "0" and "l".  Writes at most 1024 bytes with the terminator, as the old one.
std::int16_t wsprintf(LPSTR buffer, LPCSTR format, ...);
