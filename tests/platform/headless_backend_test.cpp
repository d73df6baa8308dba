// The headless backend's own frames: what a window shows on the screenshot
// is exactly the frame presented into it, with or without padding at the
// end of each source row.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/backend/headless/headless_backend.h"

namespace {

struct FrameCase {
  const char* name;
  int width;
  int height;
  int pitch;  // source pixels per row
};

TEST(HeadlessBackendPresent, WindowShowsTheFramePresentedIntoIt) {
  const FrameCase cases[] = {{"one block", 16, 8, 16}, {"padded rows", 16, 8, 21}};
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::HeadlessBackend backend(64, 48);
    platform::NativeWindowDesc desc;
    desc.fullscreenTopmost = true;
    desc.bounds = {10, 5, c.width, c.height};
    const platform::NativeWindowId window = backend.CreateNativeWindow(desc);
    // Every source pixel its own colour; the padding a colour no frame pixel has.
    std::vector<std::uint32_t> source(static_cast<std::size_t>(c.pitch) * c.height, 0xFF00FF);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) source[static_cast<std::size_t>(y) * c.pitch + x] = (y << 8) | x;
    }
    backend.Present(window, source.data(), c.width, c.height, c.pitch);
    EXPECT_EQ(backend.FramesPresented(window), 1);
    const std::vector<std::uint32_t> screen = backend.Screenshot();
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        wrong += screen[static_cast<std::size_t>(5 + y) * 64 + 10 + x] != static_cast<std::uint32_t>((y << 8) | x);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
