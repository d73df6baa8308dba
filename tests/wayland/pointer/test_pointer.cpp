// The Wayland tests' virtual pointer: one pointer, made at start and kept
// until standard input ends, so that the seat has a pointer before the
// saver shows and no event is lost to a pointer that has only just
// appeared.  Commands, one a line, each answered "ok" (or "error") once the
// compositor has them:
//   hello         nothing (the answer says the pointer is there)
//   wheel N       N notches of the vertical wheel (negative: up)
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/wayland/device_client.h"
#include "virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// One notch of a wheel, as a mouse's driver reports it.
constexpr double kNotch = 15.0;

}  // namespace

int main() {
  device_client::Globals globals{&zwlr_virtual_pointer_manager_v1_interface};
  wl_display* display = device_client::Connect("test_pointer", globals);
  if (display == nullptr) return 1;
  auto* manager = static_cast<zwlr_virtual_pointer_manager_v1*>(globals.manager);
  wl_seat* seat = globals.seat;
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  wl_display_roundtrip(display);

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    bool sent = true;
    if (command == "wheel") {
      int notches = 0;
      sent = static_cast<bool>(words >> notches);
      if (sent) {
        zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
        zwlr_virtual_pointer_v1_axis_discrete(pointer, device_client::NowMs(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                              wl_fixed_from_double(kNotch * notches), notches);
        zwlr_virtual_pointer_v1_frame(pointer);
      }
    } else if (command != "hello") {
      sent = false;
    }
    sent = wl_display_roundtrip(display) >= 0 && sent;
    std::printf("%s\n", sent ? "ok" : "error");
    std::fflush(stdout);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
