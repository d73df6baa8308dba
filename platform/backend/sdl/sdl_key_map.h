// The desktop's keys as the old platform's virtual-key codes, and the
// characters the old platform made from keys rather than from typed text.
// Every key maps to something: a key with no old code comes out as 0, so that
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

// The character the old platform's key translation produced for a key that
// types no text of its own: Enter 0x0D, Backspace 0x08, Tab 0x09, Esc 0x1B,
// and Ctrl+A..Ctrl+Z 0x01..0x1A.  0 for every other key, including Alt
// combinations, which were menu keys there.
std::uint8_t ControlCharFor(std::uint16_t vk, bool ctrl, bool alt);

}  // namespace platform::sdl
