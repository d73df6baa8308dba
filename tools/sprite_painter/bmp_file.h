// Writes a painted picture as an 8-bit bottom-up .bmp file in the exact form
// the program's sprites have: file header, 40-byte info header with
// biSizeImage 0 and 14173 pixels per metre, 256 colours, then the rows.
#pragma once

#include <string>

#include "tools/sprite_painter/canvas.h"

namespace painter {

bool WriteBmp(const std::string& path, const Canvas& canvas, const ColourTable& colours);

}  // namespace painter
