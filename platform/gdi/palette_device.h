// The screen as a 256-colour palette device: the system palette that every
// present shows its indices through, like the display adapter's colour table.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform::gdi {

// Who hears that a realization changed the system palette, with the window
// whose context realized it (0 for the screen's).  The window manager, which
// sits above the palette device, installs the call that tells its windows;
// until then nobody is told.
using PaletteChangedListener = void (*)(HWND realizer);
void SetPaletteChangedListener(PaletteChangedListener listener);

// System palette entry `index` (0-255) as 0x00RRGGBB; black for any other index.
std::uint32_t SystemPaletteColour(int index);
// Puts the system palette back as it is at start-up: the 20 static colours
// and the fixed start colours of the free entries, none of them in use.
void ResetPaletteDeviceForTesting();

}  // namespace platform::gdi
