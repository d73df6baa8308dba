// Writes 0x00RRGGBB pixels as a PNG file, for screenshots and recorded frames,
// and 0xAARRGGBB ones for the desktop icons.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// Returns false (and leaves no half-written file behind) when it cannot write.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height, int pitch);
// The same with an alpha channel: 0xAARRGGBB pixels, 0 alpha transparent.
bool WritePngWithAlpha(const std::string& path, const std::uint32_t* pixels, int width, int height, int pitch);
// Writes into an open file; false when libpng or the file reports an error.
bool WritePng(std::FILE* file, const std::uint32_t* pixels, int width, int height, int pitch);

}  // namespace platform
