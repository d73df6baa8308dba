// A contact sheet of every painted picture, enlarged, on the black night
// sky: the key colour 255 is shown as the sky behind the figure.  A black
// silhouette (the witch) is shown in front of the white moon, where the
// saver's watchers see her.
#pragma once

#include <string>
#include <vector>

#include "tools/sprite_painter/canvas.h"

namespace painter {

struct SheetEntry {
  const Canvas* picture;
  bool onMoon;
};

bool WriteContactSheet(const std::string& path, const std::vector<SheetEntry>& entries, const ColourTable& colours,
                       int scale, int columns);

}  // namespace painter
