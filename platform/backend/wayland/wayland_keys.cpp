// Keys through xkbcommon.  A key press first goes through the compose
// state: a dead key or the first keys of a compose sequence type nothing,
// and the sequence's end types its result, so that "dead acute, e" gives one
// é as it does in every other program on the desktop.
#include "platform/backend/wayland/wayland_keys.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <clocale>
#include <cstdlib>

#include "platform/backend/extra_virtual_keys.h"
#include "platform/code_page.h"
#include "platform/virtual_keys.h"

namespace platform::wayland {
namespace {

struct KeyRow {
  xkb_keysym_t keysym;
  std::uint16_t vk;
};

// Left and right Shift, Ctrl and Alt are one code each, as the old platform
// had them; AltGr (ISO_Level3_Shift) is no Alt, since it types characters.
constexpr KeyRow kNamedKeys[] = {
    {XKB_KEY_BackSpace, VK_BACK},   {XKB_KEY_Tab, VK_TAB},           {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN},    {XKB_KEY_KP_Enter, VK_RETURN},   {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE},      {XKB_KEY_Prior, VK_PRIOR},       {XKB_KEY_Next, VK_NEXT},
    {XKB_KEY_End, VK_END},          {XKB_KEY_Home, VK_HOME},         {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Up, VK_UP},            {XKB_KEY_Right, VK_RIGHT},       {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Insert, VK_INSERT},    {XKB_KEY_Delete, VK_DELETE},     {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},    {XKB_KEY_Control_L, VK_CONTROL}, {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},       {XKB_KEY_Alt_R, VK_MENU},        {XKB_KEY_Pause, VK_PAUSE},
    {XKB_KEY_Caps_Lock, VK_CAPITAL}, {XKB_KEY_Clear, VK_CLEAR},      {XKB_KEY_Print, kVkSnapshot},
    {XKB_KEY_Num_Lock, kVkNumLock}, {XKB_KEY_Scroll_Lock, kVkScroll}, {XKB_KEY_KP_Multiply, kVkMultiply},
    {XKB_KEY_KP_Add, kVkAdd},       {XKB_KEY_KP_Subtract, kVkSubtract}, {XKB_KEY_KP_Decimal, kVkDecimal},
    {XKB_KEY_KP_Divide, kVkDivide}, {XKB_KEY_KP_Insert, VK_NUMPAD0}, {XKB_KEY_KP_Delete, kVkDecimal},
    // The punctuation keys of a US keyboard, by the codes the old keyboard
    // drivers gave them.
    {XKB_KEY_semicolon, 0xBA},      {XKB_KEY_equal, 0xBB},           {XKB_KEY_comma, 0xBC},
    {XKB_KEY_minus, 0xBD},          {XKB_KEY_period, 0xBE},          {XKB_KEY_slash, 0xBF},
    {XKB_KEY_grave, 0xC0},          {XKB_KEY_bracketleft, 0xDB},     {XKB_KEY_backslash, 0xDC},
    {XKB_KEY_bracketright, 0xDD},   {XKB_KEY_apostrophe, 0xDE},
};

// The locale whose compose sequences apply, as the C library would choose it.
const char* ComposeLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "C";
}

}  // namespace

std::uint16_t VirtualKeyOfKeysym(std::uint32_t keysym) {
  if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return static_cast<std::uint16_t>('A' + (keysym - XKB_KEY_a));
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return static_cast<std::uint16_t>(keysym);
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return static_cast<std::uint16_t>(keysym);
  if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12) return static_cast<std::uint16_t>(VK_F1 + (keysym - XKB_KEY_F1));
  if (keysym >= XKB_KEY_F13 && keysym <= XKB_KEY_F24) return static_cast<std::uint16_t>(kVkF13 + (keysym - XKB_KEY_F13));
  if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) {
    return static_cast<std::uint16_t>(VK_NUMPAD0 + (keysym - XKB_KEY_KP_0));
  }
  for (const KeyRow& row : kNamedKeys) {
    if (row.keysym == keysym) return row.vk;
  }
  return 0;
}

KeyboardTranslator::KeyboardTranslator() {
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context_ == nullptr) return;
  composeTable_ = xkb_compose_table_new_from_locale(context_, ComposeLocale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
  if (composeTable_ != nullptr) compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
}

KeyboardTranslator::~KeyboardTranslator() {
  if (compose_ != nullptr) xkb_compose_state_unref(compose_);
  if (composeTable_ != nullptr) xkb_compose_table_unref(composeTable_);
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (context_ != nullptr) xkb_context_unref(context_);
}

