// The picture a desktop shows for a native window (its title bar, task bar
// and window list): the icon of the window's class, or, for a class with
// none (a dialog's), the program's own icon, its lowest-numbered ICON
// resource, as the old desktop showed the program's icon for its task.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/user/windows/window_manager.h"

namespace platform::user {

// 32 x 32 pixels, 0xAARRGGBB row by row (alpha 0 where the icon is clear),
// or empty when there is no icon to show.
std::vector<std::uint32_t> DesktopIconOf(const Window& window);

// A loaded icon's pixels in that form (icons.cpp); empty for a handle that
// is no icon.
std::vector<std::uint32_t> IconPixelsOf(HICON icon);

}  // namespace platform::user
