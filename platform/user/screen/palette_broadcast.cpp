// WM_PALETTECHANGED for every top-level window, the realizing one included:
// the old system told it too, and a window tells its own change apart by the
// handle in wParam.
#include "platform/user/screen/palette_broadcast.h"

#include "platform/gdi/palette_device.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {

void PostPaletteChanged(HWND realizer) {
  for (const HWND window : TopLevelWindows()) PostMessage(window, WM_PALETTECHANGED, realizer, 0);
}

void ListenForPaletteChanges() { gdi::SetPaletteChangedListener(&PostPaletteChanged); }

}  // namespace platform::user
