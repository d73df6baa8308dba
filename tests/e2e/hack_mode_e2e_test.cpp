// The real program as a saver daemon runs it: drawing into a window the test
// made (--window-id, and --root with $XSCREENSAVER_WINDOW), into a window of
// its own (--window), following the window's size, never ending on input,
// grabbing nothing, and ending when the window goes or a signal comes.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "host_window.h"
#include "program_on_display.h"
#include "xvfb_harness.h"

namespace gourdlight::e2e {
namespace {

constexpr int kTimeoutMs = 15000;
// How long a run without --fps is watched for a rate that must not come.
constexpr int kNoRateWatchMs = 3000;
// The host's own colour, which no sprite and no black frame has.
constexpr std::uint32_t kHostColour = 0x3366AA;

bool IsFigureOrange(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF;
  const int g = (pixel >> 8) & 0xFF;
  const int b = pixel & 0xFF;
  return r >= 140 && g >= 40 && g * 4 <= r * 3 && b * 2 <= g;
}

struct Area {
  int left;
  int top;
  int right;
  int bottom;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

int CountOrangeIn(const Image& image, const Area& area) {
  int count = 0;
  for (int y = area.top; y < area.bottom && y < image.height; ++y) {
    for (int x = area.left; x < area.right && x < image.width; ++x) count += IsFigureOrange(image.At(x, y)) ? 1 : 0;
  }
  return count;
}

// Pixels outside `area` that differ between two screenshots.
int ChangedOutside(const Image& a, const Image& b, const Area& area) {
  if (a.width != b.width || a.height != b.height) return -1;
  int changed = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (!area.Contains(x, y) && a.At(x, y) != b.At(x, y)) ++changed;
    }
  }
  return changed;
}

int ChangedInside(const Image& a, const Image& b, const Area& area) {
  int changed = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) changed += a.At(x, y) != b.At(x, y) ? 1 : 0;
  }
  return changed;
}

class HackModeOnDisplay : public ProgramOnDisplay {
 protected:
  void TearDown() override {
    program_.reset();
    host_.reset();
    ProgramOnDisplay::TearDown();
  }

  void MakeHost(int x, int y, int width, int height) {
    host_ = HostWindow::Create(*display_, x, y, width, height, kHostColour);
    ASSERT_TRUE(host_);
    area_ = Area{x, y, x + width, y + height};
    // The host shows its colour before anything else is started.
    ASSERT_TRUE(WaitUntil(
        [&] {
          Image shot;
          return Shot("host", &shot) && shot.CountOf(kHostColour, area_.left, area_.top, area_.right, area_.bottom) ==
                                            width * height;
        },
        kTimeoutMs, 50));
  }

  // Waits until at least `figurePixels` of figure orange show in `area`.
  bool WaitForFigures(const Area& area, int figurePixels, Image* shot) {
    return WaitUntil(
        [&] { return program_->Running() && Shot("figures", shot) && CountOrangeIn(*shot, area) >= figurePixels; },
        kTimeoutMs, 100);
  }

  // A host at (x, y) with the program drawing into it, once at least
  // `figurePixels` of figure orange show there.
  void StartInHost(int x, int y, int width, int height, int figurePixels) {
    MakeHost(x, y, width, height);
    program_ = StartProgram({"--window-id", host_->Id()});
    ASSERT_TRUE(program_);
    Image shot;
    ASSERT_TRUE(WaitForFigures(area_, figurePixels, &shot)) << "stderr: " << program_->Errors();
  }

  std::unique_ptr<HostWindow> host_;
  Area area_{};
  std::unique_ptr<Process> program_;
};

