// The desktop's keys as the old platform's virtual-key codes.  Every key maps to something: a key with no old code comes out as 0, so that
// it still arrives as a key press (any key ends the saver).
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>

namespace platform::sdl {

// The VK_* code for a key: the layout's symbol first (so 'A' is where the
// layout puts A), then the key's position for symbols the old codes do not
// cover (a Cyrillic layout still gives 'A'..'Z'), else 0.
std::uint16_t VirtualKeyFor(SDL_Keycode symbol, SDL_Scancode position);

}  // namespace platform::sdl
