// The one backend the platform runs on.
#include "platform/backend/backend.h"

#include <cassert>

namespace platform {
namespace {

std::unique_ptr<Backend>& Installed() {
  static std::unique_ptr<Backend> backend;
  return backend;
}

}  // namespace

Backend& CurrentBackend() {
  assert(Installed() && "no backend installed");
  return *Installed();
}

bool HasBackend() { return static_cast<bool>(Installed()); }

void InstallBackend(std::unique_ptr<Backend> backend) { Installed() = std::move(backend); }

}  // namespace platform
