// Holding the keyboard and pointer for a window, so that no other program
// gets input while it is shown: the saver asks for it while password
// protection is on.  The grab goes to the native window that shows `window`
// and is given up again with `grabbed` false, or when that window goes.
#pragma once

#include "platform/types.h"

namespace platform::user {

void SetInputGrab(HWND window, bool grabbed);

}  // namespace platform::user
