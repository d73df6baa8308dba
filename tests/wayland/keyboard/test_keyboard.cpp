// The Wayland tests' virtual keyboard: one keyboard with a US layout, made
// at start and kept until standard input ends, so that no key is lost to a
// keyboard that has only just appeared.  Commands, one a line, each
// answered "ok" (or "error") once the compositor has them:
//   hello         nothing (the answer says the keyboard is there)
//   type TEXT     each character's key, with Shift where it needs it
//   key NAME      press and release the key of an XKB keysym name
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "tests/wayland/device_client.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

struct Keyboard {
  zwp_virtual_keyboard_v1* keyboard = nullptr;
  xkb_keymap* keymap = nullptr;
  std::uint32_t shiftMask = 0;

  // The key and level that type `keysym`: level 1 is with Shift.
  bool Find(xkb_keysym_t keysym, xkb_keycode_t& key, bool& shifted) const {
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
      for (xkb_level_index_t level = 0; level < 2; ++level) {
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &syms) > 0 && syms[0] == keysym) {
          key = code;
          shifted = level == 1;
          return true;
        }
      }
    }
    return false;
  }

  void Tap(xkb_keycode_t key, bool shifted) {
    if (shifted) zwp_virtual_keyboard_v1_modifiers(keyboard, shiftMask, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(keyboard, device_client::NowMs(), key - 8, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard, device_client::NowMs(), key - 8, WL_KEYBOARD_KEY_STATE_RELEASED);
    if (shifted) zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
  }

  bool Send(xkb_keysym_t keysym) {
    xkb_keycode_t key = 0;
    bool shifted = false;
    if (keysym == XKB_KEY_NoSymbol || !Find(keysym, key, shifted)) return false;
    Tap(key, shifted);
    return true;
  }
};

}  // namespace

int main() {
  device_client::Globals globals{&zwp_virtual_keyboard_manager_v1_interface};
  wl_display* display = device_client::Connect("test_keyboard", globals);
  if (display == nullptr) return 1;
  auto* manager = static_cast<zwp_virtual_keyboard_manager_v1*>(globals.manager);
  wl_seat* seat = globals.seat;
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  Keyboard keyboard;
  keyboard.keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keyboard.keymap == nullptr) {
    std::fputs("test_keyboard: cannot compile a US keymap\n", stderr);
    return 1;
  }
  keyboard.shiftMask = 1u << xkb_keymap_mod_get_index(keyboard.keymap, XKB_MOD_NAME_SHIFT);
  char* text = xkb_keymap_get_as_string(keyboard.keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  const std::size_t size = std::strlen(text) + 1;
  const int fd = memfd_create("test-keymap", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) return 1;
  keyboard.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
  zwp_virtual_keyboard_v1_keymap(keyboard.keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
  close(fd);
  wl_display_roundtrip(display);

  std::string line;
  while (std::getline(std::cin, line)) {
    bool sent = true;
    if (line.rfind("type ", 0) == 0) {
      for (char c : line.substr(5)) sent = keyboard.Send(xkb_utf32_to_keysym(static_cast<unsigned char>(c))) && sent;
    } else if (line.rfind("key ", 0) == 0) {
      sent = keyboard.Send(xkb_keysym_from_name(line.substr(4).c_str(), XKB_KEYSYM_NO_FLAGS));
    } else if (line != "hello") {
      sent = false;
    }
    sent = wl_display_roundtrip(display) >= 0 && sent;
    std::printf("%s\n", sent ? "ok" : "error");
    std::fflush(stdout);
  }
  zwp_virtual_keyboard_v1_destroy(keyboard.keyboard);
  wl_display_roundtrip(display);
  std::free(text);
  xkb_keymap_unref(keyboard.keymap);
  xkb_context_unref(context);
  wl_display_disconnect(display);
  return 0;
}
