// The SDL backend's translation tables, without a display: key symbols to
// the old virtual-key codes, and UTF-8 text to ANSI bytes and back.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/sdl/sdl_ansi_text.h"
#include "platform/backend/sdl/sdl_key_map.h"
#include "platform/user/messages.h"

namespace platform::sdl {
namespace {

struct KeyRowCase {
  SDL_Keycode symbol;
  SDL_Scancode position;
  std::uint16_t vk;
};

TEST(SdlKeyMap, SymbolsBecomeOldVirtualKeys) {
  const KeyRowCase cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_z, SDL_SCANCODE_Z, 'Z'},
      {SDLK_0, SDL_SCANCODE_0, '0'},
      {SDLK_9, SDL_SCANCODE_9, '9'},
      {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
      {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
      {SDLK_KP_7, SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
      {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
      // A Cyrillic layout: the symbol is a letter the old codes lack, so the
      // key's position decides.
      {0x0444, SDL_SCANCODE_A, 'A'},
      {0x0444, SDL_SCANCODE_0, '0'},
      // Keys with no old code still arrive, as 0.
      {SDLK_LGUI, SDL_SCANCODE_LGUI, 0},
      {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0},
  };
  for (const KeyRowCase& c : cases) {
    EXPECT_EQ(VirtualKeyFor(c.symbol, c.position), c.vk) << "symbol " << c.symbol;
  }
}

TEST(SdlAnsiText, TypedTextBecomesAnsiBytes) {
  struct Case {
    const char* utf8;
    std::string ansi;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"\xC3\xA9\xC3\xBF", "\xE9\xFF"},               // é ÿ: Latin-1 as they are
      {"\xE2\x82\xAC\xE2\x80\x9C", "\x80\x93"},       // € “: the code page's own
      {"a\xE4\xB8\xAD" "b", "ab"},                    // a CJK character has no byte
      {"\xF0\x9F\x8E\x83", ""},                       // nor has an emoji
      {"\xC2\x85", ""},                               // a C1 control is not text
      {"\t\r", ""},                                   // nor are C0 controls
      {"\xC3", ""},                                   // cut-off sequence
      {"\xC3" "A", "A"},                              // missing continuation
      {"\xC0\xA9", ""},                               // overlong
      {"\xED\xA0\x80", ""},                           // surrogate
      {"\xFF" "x", "x"},                              // not UTF-8 at all
  };
  for (const Case& c : cases) {
    std::uint8_t out[32];
    const std::size_t n = Utf8ToAnsi(c.utf8, out, sizeof out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.ansi) << c.utf8;
  }
}

TEST(SdlAnsiText, NeverWritesPastTheCapacity) {
  std::uint8_t out[4] = {0, 0, 0, 0xAA};
  EXPECT_EQ(Utf8ToAnsi("abcdef", out, 3), 3u);
  EXPECT_EQ(out[3], 0xAA);
}

TEST(SdlAnsiText, TitlesGoToTheDesktopAsUtf8) {
  EXPECT_EQ(AnsiToUtf8("Gourdlight"), "Gourdlight");
  EXPECT_EQ(AnsiToUtf8("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(AnsiToUtf8("\x80"), "\xE2\x82\xAC");
  EXPECT_EQ(AnsiToUtf8("\x81"), "\xEF\xBF\xBD");  // undefined in the code page
  // Every defined byte comes back as itself.
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) continue;
    const std::string utf8 = AnsiToUtf8(std::string(1, static_cast<char>(byte)));
    std::uint8_t out[4];
    ASSERT_EQ(Utf8ToAnsi(utf8.c_str(), out, sizeof out), 1u) << byte;
    EXPECT_EQ(out[0], byte);
  }
}

}  // namespace
}  // namespace platform::sdl