// A daemon's full-screen window and its small preview (100 x 75): the
// figures move inside the host, which keeps its size, and not one pixel
// outside it changes.
TEST_F(HackModeOnDisplay, WindowIdDrawsMovingFiguresInsideTheHostAndNothingOutside) {
  const struct {
    int x, y, width, height, figurePixels;
  } hosts[] = {{120, 90, 400, 300, 400}, {500, 400, 100, 75, 100}};
  for (const auto& h : hosts) {
    SCOPED_TRACE(std::to_string(h.width) + "x" + std::to_string(h.height));
    MakeHost(h.x, h.y, h.width, h.height);
    Image before;
    ASSERT_TRUE(Shot("before", &before));
    program_ = StartProgram({"--window-id", host_->Id()});
    ASSERT_TRUE(program_);
    Image first;
    ASSERT_TRUE(WaitForFigures(area_, h.figurePixels, &first)) << "stderr: " << program_->Errors();
    // The frame fills the host: none of its own colour is left.
    EXPECT_EQ(first.CountOf(kHostColour, area_.left, area_.top, area_.right, area_.bottom), 0);
    EXPECT_EQ(ChangedOutside(before, first, area_), 0);
    Image later;
    ASSERT_TRUE(WaitUntil(
        [&] { return Shot("later", &later) && ChangedInside(first, later, area_) > h.width * h.height / 600; },
        kTimeoutMs, 100))
        << "the figures did not move";
    EXPECT_EQ(ChangedOutside(before, later, area_), 0);
    EXPECT_TRUE(program_->Running());
    int width = 0;
    int height = 0;
    ASSERT_TRUE(host_->Size(&width, &height));
    EXPECT_EQ(width, h.width);
    EXPECT_EQ(height, h.height);
    program_.reset();
    host_.reset();
  }
}

TEST_F(HackModeOnDisplay, AResizedHostGetsFiguresAtItsNewSize) {
  MakeHost(40, 40, 300, 200);
  program_ = StartProgram({"-window-id", std::to_string(host_->Xid())});
  ASSERT_TRUE(program_);
  Image shot;
  ASSERT_TRUE(WaitForFigures(area_, 200, &shot)) << "stderr: " << program_->Errors();
  ASSERT_TRUE(host_->Resize(700, 500));
  const Area grown{40, 40, 740, 540};
  // The frame covers the whole new size (no host colour shows through) and
  // figures come into the part that was not there before.
  const Area added{340, 40, 740, 540};
  const bool followed = WaitUntil(
      [&] {
        return Shot("grown", &shot) && shot.CountOf(kHostColour, grown.left, grown.top, grown.right, grown.bottom) == 0 &&
               CountOrangeIn(shot, added) > 300;
      },
      kTimeoutMs, 100);
  EXPECT_TRUE(followed) << "stderr: " << program_->Errors();
  ASSERT_TRUE(host_->Resize(160, 120));
  const Area shrunk{40, 40, 200, 160};
  EXPECT_TRUE(WaitUntil(
      [&] { return Shot("shrunk", &shot) && CountOrangeIn(shot, shrunk) > 100 && CountOrangeIn(shot, added) == 0; },
      kTimeoutMs, 100));
  EXPECT_TRUE(program_->Running());
}

TEST_F(HackModeOnDisplay, DestroyingTheHostEndsTheProgramQuietlyWithThree) {
  ASSERT_NO_FATAL_FAILURE(StartInHost(100, 100, 320, 240, 200));
  const auto destroyed = std::chrono::steady_clock::now();
  host_->Destroy();
  int code = -1;
  ASSERT_TRUE(program_->WaitForExit(kTimeoutMs, &code));
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - destroyed).count();
  std::printf("ended %lld ms after its window was destroyed\n", static_cast<long long>(elapsed));
  EXPECT_EQ(code, 3);
  EXPECT_EQ(program_->EndingSignal(), 0);
  EXPECT_EQ(program_->Errors(), "");
}

