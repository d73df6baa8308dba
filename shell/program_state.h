// The handles every part of the saver shares: set by the entry procedure
// (and the saver window's creation), read everywhere else.
#pragma once

#include "platform/types.h"

extern HINSTANCE instanceHandle;  // the program's module instance
extern HWND SaverWindow;          // the full-screen saver window; null before it exists and when configuring
extern UINT HelpMessage;          // registered under SectionName; 0 when registering failed
