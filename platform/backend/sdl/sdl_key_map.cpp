// One table from SDL's key symbols to the old virtual-key codes.  Left and
// right Shift, Ctrl and Alt are one code each, as the old platform had them;
// the keypad keeps its own codes (VK_NUMPAD0.., VK_ADD..) except Enter,
// which was VK_RETURN there too.
#include "platform/backend/sdl/sdl_key_map.h"

#include "platform/backend/extra_virtual_keys.h"
#include "platform/virtual_keys.h"

namespace platform::sdl {
namespace {

struct KeyRow {
  SDL_Keycode symbol;
  std::uint16_t vk;
};

constexpr KeyRow kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},     {SDLK_TAB, VK_TAB},         {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},    {SDLK_RETURN2, VK_RETURN},  {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},        {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},            {SDLK_HOME, VK_HOME},       {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},              {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},      {SDLK_DELETE, VK_DELETE},   {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},       {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},          {SDLK_RALT, VK_MENU},       {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},   {SDLK_CLEAR, VK_CLEAR},     {SDLK_PRINTSCREEN, kVkSnapshot},
    {SDLK_NUMLOCKCLEAR, kVkNumLock}, {SDLK_SCROLLLOCK, kVkScroll},
    {SDLK_KP_MULTIPLY, kVkMultiply}, {SDLK_KP_PLUS, kVkAdd},   {SDLK_KP_MINUS, kVkSubtract},
    {SDLK_KP_PERIOD, kVkDecimal},  {SDLK_KP_DIVIDE, kVkDivide},
    // The punctuation keys of a US keyboard, by the codes the old keyboard
    // drivers gave them.
    {SDLK_SEMICOLON, 0xBA},        {SDLK_EQUALS, 0xBB},        {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},            {SDLK_PERIOD, 0xBE},        {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},        {SDLK_LEFTBRACKET, 0xDB},   {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD},     {SDLK_QUOTE, 0xDE},
};

std::uint16_t FromSymbol(SDL_Keycode symbol) {
  if (symbol >= SDLK_a && symbol <= SDLK_z) return static_cast<std::uint16_t>('A' + (symbol - SDLK_a));
  if (symbol >= SDLK_0 && symbol <= SDLK_9) return static_cast<std::uint16_t>('0' + (symbol - SDLK_0));
  if (symbol >= SDLK_F1 && symbol <= SDLK_F12) return static_cast<std::uint16_t>(VK_F1 + (symbol - SDLK_F1));
  if (symbol >= SDLK_F13 && symbol <= SDLK_F24) return static_cast<std::uint16_t>(kVkF13 + (symbol - SDLK_F13));
  if (symbol >= SDLK_KP_1 && symbol <= SDLK_KP_9) {
    return static_cast<std::uint16_t>(VK_NUMPAD0 + 1 + (symbol - SDLK_KP_1));
  }
  if (symbol == SDLK_KP_0) return VK_NUMPAD0;
  for (const KeyRow& row : kNamedKeys) {
    if (row.symbol == symbol) return row.vk;
  }
  return 0;
}

std::uint16_t FromPosition(SDL_Scancode position) {
  if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_Z) {
    return static_cast<std::uint16_t>('A' + (position - SDL_SCANCODE_A));
  }
  // SDL numbers the digit row 1..9 then 0.
  if (position >= SDL_SCANCODE_1 && position <= SDL_SCANCODE_9) {
    return static_cast<std::uint16_t>('1' + (position - SDL_SCANCODE_1));
  }
  if (position == SDL_SCANCODE_0) return '0';
  return 0;
}

}  // namespace

std::uint16_t VirtualKeyFor(SDL_Keycode symbol, SDL_Scancode position) {
  const std::uint16_t vk = FromSymbol(symbol);
  return vk != 0 ? vk : FromPosition(position);
}

}  // namespace platform::sdl
