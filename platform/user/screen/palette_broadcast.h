// How the palette device tells the windows that the system palette changed:
// WM_PALETTECHANGED to every top-level window, as the old system broadcast
// it, so that a window showing its own palette can realize it again.
#pragma once

#include "platform/types.h"

namespace platform::user {

// Posts WM_PALETTECHANGED to every top-level window with `realizer` (the
// window whose context realized the palette, 0 for the screen's context) in
// wParam.  It is posted rather than sent because palettes are realized inside
// WM_CREATE and paint handlers, and a window that answers by realizing its
// own palette would otherwise re-enter them.
void PostPaletteChanged(HWND realizer);
// Has the palette device call PostPaletteChanged from now on.  There is
// nobody to tell before the first top-level window, which installs it.
void ListenForPaletteChanges();

}  // namespace platform::user
