// A build without libwayland-client or xkbcommon: no Wayland backend, and
// the program says so when one is asked for.
#include "platform/backend/wayland/wayland_backend.h"

namespace platform {

std::unique_ptr<Backend> CreateWaylandBackend(std::string* error, OutputNightsChanged) {
  if (error != nullptr) *error = "this build of the program has no Wayland backend";
  return nullptr;
}

bool WaylandSessionLockBuilt() { return false; }

}  // namespace platform
