// The end of the process when the X display goes away.  Xlib's default
// handler calls exit(), which would run the program's destructors against a
// dead connection; ours prints one line and leaves at once.
#pragma once

namespace platform::sdl {

// Installs the X I/O error handler ("gourdlight: lost the display", exit
// code kExitDisplayLost) and an X protocol error handler that ignores
// non-fatal errors, such as a request on a window the server already
// dropped, instead of ending the saver.
void InstallDisplayLossHandlers();

}  // namespace platform::sdl
