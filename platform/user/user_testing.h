// Hooks of the window manager for tests and for drivers of the message loop
// (the headless test fixture, a recorder): a clean start, failures on
// demand, and presenting or waiting outside GetMessage.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform::user {

// Forgets every window (without sending it a message), every class that is
// not a system class, timer, hook, queued message and the quit request, and
// resets focus, activation, capture, key state, the cursor and the input
// grab.  Registered window messages stay registered for the whole process, as
// they did for the whole session on the old system.  Does not touch the
// backend: install the next one after calling this.
void ResetForTesting();

// The program loses activation, as when the user switches to another
// program: the active window gets WM_NCACTIVATE, WM_ACTIVATE (WA_INACTIVE)
// and every top-level window WM_ACTIVATEAPP (FALSE); the focus goes.
void DeactivateAppForTesting();

void FailNextSetTimerForTesting();
void FailNextMakeProcInstanceForTesting();
void FailNextCreateWindowForTesting();
void FailNextRegisterWindowMessageForTesting();

// Composes and presents every native window whose pixels changed.  The
// message loop does this itself before it waits.
void PresentDirtyWindows();

// Presents, then waits in the backend until an input event arrives (it is
// queued), a timer is due or the clock reaches `deadlineMs`.
void WaitForInputOrTimer(std::uint64_t deadlineMs);

}  // namespace platform::user
