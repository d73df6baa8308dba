// What the saver's shared image shows on a real X display: the partial
// demo steps its squares (asked with SIGUSR1, as a daemon's window gets no
// keys) while drawing into the root window, into a daemon's window, and
// full screen with the frame rate shown; after every step, and after a
// window laid over it went away, the screen must show exactly the frame,
// pixel for pixel (outside the frame rate's strip).
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "host_window.h"
#include "program_on_display.h"
#include "sdl_demo.h"
#include "xvfb_harness.h"

namespace gourdlight::e2e {
namespace {

constexpr int kTimeoutMs = 10000;
constexpr std::uint32_t kHostColour = 0x3366AA;
constexpr std::uint32_t kCoverColour = 0x22AA44;  // in no frame of the demo
// Wider and taller than the frame rate's strip at any size ("FPS: 999.9"
// in cells of 3 pixels is 123 x 21).
constexpr int kFpsStripWidth = 140;
constexpr int kFpsStripHeight = 24;

struct PresentCase {
  const char* mode;
  bool inHost;     // draws into a window the test made at (kHostX, kHostY)
  bool showsFps;   // the bottom-left corner holds the frame rate
};
void PrintTo(const PresentCase& c, std::ostream* out) { *out << c.mode; }

constexpr int kHostX = 60;
constexpr int kHostY = 40;
constexpr int kHostWidth = 400;
constexpr int kHostHeight = 300;

std::string CaseName(const testing::TestParamInfo<PresentCase>& info) {
  std::string name = info.param.mode;
  for (char& ch : name) ch = ch == '-' ? '_' : ch;
  return name;
}

class SharedImagePresents : public ProgramOnDisplay, public testing::WithParamInterface<PresentCase> {
 protected:
  // Pixels of `shot` in the frame's place (at `left`, `top`) that are not
  // the frame's.
  static int WrongPixels(const Image& shot, const std::vector<std::uint32_t>& frame, int left, int top, int width,
                         int height, bool showsFps) {
    if (shot.width < left + width || shot.height < top + height) return width * height;
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (showsFps && x < kFpsStripWidth && y >= height - kFpsStripHeight) continue;
        wrong += shot.At(left + x, top + y) != frame[static_cast<std::size_t>(y) * width + x] ? 1 : 0;
      }
    }
    return wrong;
  }
};

TEST_P(SharedImagePresents, EachStepShowsExactlyTheFrame) {
  const PresentCase& c = GetParam();
  // The root window is drawn on a display of its own, so that nothing the
  // other tests left there is in the way and nothing stays behind.
  std::unique_ptr<XDisplay> privateDisplay;
  const XDisplay* display = display_.get();
  if (!c.inHost && !c.showsFps) {
    std::string why;
    privateDisplay = XDisplay::StartPrivate(640, 480, &why);
    if (!privateDisplay) GTEST_SKIP() << why;
    display = privateDisplay.get();
  }
  std::unique_ptr<HostWindow> host;
  std::vector<std::string> environment{std::string("GOURDLIGHT_SDL_DEMO=") + c.mode};
  if (c.inHost) {
    host = HostWindow::Create(*display, kHostX, kHostY, kHostWidth, kHostHeight, kHostColour);
    ASSERT_TRUE(host);
    environment.push_back("GOURDLIGHT_SDL_DEMO_WINDOW=" + host->Id());
  }
  std::unique_ptr<Process> demo = Process::Start(DemoCommand(), environment, *display);
  ASSERT_TRUE(demo);
  ASSERT_TRUE(WaitUntil([&] { return demo->Output().find("ready") != std::string::npos || !demo->Running(); },
                        kTimeoutMs));
  ASSERT_TRUE(demo->Running()) << demo->Errors();
  const int left = c.inHost ? kHostX : 0;
  const int top = c.inHost ? kHostY : 0;
  const int width = c.inHost ? kHostWidth : display->Width();
  const int height = c.inHost ? kHostHeight : display->Height();
  for (int step = 0; step <= 4; ++step) {
    if (step > 0) {
      demo->Signal(SIGUSR1);
      const std::string done = "step=" + std::to_string(step) + "\n";
      ASSERT_TRUE(WaitUntil([&] { return demo->Output().find(done) != std::string::npos; }, kTimeoutMs))
          << demo->Errors();
    }
    const std::vector<std::uint32_t> expected = PartialDemoFrame(width, height, step);
    // The image goes to the server without a round trip, so the screen may
    // be a moment behind the demo's line: it is looked at until it matches.
    const std::string path = home_ + "/" + c.mode + "-" + std::to_string(step) + ".png";
    int wrong = -1;
    WaitUntil(
        [&] {
          Image shot;
          if (!TakeScreenshot(*display, path, &shot)) return false;
          wrong = WrongPixels(shot, expected, left, top, width, height, c.showsFps);
          return wrong == 0;
        },
        kTimeoutMs, 100);
    EXPECT_EQ(wrong, 0) << c.mode << " step " << step << ": see " << path;
  }
  // A window laid over the frame and taken away again: what it covered is
  // shown again.  (Under a window manager it may stay below the saver's
  // window; the screen must show the frame either way.)
  {
    std::unique_ptr<HostWindow> cover =
        HostWindow::Create(*display, left + width / 4, top + height / 4, width / 2, height / 2, kCoverColour);
    ASSERT_TRUE(cover);
    const bool shown = WaitUntil(
        [&] {
          Image shot;
          return TakeScreenshot(*display, home_ + "/covered.png", &shot) &&
                 shot.CountOf(kCoverColour, left, top, left + width, top + height) > 0;
        },
        2000, 50);
    // On a bare server a window mapped last is on top, so the frame really
    // was covered before it is checked again.
    if (XDisplay::WindowManager().empty()) {
      EXPECT_TRUE(shown) << c.mode << ": the window laid over the frame never showed";
    }
    cover->Destroy();
  }
  const std::vector<std::uint32_t> last = PartialDemoFrame(width, height, 4);
  int wrong = -1;
  WaitUntil(
      [&] {
        Image shot;
        if (!TakeScreenshot(*display, home_ + "/uncovered.png", &shot)) return false;
        wrong = WrongPixels(shot, last, left, top, width, height, c.showsFps);
        return wrong == 0;
      },
      kTimeoutMs, 100);
  EXPECT_EQ(wrong, 0) << c.mode << " after a window over it went away";
  demo->Signal(SIGTERM);
  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 128 + SIGTERM) << demo->Errors();
}

INSTANTIATE_TEST_SUITE_P(Modes, SharedImagePresents,
                         testing::Values(PresentCase{"partial-root", false, false},
                                         PresentCase{"partial-window", true, false},
                                         PresentCase{"partial-fps", false, true}),
                         CaseName);

}  // namespace
}  // namespace gourdlight::e2e