bool KeyboardTranslator::SetKeymap(const std::string& keymap) {
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  state_ = nullptr;
  keymap_ = nullptr;
  if (context_ == nullptr) return false;
  keymap_ = xkb_keymap_new_from_buffer(context_, keymap.data(), keymap.size(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                       XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap_ == nullptr) return false;
  state_ = xkb_state_new(keymap_);
  if (compose_ != nullptr) xkb_compose_state_reset(compose_);
  return state_ != nullptr;
}

bool KeyboardTranslator::SetKeymapFromNames(const std::string& layout, const std::string& variant) {
  if (context_ == nullptr) return false;
  const xkb_rule_names names{"evdev", "pc105", layout.c_str(), variant.c_str(), ""};
  xkb_keymap* compiled = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (compiled == nullptr) return false;
  char* text = xkb_keymap_get_as_string(compiled, XKB_KEYMAP_FORMAT_TEXT_V1);
  xkb_keymap_unref(compiled);
  if (text == nullptr) return false;
  const bool made = SetKeymap(text);
  std::free(text);
  return made;
}

void KeyboardTranslator::SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                                      std::uint32_t group) {
  if (state_ != nullptr) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

std::uint32_t KeyboardTranslator::ModifierMask(const char* name) const {
  if (keymap_ == nullptr) return 0;
  const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_, name);
  return index == XKB_MOD_INVALID ? 0 : 1u << index;
}

bool KeyboardTranslator::Repeats(std::uint32_t key) const {
  return keymap_ != nullptr && xkb_keymap_key_repeats(keymap_, key + 8) != 0;
}

void KeyboardTranslator::ModifiersOf(InputEvent& event) const {
  event.shift = xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
  event.ctrl = xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
  event.alt = xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
}

void KeyboardTranslator::Key(std::uint32_t key, bool down, bool repeat, std::vector<InputEvent>& out) {
  if (state_ == nullptr) return;
  const xkb_keycode_t code = key + 8;  // evdev codes start 8 below XKB's
  const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_, code);
  InputEvent event;
  event.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  event.vk = VirtualKeyOfKeysym(keysym);
  // A key whose symbol has no code of its own (é on a French keyboard) takes
  // the code of the key's other symbol (its 2), so that it is still a key.
  for (xkb_level_index_t level = 0; event.vk == 0 && level < 2; ++level) {
    const xkb_keysym_t* symbols = nullptr;
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, code);
    if (xkb_keymap_key_get_syms_by_level(keymap_, code, layout, level, &symbols) > 0) {
      event.vk = VirtualKeyOfKeysym(symbols[0]);
    }
  }
  event.repeat = repeat;
  ModifiersOf(event);
  out.push_back(event);
  if (down) TypedText(keysym, code, out);
}

// Typed characters go through the compose state first.  Control characters
// are never typed text: the platform makes Enter, Tab, Backspace and Esc
// from the keys themselves.  `alt` on a character means Alt is down, so that
// Alt+letter can be a mnemonic; AltGr is not Alt in XKB, so its characters
// come through plain.
void KeyboardTranslator::TypedText(std::uint32_t keysym, std::uint32_t code, std::vector<InputEvent>& out) {
  char32_t typed = 0;
  if (compose_ != nullptr && xkb_compose_state_feed(compose_, keysym) == XKB_COMPOSE_FEED_ACCEPTED) {
    switch (xkb_compose_state_get_status(compose_)) {
      case XKB_COMPOSE_COMPOSING: return;
      case XKB_COMPOSE_CANCELLED: xkb_compose_state_reset(compose_); return;
      case XKB_COMPOSE_COMPOSED: {
        typed = xkb_keysym_to_utf32(xkb_compose_state_get_one_sym(compose_));
        xkb_compose_state_reset(compose_);
        break;
      }
      case XKB_COMPOSE_NOTHING: typed = xkb_state_key_get_utf32(state_, code); break;
    }
  } else {
    typed = xkb_state_key_get_utf32(state_, code);
  }
  if (typed < 0x20 || typed == 0x7F) return;
  const int ansi = AnsiOfUnicode(typed);
  if (ansi < 0) return;
  InputEvent character;
  character.kind = InputEvent::Kind::Char;
  character.ch = static_cast<std::uint8_t>(ansi);
  ModifiersOf(character);
  out.push_back(character);
}

}  // namespace platform::wayland
