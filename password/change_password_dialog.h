// The change-password dialog (template 2000), run from the configuration
// dialog: sets the first screen-saver password, or changes or removes the
// stored one once the old one is typed.  An accepted password is written
// encoded to "Password" of section "ScreenSaver" at once.
#pragma once

#include "platform/types.h"

// The stored encoded password, read when the dialog opens; empty means the
// dialog runs in first-password mode.
extern char storedPassword[21];
// The result of the last attempt to start help; never cleared otherwise, so
// a later run of the dialog still tells help to quit when it ends.
extern BOOL helpStarted;

// What the dialog ends with when the accepted password could not be
// written: the stored password is then the one there was before.
inline constexpr std::int16_t kPasswordNotSaved = 2;

// The dialog procedure, exported by name.  Ends the dialog with 1 when a
// password was written, kPasswordNotSaved when writing it failed (after
// telling the user why) and 0 on Cancel.
BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
