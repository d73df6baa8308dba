// The two configure modes of the program: the configuration dialog run
// modally, owned by the window that is active when the program starts ("/c")
// or by no window at all (any other command line).
#pragma once

#include "platform/types.h"

// Runs dialog 2003 with SCREENSAVERCONFIGUREDIALOG; ownedFlag 1 gives it the
// active window as owner, 0 none.  Returns 1 once the dialog has run, 0 when
// the dialog procedure could not be made callable (no dialog then).
std::int16_t RunConfigureDialog(HINSTANCE instance, std::int16_t ownedFlag);

// The preparation step before the dialog; it has nothing to prepare and
// always succeeds (1).
BOOL PrepareConfigureDialog(HINSTANCE instance);
