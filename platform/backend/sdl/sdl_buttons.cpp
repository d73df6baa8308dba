// X's wheel buttons and a press or release of any other, turned into the
// platform's button events.
#include "platform/backend/sdl/sdl_buttons.h"

namespace platform::sdl {
namespace {

// Buttons are mapped by separate rules for SDL and X numbers, but both wheel paths end in
// MiddleClick, so a turn gives the same press and release from either.
constexpr unsigned kXLeft = 1;
constexpr unsigned kXRight = 3;
constexpr unsigned kXFirstWheel = 4;
constexpr unsigned kXLastWheel = 7;

// Writes both entries, so `out` must hold two.
int MiddleClick(const InputEvent& base, InputEvent out[2]) {
  out[0] = base;
  out[0].kind = InputEvent::Kind::ButtonDown;
  out[0].button = 2;
  out[1] = out[0];
  out[1].kind = InputEvent::Kind::ButtonUp;
  return 2;
}

}  // namespace

int PlatformButtonOfSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    default: return 2;
  }
}

int PlatformEventsOfXButton(unsigned xButton, bool press, const InputEvent& base, InputEvent out[2]) {
  // The press of button 4 already gave down and up, so its release leaves `out` untouched;
  // otherwise a second ButtonUp would follow.
  if (xButton >= kXFirstWheel && xButton <= kXLastWheel) return press ? MiddleClick(base, out) : 0;
  out[0] = base;
  out[0].kind = press ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
  // X's 3 becomes 1, while 2 and 8 both become 2.
  out[0].button = xButton == kXLeft ? 0 : xButton == kXRight ? 1 : 2;
  return 1;
}

int PlatformEventsOfWheel(const InputEvent& base, InputEvent out[2]) { return MiddleClick(base, out); }

}  // namespace platform::sdl
