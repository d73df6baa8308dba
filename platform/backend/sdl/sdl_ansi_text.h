// Conversions between the UTF-8 text of the desktop and the Windows ANSI
// bytes (code page 1252) the platform's windows and controls work in.
// Characters with no ANSI byte are dropped, not replaced, so that a typed
// character the old platform could not have produced never reaches a control.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::sdl {

// Decodes `utf8` and writes one ANSI byte per character that has one into
// `out` (at most `capacity` bytes).  Returns how many bytes were written.
// Malformed sequences, control characters and characters outside the code
// page are skipped.
std::size_t Utf8ToAnsi(const char* utf8, std::uint8_t* out, std::size_t capacity);

// The UTF-8 form of ANSI text, for window titles on the desktop.  Bytes that
// the code page leaves undefined become U+FFFD.
std::string AnsiToUtf8(const std::string& ansi);

}  // namespace platform::sdl
