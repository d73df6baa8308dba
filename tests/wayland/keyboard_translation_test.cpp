// Keys as the Wayland backend turns them into the platform's: keymaps
// compiled from layout names stand in for the compositor's, and the evdev
// codes are those a keyboard sends.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/wayland/wayland_keys.h"
#include "platform/virtual_keys.h"

namespace {

using platform::InputEvent;
using platform::wayland::KeyboardTranslator;

struct TypedCase {
  const char* name;
  const char* layout;
  const char* variant;
  const char* modifier;  // held while the keys go down, or ""
  std::vector<std::uint32_t> keys;
  std::string typed;  // ANSI bytes
};

// Named in test listings by its name alone.
void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

class KeyboardTranslation : public testing::TestWithParam<TypedCase> {
 protected:
  // The compose sequences are those of a UTF-8 locale, as on a desktop.
  void SetUp() override { setenv("LC_ALL", "C.UTF-8", 1); }
  void TearDown() override { unsetenv("LC_ALL"); }
};

std::string TypedBy(KeyboardTranslator& keyboard, const std::vector<std::uint32_t>& keys) {
  std::string typed;
  std::vector<InputEvent> events;
  for (std::uint32_t key : keys) {
    events.clear();
    keyboard.Key(key, true, false, events);
    keyboard.Key(key, false, false, events);
    for (const InputEvent& event : events) {
      if (event.kind == InputEvent::Kind::Char) typed += static_cast<char>(event.ch);
    }
  }
  return typed;
}

TEST_P(KeyboardTranslation, TypesWhatTheLayoutTypes) {
  const TypedCase& c = GetParam();
  KeyboardTranslator keyboard;
  ASSERT_TRUE(keyboard.SetKeymapFromNames(c.layout, c.variant)) << c.layout;
  if (c.modifier[0] != '\0') {
    const std::uint32_t mask = keyboard.ModifierMask(c.modifier);
    ASSERT_NE(mask, 0u) << c.modifier;
    keyboard.SetModifiers(mask, 0, 0, 0);
  }
  EXPECT_EQ(TypedBy(keyboard, c.keys), c.typed);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KeyboardTranslation,
    testing::Values(
        TypedCase{"UsLetters", "us", "", "", {KEY_S, KEY_E, KEY_C, KEY_R, KEY_E, KEY_T, KEY_1}, "secret1"},
        TypedCase{"UsShifted", "us", "", "Shift", {KEY_A, KEY_1}, "A!"},
        // Enter, Tab, Backspace and Esc are keys, never typed text.
        TypedCase{"ControlKeysTypeNothing", "us", "", "", {KEY_ENTER, KEY_TAB, KEY_BACKSPACE, KEY_ESC}, ""},
        // QWERTZ: the key in the place of Y types z; AltGr+Q types @.
        TypedCase{"GermanQwertz", "de", "", "", {KEY_Y, KEY_Z}, "zy"},
        TypedCase{"GermanAltGr", "de", "", "Mod5", {KEY_Q}, "@"},
        // A dead key types nothing; the next key types the accented letter.
        TypedCase{"UsIntlDeadKey", "us", "intl", "", {KEY_APOSTROPHE, KEY_E}, "\xE9"},
        TypedCase{"FrenchAccentKey", "fr", "", "", {KEY_2, KEY_A}, "\xE9q"}),
    [](const testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

TEST(KeyboardKeys, GiveTheOldVirtualKeyCodes) {
  KeyboardTranslator keyboard;
  ASSERT_TRUE(keyboard.SetKeymapFromNames("fr"));
  struct Row {
    std::uint32_t key;
    std::uint16_t vk;
  };
  // On a French keyboard é sits on the 2 key, and A where a US keyboard has Q.
  for (const Row& row : {Row{KEY_ENTER, VK_RETURN}, Row{KEY_ESC, VK_ESCAPE}, Row{KEY_Q, 'A'}, Row{KEY_2, '2'},
                         Row{KEY_F1, VK_F1}, Row{KEY_LEFTSHIFT, VK_SHIFT}, Row{KEY_SPACE, VK_SPACE}}) {
    std::vector<InputEvent> events;
    keyboard.Key(row.key, true, false, events);
    ASSERT_FALSE(events.empty()) << row.key;
    EXPECT_EQ(events.front().kind, InputEvent::Kind::KeyDown) << row.key;
    EXPECT_EQ(events.front().vk, row.vk) << row.key;
  }
}

TEST(KeyboardKeys, NothingWithoutAKeymapAndAKeymapSentAgainReplacesTheFirst) {
  KeyboardTranslator keyboard;
  std::vector<InputEvent> events;
  keyboard.Key(KEY_A, true, false, events);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(keyboard.SetKeymap("not a keymap"));
  keyboard.Key(KEY_A, true, false, events);
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(keyboard.SetKeymapFromNames("us"));
  ASSERT_TRUE(keyboard.SetKeymapFromNames("de"));
  EXPECT_EQ(TypedBy(keyboard, {KEY_Y}), "z");
}

}  // namespace
