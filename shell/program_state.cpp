// One copy of the shared handles for the running program.
#include "shell/program_state.h"

HINSTANCE instanceHandle = 0;
HWND SaverWindow = 0;
UINT HelpMessage = 0;
