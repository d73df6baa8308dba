// The default message processing of the saver window: input ends the saver
// (through the password lock), the cursor stays hidden, the window is never
// drawn inactive while it runs, and its destruction ends the message loop.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Set while the close path asks for the password and, after a granted close,
// until the process ends; cleared when the check refuses.
extern std::int16_t closing;
// moveAnchor holds the cursor position recorded at the first movement (or
// loss of activation) seen while moveAnchorSet was 0.
extern std::int16_t moveAnchorSet;
extern POINT moveAnchor;

LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
