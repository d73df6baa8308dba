// The headless screen saved as a PNG file: kept apart from the backend so
// that a build without libpng (the web page) can still use the backend.
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/headless/png_file.h"

namespace platform {

bool HeadlessBackend::SaveScreenshot(const std::string& path) const {
  const std::vector<std::uint32_t> screen = Screenshot();
  return WritePng(path, screen.data(), width_, height_, width_);
}

}  // namespace platform
