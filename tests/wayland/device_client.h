// What the tests' own input devices (keyboard/ and pointer/) share: the
// connection to the compositor, the seat and the one manager global each
// makes its device with, and the clock their events are stamped with.
#pragma once

#include <time.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace device_client {

struct Globals {
  const wl_interface* managerInterface = nullptr;
  wl_seat* seat = nullptr;
  void* manager = nullptr;
};

inline void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, globals->managerInterface->name) == 0 && globals->manager == nullptr) {
    globals->manager = wl_registry_bind(registry, name, globals->managerInterface, 1);
  }
}

inline void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

inline const wl_registry_listener kRegistryListener = {.global = OnGlobal, .global_remove = OnGlobalRemove};

// Connects and binds the seat and the manager; null, after one line on
// stderr naming `program`, when either is missing.
inline wl_display* Connect(const char* program, Globals& globals) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: no Wayland display\n", program);
    return nullptr;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_display_roundtrip(display);
  if (globals.seat == nullptr || globals.manager == nullptr) {
    std::fprintf(stderr, "%s: the compositor offers no %s\n", program, globals.managerInterface->name);
    wl_display_disconnect(display);
    return nullptr;
  }
  return display;
}

inline std::uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}  // namespace device_client
