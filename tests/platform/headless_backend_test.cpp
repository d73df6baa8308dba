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
