// A contact sheet of every painted picture, enlarged, on the black night
// sky: the key colour 255 is shown as the sky behind the figure.
#pragma once

#include <string>
#include <vector>

#include "tools/sprite_painter/canvas.h"

namespace painter {

bool WriteContactSheet(const std::string& path, const std::vector<const Canvas*>& pictures,
                       const ColourTable& colours, int scale, int columns);

}  // namespace painter
