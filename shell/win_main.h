// The program's entry procedure: the set-up every run mode relies on (the
// instance handle, the section name, HelpMessage and the F1 hook), one run
// mode, and the tear-down in a fixed order.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The callable instance of the F1 hook; valid only while HelpMessage is not 0.
extern FARPROC hookInstance;

// Returns the exit code: 0 after the saver ran or failed to start, 1 after
// the configuration dialog (0 when its procedure could not be made callable).
std::int16_t WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPCSTR commandLine,
                     std::int16_t showCommand);
