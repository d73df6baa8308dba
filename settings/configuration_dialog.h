// The configuration dialog (template 2003): the settings of the saver, the
// protection flag and the way to the change-password dialog.  OK writes all
// nine setting keys; Cancel writes nothing.
#pragma once

#include "platform/types.h"

// Kept from WM_INITDIALOG on: the "&Set Password..." button (109) and OK (1).
extern HWND setPasswordButton;
extern HWND okButton;

// The dialog procedure, exported by name.  Ends the dialog with 1 on OK and
// 0 on Cancel.
BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
