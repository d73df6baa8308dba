// The keyboard as the platform knows it, made from the compositor's keymap:
// xkbcommon turns each key into a keysym and typed text, with the layout,
// its dead keys and the locale's compose sequences, and this file turns
// those into the old virtual-key codes and ANSI characters.  It has no
// connection of its own, so a keymap compiled from names shows the same
// translation without a compositor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace platform::wayland {

// The old virtual-key code of an XKB keysym, or 0 when it has none.
std::uint16_t VirtualKeyOfKeysym(std::uint32_t keysym);

class KeyboardTranslator {
 public:
  KeyboardTranslator();
  ~KeyboardTranslator();
  KeyboardTranslator(const KeyboardTranslator&) = delete;
  KeyboardTranslator& operator=(const KeyboardTranslator&) = delete;

  // Replaces the keymap (the compositor may send a new one at any time)
  // with the text form `keymap`.  False, keeping no keymap, when it does
  // not compile.
  bool SetKeymap(const std::string& keymap);
  // A keymap from rule names ("us", "de" with variant "nodeadkeys", ...),
  // as the tests use it.
  bool SetKeymapFromNames(const std::string& layout, const std::string& variant = "");
  bool HasKeymap() const { return state_ != nullptr; }

  // The compositor's modifier state, replacing what was there.
  void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);

  // Key `key` (a Linux evdev code, as wl_keyboard sends it) pressed or
  // released: the key event and, for a press that types something, its
  // characters go to `out`.  Without a keymap nothing is sent.
  void Key(std::uint32_t key, bool down, bool repeat, std::vector<InputEvent>& out);
  // The mask of a modifier by its XKB name ("Shift", "Mod5"), as the
  // compositor's modifier state counts it; 0 when the keymap has none.
  std::uint32_t ModifierMask(const char* name) const;
  // Whether the keymap repeats this key while it is held.
  bool Repeats(std::uint32_t key) const;

 private:
  void ModifiersOf(InputEvent& event) const;
  void TypedText(std::uint32_t keysym, std::uint32_t code, std::vector<InputEvent>& out);

  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  xkb_compose_table* composeTable_ = nullptr;
  xkb_compose_state* compose_ = nullptr;
};

}  // namespace platform::wayland
