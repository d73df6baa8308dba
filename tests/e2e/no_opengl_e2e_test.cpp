// The program draws every pixel itself and needs no OpenGL: run with OpenGL
// libraries that end whoever loads them (tests/e2e/opengl_poison), each way
// of showing it draws, and ends as a user ends it, with its usual exit code.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "program_on_display.h"
#include "xvfb_harness.h"

namespace gourdlight::e2e {
namespace {

constexpr int kTimeoutMs = 15000;
constexpr char kPoisonLine[] = "opengl_poison: the program loaded an OpenGL library";

enum class Ending { Key, CloseButton, Escape };

struct Case {
  const char* name;
  std::vector<std::string> arguments;
  Ending ending;
  int exitCode;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class NoOpenGlOnDisplay : public ProgramOnDisplay, public testing::WithParamInterface<Case> {};

// Something other than black on the screen: the saver's figures, the
// window's night with its figures, or the dialog's grey face.
int LitPixels(const Image& image) {
  int lit = 0;
  for (std::uint32_t pixel : image.pixels) {
    const int r = (pixel >> 16) & 0xFF;
    const int g = (pixel >> 8) & 0xFF;
    const int b = pixel & 0xFF;
    lit += (r + g + b > 150) ? 1 : 0;
  }
  return lit;
}

TEST_P(NoOpenGlOnDisplay, ItDrawsAndEndsWithoutLoadingOpenGl) {
  const Case& c = GetParam();
  auto program = StartProgram(c.arguments, {"LD_LIBRARY_PATH=" GOURDLIGHT_OPENGL_POISON_DIR});
  ASSERT_TRUE(program);
  const std::string window = WaitForWindowOf(*display_, program->Pid(), kTimeoutMs);
  ASSERT_FALSE(window.empty()) << "no window; stderr: " << program->Errors();
  const bool drawn = WaitUntil(
      [&] {
        Image shot;
        return program->Running() && Shot(std::string("drawn-") + c.name, &shot) && LitPixels(shot) > 2000;
      },
      kTimeoutMs, 100);
  ASSERT_TRUE(drawn) << "nothing drawn; stderr: " << program->Errors();
  switch (c.ending) {
    case Ending::Key: ASSERT_TRUE(RunTool({"xdotool", "key", "space"}, *display_)); break;
    case Ending::CloseButton: ASSERT_TRUE(SendCloseRequest(*display_, window)); break;
    case Ending::Escape: ASSERT_TRUE(SendKeys(*display_, window, {"Escape"})); break;
  }
  int code = -1;
  ASSERT_TRUE(program->WaitForExit(kTimeoutMs, &code)) << program->Errors();
  EXPECT_EQ(program->Errors().find(kPoisonLine), std::string::npos) << program->Errors();
  EXPECT_EQ(code, c.exitCode) << program->Errors();
}

INSTANTIATE_TEST_SUITE_P(
    EveryPlaceToDraw, NoOpenGlOnDisplay,
    testing::Values(Case{"saver", {"/s"}, Ending::Key, 0}, Case{"saver-with-fps", {"--fps", "/s"}, Ending::Key, 0},
                    Case{"own-window", {"--window"}, Ending::CloseButton, 0},
                    Case{"own-window-with-fps", {"--window", "--fps"}, Ending::CloseButton, 0},
                    Case{"dialog", {"/c"}, Ending::Escape, 1}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace gourdlight::e2e
