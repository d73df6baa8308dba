// Keys SDL does not know.  SDL drops a key whose code is missing from the
// table it made at start-up (a key a tool remapped since, an exotic
// keyboard's extra keys), so such a press would never end the saver.  The
// raw X events show every key; those without an SDL key event of their own
// become a key press or release with code 0.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// Asks SDL to hand over the raw window-system events as well.
void WatchRawKeys();

// For a raw event: true when it is an X key press (`down`) or release.
bool IsRawKeyEvent(const SDL_SysWMEvent& event, bool& down);

}  // namespace platform::sdl
