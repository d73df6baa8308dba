// Holding the keyboard and pointer for a window, so that no other program
// gets input while it is shown: the saver asks for it while password
// protection is on.  The grab goes to the native window that shows `window`;
// asked for before that native window exists (during WM_CREATE), it is
// applied as soon as the window manager makes it.
#pragma once

#include "platform/types.h"

namespace platform::user {

// Asks for (`grabbed` true) or gives up the grab.  At most one window holds
// it; asking for another window moves it there.
void SetInputGrab(HWND window, bool grabbed);

// For the window manager: `topLevel` has just been given its native window.
void ApplyPendingInputGrab(HWND topLevel);

// For the window manager, about to make `topLevel`'s native window: whether
// that window is the one that wants the grab, so that the backend can take
// it before anything shows.
bool WantsInputGrab(HWND topLevel);

}  // namespace platform::user
