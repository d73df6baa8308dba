// The program's choice of backend, seen from outside: no display is one
// clear line and exit code 2, a malformed --scale is refused the same way,
// and --scale 2 shows the saver in blocks of 2 x 2 display pixels.
#include <gtest/gtest.h>

#include "app/backend_choice.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "program_on_display.h"
#include "xvfb_harness.h"

namespace gourdlight::e2e {
namespace {

constexpr int kTimeoutMs = 10000;

TEST(SdlBackendChoice, AutomaticScaleDoublesOnlyVeryWideDesktops) {
  const std::pair<int, int> cases[] = {{640, 1}, {1920, 1}, {2999, 1}, {3000, 2}, {3840, 2}, {7680, 2}};
  for (const auto& [width, scale] : cases) EXPECT_EQ(platform::AutomaticScaleFor(width), scale) << width;
}

struct RefusalCase {
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  const char* stderrStart;
  const char* stderrHas;
};

TEST_F(ProgramOnDisplay, WithoutADisplayOrWithABadScaleItSaysSoAndEnds) {
  const std::vector<std::string> noDisplay{"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};
  const RefusalCase cases[] = {
      {{"/s"}, noDisplay, "gourdlight: no display (set DISPLAY, or use --headless)\n", ""},
      {{"/c"}, noDisplay, "gourdlight: no display (set DISPLAY, or use --headless)\n", ""},
      {{"/s"}, {"DISPLAY=:4999", "WAYLAND_DISPLAY="}, "gourdlight: no display (", "set DISPLAY, or use --headless)"},
      {{"--scale", "0", "/s"}, {}, "gourdlight: --scale needs a number from 1 to 8", "\"0\""},
      {{"--scale", "9", "/s"}, {}, "gourdlight: --scale needs a number from 1 to 8", "\"9\""},
      {{"--scale", "two", "/s"}, {}, "gourdlight: --scale needs a number from 1 to 8", "\"two\""},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + (c.environment.empty() ? "" : c.environment[0]));
    std::unique_ptr<Process> program = StartProgram(c.arguments, c.environment);
    ASSERT_TRUE(program);
    int code = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeoutMs, &code));
    EXPECT_EQ(code, app::kExitNoBackend);
    const std::string errors = program->Errors();
    EXPECT_EQ(errors.rfind(c.stderrStart, 0), 0u) << errors;
    EXPECT_NE(errors.find(c.stderrHas), std::string::npos) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
  }
}

TEST_F(ProgramOnDisplay, ScaleTwoShowsTheSaverInTwoByTwoBlocks) {
  std::unique_ptr<Process> saver = StartProgram({"--scale", "2", "/s"}, {});
  ASSERT_TRUE(saver);
  const std::string window = WaitForWindowOf(*display_, saver->Pid(), kTimeoutMs);
  ASSERT_FALSE(window.empty()) << saver->Errors();
  // Wait for a frame with figures in it (more than the background colour)
  // in which every 2 x 2 block is one colour.  A screenshot may catch the
  // display half-way through a present, so one torn picture is not a
  // failure; an unscaled picture of figures never passes at all.
  Image shot;
  const std::string path = home_ + "/scaled-saver.png";
  const auto brokenBlocks = [&] {
    int broken = 0;
    for (int y = 0; y + 1 < shot.height; y += 2) {
      for (int x = 0; x + 1 < shot.width; x += 2) {
        const std::uint32_t c = shot.At(x, y);
        broken += (shot.At(x + 1, y) != c || shot.At(x, y + 1) != c || shot.At(x + 1, y + 1) != c) ? 1 : 0;
      }
    }
    return broken;
  };
  EXPECT_TRUE(WaitUntil(
      [&] { return TakeScreenshot(*display_, path, &shot) && shot.CountColours() > 8 && brokenBlocks() == 0; },
      kTimeoutMs, 200))
      << "no screenshot showed the figures in whole 2 x 2 blocks; the last had " << brokenBlocks()
      << " broken blocks";
  ASSERT_TRUE(saver->Running()) << saver->Errors();
  ASSERT_TRUE(SendKeys(*display_, WaitForWindowOf(*display_, saver->Pid(), kTimeoutMs), {"space"}));
  int code = -1;
  ASSERT_TRUE(saver->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 0) << saver->Errors();
}

}  // namespace
}  // namespace gourdlight::e2e
