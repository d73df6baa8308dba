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

// A window of the case: where it stands, what kind it is, and the size of
// the frame presented into it (0 x 0: none).
struct WindowCase {
  platform::ScreenRect bounds;
  bool fullscreenTopmost;
  bool popup;  // owned by the window before it
  int frameWidth;
  int frameHeight;
};

struct ScreenCase {
  const char* name;
  std::vector<WindowCase> windows;
};

// Reading the screen without a copy shows exactly the screenshot, whether
// one window's frame is the screen or the screen has to be put together.
TEST(HeadlessBackendPresent, ScreenPixelsAreTheScreenshot) {
  constexpr int kWidth = 64;
  constexpr int kHeight = 48;
  const ScreenCase cases[] = {
      {"nothing at all", {}},
      {"a full-screen window not yet presented", {{{0, 0, kWidth, kHeight}, true, false, 0, 0}}},
      {"a full-screen window's frame", {{{0, 0, kWidth, kHeight}, true, false, kWidth, kHeight}}},
      {"a frame higher than the screen", {{{0, 0, kWidth, kHeight + 8}, true, false, kWidth, kHeight + 8}}},
      {"a frame narrower than the screen", {{{0, 0, kWidth, kHeight}, true, false, kWidth - 1, kHeight}}},
      {"a frame wider than the screen", {{{0, 0, kWidth + 8, kHeight}, true, false, kWidth + 8, kHeight}}},
      {"a full-screen window off the corner", {{{1, 0, kWidth, kHeight}, true, false, kWidth, kHeight}}},
      {"a small full-screen window", {{{10, 5, 20, 10}, true, false, 20, 10}}},
      {"a decorated window under a full-screen one",
       {{{0, 0, kWidth, kHeight}, true, false, kWidth, kHeight}, {{4, 30, 20, 10}, false, false, 20, 10}}},
      {"a popup over a decorated window",
       {{{0, 0, kWidth, kHeight}, false, false, kWidth, kHeight}, {{8, 8, 16, 16}, false, true, 16, 16}}},
      {"a decorated window over another",
       {{{0, 0, kWidth, kHeight}, false, false, kWidth, kHeight}, {{5, 25, 30, 10}, false, false, 30, 10}}},
      {"a full-screen window over a later decorated one",
       {{{10, 5, 20, 10}, true, false, 20, 10}, {{0, 0, kWidth, kHeight}, false, false, kWidth, kHeight}}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::HeadlessBackend backend(kWidth, kHeight);
    std::vector<platform::NativeWindowId> ids;
    for (std::size_t i = 0; i < c.windows.size(); ++i) {
      const WindowCase& w = c.windows[i];
      platform::NativeWindowDesc desc;
      desc.bounds = w.bounds;
      desc.fullscreenTopmost = w.fullscreenTopmost;
      desc.owner = w.popup ? ids.back() : 0;
      ids.push_back(backend.CreateNativeWindow(desc));
    }
    // Presented twice, so that a buffer kept from the first reading would show.
    for (std::uint32_t round = 1; round <= 2; ++round) {
      for (std::size_t i = 0; i < c.windows.size(); ++i) {
        const WindowCase& w = c.windows[i];
        if (w.frameWidth == 0) continue;
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(w.frameWidth) * w.frameHeight);
        for (std::size_t p = 0; p < frame.size(); ++p) frame[p] = round << 20 | static_cast<std::uint32_t>(i) << 16 | p;
        backend.Present(ids[i], frame.data(), w.frameWidth, w.frameHeight, w.frameWidth);
      }
      const std::vector<std::uint32_t> screenshot = backend.Screenshot();
      const std::uint32_t* pixels = backend.ScreenPixels();
      ASSERT_NE(pixels, nullptr);
      int wrong = 0;
      for (std::size_t p = 0; p < screenshot.size(); ++p) wrong += pixels[p] != screenshot[p];
      EXPECT_EQ(wrong, 0) << "round " << round;
    }
  }
}

// The clock observer hears of every move of the clock, and only of moves:
// where the wait ends, whether at a deadline, a scripted event, the time
// limit or never; a poll moves nothing.
TEST(HeadlessBackendClock, ObserverHearsWhereEachWaitTakesTheClock) {
  platform::HeadlessBackend backend;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> moves;
  backend.ObserveClock([&](std::uint64_t from, std::uint64_t to) { moves.emplace_back(from, to); });
  backend.SetTimeLimit(1000);
  backend.MoveMouse(1, 1, 70);
  platform::InputEvent event;
  EXPECT_FALSE(backend.WaitEvent(event, 0));    // a poll
  EXPECT_FALSE(backend.WaitEvent(event, 50));   // to the deadline
  EXPECT_TRUE(backend.WaitEvent(event, 100));   // to the scripted move at 70
  EXPECT_FALSE(backend.WaitEvent(event, 70));   // a poll again
  EXPECT_TRUE(backend.WaitEvent(event, 5000));  // to the time limit
  EXPECT_EQ(event.kind, platform::InputEvent::Kind::Terminate);
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected{{0, 50}, {50, 70}, {70, 1000}};
  EXPECT_EQ(moves, expected);
}

TEST(HeadlessBackendClock, ObserverCanEndTheRunBeforeTheClockMoves) {
  platform::HeadlessBackend backend;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> moves;
  backend.ObserveClock([&](std::uint64_t from, std::uint64_t to) {
    moves.emplace_back(from, to);
    if (moves.size() == 2) backend.RequestTerminate(0);
  });
  platform::InputEvent event;
  EXPECT_FALSE(backend.WaitEvent(event, 40));
  EXPECT_TRUE(backend.WaitEvent(event, UINT64_MAX));
  EXPECT_EQ(event.kind, platform::InputEvent::Kind::Terminate);
  EXPECT_EQ(event.exitCode, 0);
  EXPECT_EQ(backend.NowMs(), 40u);
  EXPECT_FALSE(backend.ScriptExhausted());
  EXPECT_EQ(backend.TerminationExitCode(), 0);
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected{{0, 40}, {40, UINT64_MAX}};
  EXPECT_EQ(moves, expected);
}

}  // namespace