TEST_F(HackModeOnDisplay, NoInputEndsItAndNothingIsGrabbedEvenWithProtectionOn) {
  FILE* file = std::fopen((home_ + "/control.ini").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("[ScreenSaver.Gourdlight]\nPWProtected=1\n", file);
  std::fclose(file);
  ASSERT_NO_FATAL_FAILURE(StartInHost(100, 100, 320, 240, 200));
  bool keyboard = false;
  bool pointer = false;
  ASSERT_TRUE(OthersCanGrab(*display_, &keyboard, &pointer));
  EXPECT_TRUE(keyboard);
  EXPECT_TRUE(pointer);
  ASSERT_TRUE(MoveMouse(*display_, 200, 200));
  ASSERT_TRUE(MoveMouse(*display_, 300, 250));
  ASSERT_TRUE(Click(*display_, 1));
  ASSERT_TRUE(RunTool({"xdotool", "key", "space", "Escape", "a"}, *display_));
  // Still drawing afterwards: the figures keep moving.
  Image after;
  ASSERT_TRUE(Shot("after-input", &after));
  EXPECT_TRUE(WaitUntil([&] { Image now; return Shot("moving", &now) && ChangedInside(after, now, area_) > 200; },
                        kTimeoutMs, 100));
  EXPECT_TRUE(program_->Running()) << "stderr: " << program_->Errors();
}

// With no figures the frame is black: --fps puts white letters into the
// bottom-left corner only, and without it not one pixel is anything but black.
// Each run gets a fresh host: a window keeps what the last program drew into
// it, so only the host's own colour going proves the new program has drawn.
TEST_F(HackModeOnDisplay, FpsShowsInTheBottomLeftCornerOnlyWhenAskedFor) {
  const Area corner{100, 100 + 240 - 24, 100 + 120, 100 + 240};
  for (const bool fps : {true, false}) {
    SCOPED_TRACE(fps ? "--fps" : "no --fps");
    ASSERT_NO_FATAL_FAILURE(MakeHost(100, 100, 320, 240));
    std::vector<std::string> arguments{"--window-id", host_->Id(), "--jack-o-lanterns", "0", "--pumpkins", "0",
                                       "--witches", "0"};
    if (fps) arguments.push_back("-fps");
    program_ = StartProgram(arguments);
    ASSERT_TRUE(program_);
    Image shot;
    // Black all over first, then (a second later) the figure when asked for.
    ASSERT_TRUE(WaitUntil(
        [&] { return Shot("black", &shot) && shot.CountOf(kHostColour, area_.left, area_.top, area_.right, area_.bottom) == 0; },
        kTimeoutMs, 100));
    // The rate shows a second after the start; without --fps the corner is
    // watched well past that and must stay black.
    const int whiteWanted = fps ? 40 : 1;
    const bool shown = WaitUntil(
        [&] {
          return Shot("fps", &shot) &&
                 shot.CountOf(0xFFFFFF, corner.left, corner.top, corner.right, corner.bottom) >= whiteWanted;
        },
        fps ? kTimeoutMs : kNoRateWatchMs, 100);
    EXPECT_EQ(shown, fps);
    if (!fps) {
      ASSERT_TRUE(Shot("no-fps", &shot));
    }
    const int black = shot.CountOf(0x000000, area_.left, area_.top, area_.right, area_.bottom);
    const int white = shot.CountOf(0xFFFFFF, area_.left, area_.top, area_.right, area_.bottom);
    const int whiteInCorner = shot.CountOf(0xFFFFFF, corner.left, corner.top, corner.right, corner.bottom);
    EXPECT_EQ(black + white, 320 * 240) << "only black and the white letters";
    EXPECT_EQ(white, whiteInCorner) << "white outside the corner";
    if (fps) {
      EXPECT_GE(white, 40);
    } else {
      EXPECT_EQ(white, 0);
    }
    program_.reset();
  }
}

TEST_F(HackModeOnDisplay, RootDrawsIntoTheWindowXscreensaverWindowNames) {
  MakeHost(200, 150, 360, 270);
  Image before;
  ASSERT_TRUE(Shot("before", &before));
  program_ = StartProgram({"-root"}, {"XSCREENSAVER_WINDOW=" + host_->Id()});
  ASSERT_TRUE(program_);
  Image shot;
  ASSERT_TRUE(WaitForFigures(area_, 300, &shot)) << "stderr: " << program_->Errors();
  EXPECT_EQ(ChangedOutside(before, shot, area_), 0);
}

TEST_F(HackModeOnDisplay, WindowOpensAWindowOfItsOwnThatItsCloseButtonEnds) {
  program_ = StartProgram({"--window"});
  ASSERT_TRUE(program_);
  const std::string window = WaitForWindow(*display_, "Gourdlight", kTimeoutMs);
  ASSERT_FALSE(window.empty()) << "stderr: " << program_->Errors();
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(WindowGeometry(*display_, window, &x, &y, &width, &height));
  EXPECT_LT(width, display_->Width());
  Image shot;
  ASSERT_TRUE(WaitForFigures(Area{x, y, x + width, y + height}, 300, &shot));
  ASSERT_TRUE(SendCloseRequest(*display_, window));
  int code = -1;
  ASSERT_TRUE(program_->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 0);
}

TEST_F(HackModeOnDisplay, AWrongWindowIdIsOneLineAndExitCodeTwo) {
  program_ = StartProgram({"--window-id", "0x7ffffff0"});
  ASSERT_TRUE(program_);
  int code = -1;
  ASSERT_TRUE(program_->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 2);
  EXPECT_EQ(program_->Errors(), "gourdlight: no window 0x7ffffff0 on this display\n");
}

// A daemon's program is no instance in the old sense: the saver the user
// starts meanwhile runs, instead of ending at once as beside another saver.
TEST_F(HackModeOnDisplay, TheUsersSaverStillStartsWhileADaemonsProgramRuns) {
  ASSERT_NO_FATAL_FAILURE(StartInHost(100, 100, 200, 150, 100));
  std::unique_ptr<Process> saver = StartProgram({"/s"});
  ASSERT_TRUE(saver);
  EXPECT_FALSE(WaitForWindowOf(*display_, saver->Pid(), kTimeoutMs).empty()) << "stderr: " << saver->Errors();
  EXPECT_TRUE(saver->Running());
  saver->Signal(SIGTERM);
  int code = -1;
  EXPECT_TRUE(saver->WaitForExit(kTimeoutMs, &code));
  EXPECT_TRUE(program_->Running());
}

// SIGTERM ends every mode cleanly and then by that signal, so the parent
// sees a death by signal 15 and not an exit code.
TEST_F(HackModeOnDisplay, SigtermEndsEveryModeAsASignalDeath) {
  MakeHost(100, 100, 320, 240);
  const std::vector<std::vector<std::string>> modes = {
      {"--window-id", host_->Id()}, {"--window"}, {"/s"}, {"/c"}};
  for (const std::vector<std::string>& arguments : modes) {
    SCOPED_TRACE(arguments.front());
    program_ = StartProgram(arguments);
    ASSERT_TRUE(program_);
    // Up and drawing: its window shows (the host draws figures).
    if (arguments.front() == "--window-id") {
      Image shot;
      ASSERT_TRUE(WaitForFigures(area_, 200, &shot));
    } else {
      ASSERT_FALSE(WaitForWindowOf(*display_, program_->Pid(), kTimeoutMs).empty());
    }
    program_->Signal(SIGTERM);
    int code = -1;
    ASSERT_TRUE(program_->WaitForExit(kTimeoutMs, &code));
    EXPECT_EQ(program_->EndingSignal(), SIGTERM) << "exit code " << code << ", stderr: " << program_->Errors();
    EXPECT_EQ(code, 128 + SIGTERM);
    program_.reset();
  }
}

}  // namespace
}  // namespace gourdlight::e2e
