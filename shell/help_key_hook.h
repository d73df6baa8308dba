// The F1 key of the program's dialogs: a message-filter hook that turns an F1
// key-down in a dialog's modal loop into HelpMessage, posted to the dialog.
// The entry procedure installs it with SetWindowsHook(WH_MSGFILTER, ...) and
// keeps what that returned in nextHook; the hook hands nextHook's address on.
#pragma once

#include "platform/types.h"

// The hook this one was put in front of; stored by the entry procedure.
extern HOOKPROC nextHook;

// code < 0: passed on; code > 0 (menus, scroll bars, moving, sizing): 0 and
// not passed on; code 0 (MSGF_DIALOGBOX): an F1 key-down is consumed (1) and
// HelpMessage is posted to the dialog above its window.  lParam is the
// address of the MSG being filtered.
LRESULT HELPMESSAGEFILTERHOOKFUNCTION(std::int16_t code, WPARAM wParam, LPARAM lParam);
