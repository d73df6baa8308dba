// The saver on several monitors, used as a person would: two X screens of
// different sizes, and one screen that RandR splits into two monitors.  Each
// monitor shows a night of its own (its moon and its figures), input on any
// of them counts, the pointer shows on none, and nothing of the saver is
// left once it has ended, however it ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "saver_on_display.h"
#include "second_client.h"
#include "tests/support/picture_path.h"
#include "xvfb_harness.h"

namespace gourdlight::e2e {
namespace {

constexpr std::uint32_t kMoonWhite = 0xFFFFFF;

// Where the dialog face shows on `image`: its bounding box, empty when none.
struct FaceBox {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
FaceBox DialogFaceBox(const Image& image) {
  FaceBox box;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) != kDialogFace) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// One monitor: the X screen it is on and its place there.
struct Monitor {
  int screen = 0;
  int left = 0, top = 0, width = 0, height = 0;
  int CentreX() const { return left + width / 2; }
  int CentreY() const { return top + height / 2; }
};

enum class Layout { TwoScreens, SplitScreen };

const char* NameOf(Layout layout) { return layout == Layout::TwoScreens ? "two screens" : "one split screen"; }

// The processes drawing the other monitors of the saver `saver`, found as a
// person would find them with ps: by their command line.
// What a file under /proc holds, or less when its process ends while it is
// read: the read then fails (ESRCH), which a file stream would throw for.
std::string ProcessFileText(const std::filesystem::path& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  ::close(fd);
  return text;
}

std::vector<pid_t> HelpersOf(pid_t saver) {
  const std::string mark = std::string("--helper-of") + '\0' + std::to_string(saver) + '\0';
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string text = ProcessFileText(entry.path() / "cmdline");
    std::istringstream stat(ProcessFileText(entry.path() / "stat"));
    std::string pid, command, state;
    stat >> pid >> command >> state;
    // A zombie no parent has reaped yet has ended all the same.
    if (text.find(mark) != std::string::npos && state != "Z") found.push_back(std::stoi(name));
  }
  return found;
}

class SaverOnMonitors : public SaverOnDisplay {
 protected:
  void SetUp() override {
    SaverOnDisplay::SetUp();
    // A big moon, so that each monitor's own is plain to see.
    saverArguments_ = {"--harvest-moon", "3", "/s"};
  }

  // Makes the half of a 2048x768 screen that starts at `left` the RandR
  // monitor `name`, shown on `output`.
  bool SetHalfMonitor(const std::string& name, int left, const std::string& output) {
    return RunTool({"xrandr", "--setmonitor", name, "1024/270x768/203+" + std::to_string(left) + "+0", output},
                   *display_);
  }
  // A 2048x768 screen as two monitors side by side.
  void SplitIntoTwoMonitors() {
    ASSERT_TRUE(SetHalfMonitor("left", 0, "screen"));
    ASSERT_TRUE(SetHalfMonitor("right", 1024, "none"));
  }
  // Starts the display of `layout` and names its two monitors, the saver's
  // own first.
  void UseLayout(Layout layout) {
    if (layout == Layout::TwoScreens) {
      UseDisplay({"1280x1024", "1920x1080"});
      monitors_ = {{0, 0, 0, 1280, 1024}, {1, 0, 0, 1920, 1080}};
    } else {
      UseDisplay({"2048x768"});
      if (IsSkipped()) return;
      ASSERT_NO_FATAL_FAILURE(SplitIntoTwoMonitors());
      monitors_ = {{0, 0, 0, 1024, 768}, {0, 1024, 0, 1024, 768}};
    }
  }

  bool ShotOf(const Monitor& monitor, const std::string& path, Image* image) {
    return TakeScreenshotOfScreen(*display_, monitor.screen, path, image);
  }
  // The monitor's part of a screenshot of its screen shows a night: the
  // moon, figures, and nothing of the desktop.
  static bool ShowsNight(const Image& image, const Monitor& m) {
    if (image.width < m.left + m.width || image.height < m.top + m.height) return false;
    int orange = 0;
    for (int y = m.top; y < m.top + m.height; ++y) {
      for (int x = m.left; x < m.left + m.width; ++x) orange += IsPumpkinOrange(image.At(x, y)) ? 1 : 0;
    }
    const int right = m.left + m.width;
    const int bottom = m.top + m.height;
    return orange > 300 && image.CountOf(kMoonWhite, m.left, m.top, right, bottom) > 5000 &&
           image.CountOf(kDesktopGreen, m.left, m.top, right, bottom) == 0;
  }
  // Waits until `monitor` shows a night, keeping the last screenshot in
  // `shot` (and at `path` when given).
  bool WaitForNight(const Monitor& monitor, Image& shot, const std::string& path = "") {
    const std::string file = path.empty() ? home_ + "/night.png" : path;
    return WaitUntil([&] { return ShotOf(monitor, file, &shot) && ShowsNight(shot, monitor); }, kTimeoutMs, 200);
  }
  // Starts the saver and waits until every monitor shows its night.
  void StartAndWaitForNights() {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForFigures());
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
      Image shot;
      ASSERT_TRUE(WaitForNight(monitors_[i], shot)) << "monitor " << i << " shows no night of its own";
    }
  }
  bool MovePointer(const Monitor& monitor, int x, int y) {
    return RunTool({"xdotool", "mousemove", "--screen", std::to_string(monitor.screen), std::to_string(x),
                    std::to_string(y)},
                   *display_);
  }
  // No process of the saver `saver` is left within the timeout.
  void ExpectNoHelperLeft(pid_t saver, const std::vector<pid_t>& helpers) {
    EXPECT_TRUE(WaitUntil([&] { return HelpersOf(saver).empty(); }, kTimeoutMs, 50))
        << HelpersOf(saver).size() << " helper(s) outlived the saver";
    for (pid_t helper : helpers) {
      EXPECT_TRUE(WaitUntil([&] { return kill(helper, 0) != 0 || HelpersOf(saver).empty(); }, kTimeoutMs, 50));
    }
  }

  // Runs `body` on each layout with the pointer's monitor `on` first the
  // saver's own, then the other, each on a display of its own.
  void ForEachMonitorOfEachLayout(const std::function<void(const Monitor& monitor, int on)>& body) {
    for (Layout layout : {Layout::TwoScreens, Layout::SplitScreen}) {
      for (int on = 0; on < 2; ++on) {
        SCOPED_TRACE(testing::Message() << NameOf(layout) << ", monitor " << on);
        ASSERT_NO_FATAL_FAILURE(UseLayout(layout));
        if (IsSkipped()) return;
        layout_ = layout;
        body(monitors_[static_cast<std::size_t>(on)], on);
        if (HasFatalFailure()) return;
        saver_.reset();
        display_.reset();
        WriteControlIni("");
      }
    }
  }

  std::vector<Monitor> monitors_;
  Layout layout_ = Layout::TwoScreens;
};

// Each monitor shows its own night at its own size, and the protected
// saver's grab holds over all of them until the password is typed.
TEST_F(SaverOnMonitors, EachMonitorShowsANightOfItsOwnAndTheGrabHolds) {
  for (Layout layout : {Layout::TwoScreens, Layout::SplitScreen}) {
    SCOPED_TRACE(NameOf(layout));
    ASSERT_NO_FATAL_FAILURE(UseLayout(layout));
    if (IsSkipped()) return;
    StorePassword();
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForNights());
    const std::string tag = layout == Layout::TwoScreens ? "two-screens" : "split";
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
      Image shot;
      const std::string path = test_pictures::PathFor("saver-" + tag + "-monitor-" + std::to_string(i) + ".png");
      ASSERT_TRUE(WaitForNight(monitors_[i], shot, path)) << "monitor " << i;
    }
    EXPECT_EQ(HelpersOf(saver_->Pid()).size(), 1u);
    bool keyboard = true;
    bool pointer = true;
    EXPECT_TRUE(WaitUntil([&] { return OthersCanGrab(*display_, &keyboard, &pointer) && !keyboard && !pointer; },
                          kTimeoutMs, 100))
        << "the grab does not hold";
    ASSERT_NO_FATAL_FAILURE(UnlockWithPassword());
    ExpectExitWithZero();
    ExpectNoHelperLeft(saver_->Pid(), {});
    saver_.reset();
    display_.reset();
    WriteControlIni("");
  }
}

// 3 pixels of movement anywhere leave the saver running; 4 end it, on the
// saver's own monitor and on the other one alike.
TEST_F(SaverOnMonitors, FourPixelsOfMovementOnEitherMonitorEndTheSaverAndThreeDoNot) {
  ForEachMonitorOfEachLayout([&](const Monitor& monitor, int) {
    const int x = monitor.CentreX() + 37;
    const int y = monitor.CentreY() + 41;
    // Where the pointer rests at the start is where movement counts from.
    ASSERT_TRUE(MovePointer(monitor, x, y));
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForNights());
    ASSERT_TRUE(MovePointer(monitor, x + 2, y + 1));
    ASSERT_TRUE(MovePointer(monitor, x + 1, y + 2));
    // Given time to end, which 3 pixels must not make it do.
    int code = 0;
    EXPECT_FALSE(saver_->WaitForExit(500, &code)) << "3 pixels ended it, with " << code;
    ASSERT_TRUE(MovePointer(monitor, x + 3, y + 1));
    ExpectExitWithZero();
  });
}

// A click on either monitor ends the unprotected saver, and the pointer is
// still where it was clicked, give or take the pixel of the nudge: nothing
// throws it onto another monitor.
TEST_F(SaverOnMonitors, AClickOnEitherMonitorEndsTheSaverAndLeavesThePointerThere) {
  ForEachMonitorOfEachLayout([&](const Monitor& monitor, int) {
    const int x = monitor.left + monitor.width - 300;
    const int y = monitor.top + 200;
    ASSERT_TRUE(MovePointer(monitor, x, y));
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForNights());
    ASSERT_TRUE(Click(*display_, 1));
    ExpectExitWithZero();
    std::string where;
    ASSERT_TRUE(RunTool({"xdotool", "getmouselocation", "--shell"}, *display_, &where));
    int atX = -1, atY = -1, atScreen = -1;
    std::istringstream lines(where);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("X=", 0) == 0) atX = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) atY = std::stoi(line.substr(2));
      if (line.rfind("SCREEN=", 0) == 0) atScreen = std::stoi(line.substr(7));
    }
    EXPECT_EQ(atScreen, monitor.screen) << where;
    EXPECT_LE(std::abs(atX - x), 2) << where;
    EXPECT_LE(std::abs(atY - y), 2) << where;
  });
}

// A turn of the wheel, any of its four directions, on another monitor ends
// the unprotected saver as on the saver's own; over screen that no monitor
// shows it brings the protected saver's prompt, as a click there does.
TEST_F(SaverOnMonitors, TheWheelOnAnotherMonitorOrNoMonitorCountsAsAClick) {
  for (Layout layout : {Layout::TwoScreens, Layout::SplitScreen}) {
    SCOPED_TRACE(NameOf(layout));
    ASSERT_NO_FATAL_FAILURE(UseLayout(layout));
    if (IsSkipped()) return;
    const Monitor& other = monitors_[1];
    ASSERT_TRUE(MovePointer(other, other.CentreX() + 50, other.CentreY() + 50));
    for (int button = 4; button <= 7; ++button) {
      SCOPED_TRACE(testing::Message() << "button " << button);
      ASSERT_NO_FATAL_FAILURE(StartAndWaitForNights());
      ASSERT_TRUE(Click(*display_, button));
      ASSERT_NO_FATAL_FAILURE(ExpectExitWithZero());
    }
    saver_.reset();
    display_.reset();
  }
  ASSERT_NO_FATAL_FAILURE(UseDisplay({"2048x768"}));
  ASSERT_TRUE(SetHalfMonitor("left", 0, "screen"));
  ASSERT_TRUE(MoveMouse(*display_, 1500, 300));
  StorePassword();
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForFigures());
  ASSERT_TRUE(Click(*display_, 5));
  EXPECT_TRUE(WaitForPrompt()) << "the wheel over no monitor brought no prompt";
  ASSERT_TRUE(TypeText(*display_, window_, kPassword));
  ASSERT_TRUE(SendKeys(*display_, window_, {"Return"}));
  ExpectExitWithZero();
}

// With the pointer on either monitor at the start, the protected saver
// shows no pointer there.  Over the prompt the arrow shows, and over the
// night again none.
TEST_F(SaverOnMonitors, ThePointerIsHiddenOnEitherMonitorFromTheStart) {
  ForEachMonitorOfEachLayout([&](const Monitor& monitor, int) {
    StorePassword();
    ASSERT_TRUE(MovePointer(monitor, monitor.CentreX() - 100, monitor.CentreY()));
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForNights());
    bool hidden = false;
    ASSERT_TRUE(CursorLooksHidden(*display_, &hidden)) << "the cursor cannot be read";
    EXPECT_TRUE(hidden) << "the pointer shows";
    ASSERT_TRUE(SendKeys(*display_, window_, {"space"}));
    Image shot;
    ASSERT_TRUE(WaitUntil(
        [&] { return ShotOf(monitor, home_ + "/prompt.png", &shot) && DialogFaceBox(shot).right >= 0; }, kTimeoutMs,
        100));
    const FaceBox prompt = DialogFaceBox(shot);
    ASSERT_TRUE(MovePointer(monitor, (prompt.left + prompt.right) / 2, (prompt.top + prompt.bottom) / 2));
    EXPECT_TRUE(WaitUntil([&] { return CursorLooksHidden(*display_, &hidden) && !hidden; }, kTimeoutMs, 50))
        << "no arrow over the prompt";
    ASSERT_TRUE(MovePointer(monitor, monitor.left + 20, monitor.top + monitor.height - 20));
    EXPECT_TRUE(WaitUntil([&] { return CursorLooksHidden(*display_, &hidden) && hidden; }, kTimeoutMs, 50))
        << "the arrow stays over the night";
    saver_->Signal(SIGTERM);
    int code = -1;
    ASSERT_TRUE(saver_->WaitForExit(kTimeoutMs, &code));
  });
}

// Whichever monitor the pointer is on when the prompt comes up, the prompt
// is there, whole, and on no other monitor; the password typed into it ends
// the saver.
TEST_F(SaverOnMonitors, ThePromptComesUpOnTheMonitorUnderThePointer) {
  ForEachMonitorOfEachLayout([&](const Monitor& monitor, int on) {
    StorePassword();
    const Monitor& other = monitors_[static_cast<std::size_t>(1 - on)];
    ASSERT_TRUE(MovePointer(monitor, monitor.left + 60, monitor.top + 50));
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForNights());
    ASSERT_TRUE(SendKeys(*display_, window_, {"space"}));
    Image shot;
    const auto whole = [&](const FaceBox& box) {
      return box.right >= 0 && box.left > monitor.left && box.right < monitor.left + monitor.width - 1 &&
             box.top > monitor.top && box.bottom < monitor.top + monitor.height - 1;
    };
    const std::string path = test_pictures::PathFor(std::string("saver-prompt-") +
                                                    (layout_ == Layout::TwoScreens ? "two-screens" : "split") +
                                                    "-monitor-" + std::to_string(on) + ".png");
    EXPECT_TRUE(WaitUntil([&] { return ShotOf(monitor, path, &shot) && whole(DialogFaceBox(shot)); }, kTimeoutMs,
                          100))
        << "no whole prompt on the monitor under the pointer";
    Image elsewhere;
    ASSERT_TRUE(ShotOf(other, home_ + "/other.png", &elsewhere));
    EXPECT_EQ(elsewhere.CountOf(kDialogFace, other.left, other.top, other.left + other.width,
                                other.top + other.height),
              0)
        << "a prompt shows on the other monitor";
    // Its buttons take clicks there: Cancel, in its bottom-right corner,
    // closes it and the saver runs on.
    const FaceBox prompt = DialogFaceBox(shot);
    ASSERT_TRUE(MovePointer(monitor, prompt.right - 60, prompt.bottom - 40));
    ASSERT_TRUE(Click(*display_, 1));
    EXPECT_TRUE(WaitUntil([&] { return ShotOf(monitor, home_ + "/gone.png", &shot) && DialogFaceBox(shot).right < 0; },
                          kTimeoutMs, 100))
        << "Cancel did not close the prompt";
    EXPECT_TRUE(saver_->Running());
    ASSERT_TRUE(SendKeys(*display_, window_, {"space"}));
    ASSERT_TRUE(WaitUntil([&] { return ShotOf(monitor, home_ + "/again.png", &shot) && whole(DialogFaceBox(shot)); },
                          kTimeoutMs, 100))
        << "no prompt the second time";
    ASSERT_TRUE(TypeText(*display_, window_, kPassword));
    ASSERT_TRUE(SendKeys(*display_, window_, {"Return"}));
    ExpectExitWithZero();
  });
}

// However the saver ends, the processes drawing its other monitors end too.
TEST_F(SaverOnMonitors, NothingOfTheSaverOutlivesItHoweverItEnds) {
  enum class Ending { Key, Password, Terminate, Kill, DisplayLost };
  struct Case {
    Ending ending;
    const char* name;
  };
  const Case cases[] = {{Ending::Key, "a key"},
                        {Ending::Password, "the password"},
                        {Ending::Terminate, "SIGTERM"},
                        {Ending::Kill, "kill -9"},
                        {Ending::DisplayLost, "the display lost"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(UseLayout(Layout::SplitScreen));
    if (IsSkipped()) return;
    if (c.ending == Ending::Password) StorePassword();
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForNights());
    const pid_t saver = saver_->Pid();
    const std::vector<pid_t> helpers = HelpersOf(saver);
    ASSERT_EQ(helpers.size(), 1u);
    switch (c.ending) {
      case Ending::Key: ASSERT_TRUE(SendKeys(*display_, window_, {"a"})); break;
      case Ending::Password: ASSERT_NO_FATAL_FAILURE(UnlockWithPassword()); break;
      case Ending::Terminate: saver_->Signal(SIGTERM); break;
      case Ending::Kill: saver_->Signal(SIGKILL); break;
      case Ending::DisplayLost: ASSERT_TRUE(display_->Kill()); break;
    }
    int code = -1;
    ASSERT_TRUE(saver_->WaitForExit(kTimeoutMs, &code)) << "the saver did not end";
    ExpectNoHelperLeft(saver, helpers);
    saver_.reset();
    display_.reset();
    WriteControlIni("");
  }
}

// A monitor that appears while the saver runs gets its night, and one that
// goes away takes its night's process with it.
TEST_F(SaverOnMonitors, AMonitorAddedWhileRunningGetsItsNightAndOneRemovedLosesIt) {
  UseDisplay({"2048x768"});
  if (IsSkipped()) return;
  ASSERT_TRUE(SetHalfMonitor("left", 0, "screen"));
  StorePassword();
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForFigures());
  EXPECT_TRUE(HelpersOf(saver_->Pid()).empty());
  ASSERT_TRUE(SetHalfMonitor("right", 1024, "none"));
  const Monitor right{0, 1024, 0, 1024, 768};
  Image shot;
  EXPECT_TRUE(WaitForNight(right, shot, test_pictures::PathFor("saver-monitor-added.png")))
      << "the added monitor shows no night";
  EXPECT_EQ(HelpersOf(saver_->Pid()).size(), 1u);
  ASSERT_TRUE(RunTool({"xrandr", "--delmonitor", "right"}, *display_));
  EXPECT_TRUE(WaitUntil([&] { return HelpersOf(saver_->Pid()).empty(); }, kTimeoutMs, 50))
      << "the removed monitor's night goes on";
  EXPECT_TRUE(saver_->Running());
  ASSERT_NO_FATAL_FAILURE(UnlockWithPassword());
  ExpectExitWithZero();
}

// Whatever RandR reports, the protected saver leaves no pixel of any X
// screen showing the desktop: screen area that no monitor shows, the area
// of a monitor taken away while it runs, and a second X screen.
TEST_F(SaverOnMonitors, NoPixelOfAnyScreenShowsTheDesktopWhateverRandRReports) {
  struct Case {
    const char* name;
    std::vector<std::string> screens;
    std::function<void()> before;  // the monitors as the saver starts
    std::function<void()> after;   // and what changes while it runs
  };
  const auto nothing = [] {};
  const Case cases[] = {
      {"one monitor on the left half", {"2048x768"}, [&] { ASSERT_TRUE(SetHalfMonitor("left", 0, "screen")); },
       nothing},
      {"the right monitor taken away",
       {"2048x768"},
       [&] { ASSERT_NO_FATAL_FAILURE(SplitIntoTwoMonitors()); },
       [&] {
         ASSERT_TRUE(RunTool({"xrandr", "--delmonitor", "right"}, *display_));
         ASSERT_TRUE(WaitUntil([&] { return HelpersOf(saver_->Pid()).empty(); }, kTimeoutMs, 50));
       }},
      {"two X screens", {"1280x1024", "1920x1080"}, nothing, nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(UseDisplay(c.screens));
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(c.before());
    StorePassword();
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForFigures());
    ASSERT_NO_FATAL_FAILURE(c.after());
    for (int screen = 0; screen < static_cast<int>(c.screens.size()); ++screen) {
      const auto desktopPixels = [&] {
        Image shot;
        if (!TakeScreenshotOfScreen(*display_, screen, home_ + "/whole.png", &shot)) return -1;
        return shot.CountOf(kDesktopGreen, 0, 0, shot.width, shot.height);
      };
      // A second screen's cover may still be on its way as the first shows
      // its figures; once there, it stays.
      int shown = -1;
      WaitUntil([&] { return (shown = desktopPixels()) == 0; }, kTimeoutMs, 100);
      int later = 0;
      for (int shot = 0; shot < 3; ++shot) later = std::max(later, desktopPixels());
      std::printf("cover probe: %s: screen %d: desktop pixels %d then %d\n", c.name, screen, shown, later);
      EXPECT_EQ(shown, 0) << "screen " << screen << " shows the desktop";
      EXPECT_EQ(later, 0) << "screen " << screen << " shows the desktop later";
    }
    ASSERT_NO_FATAL_FAILURE(UnlockWithPassword());
    ExpectExitWithZero();
    saver_.reset();
    display_.reset();
    WriteControlIni("");
  }
}

// A monitor taken away while the prompt is on it takes the prompt's picture
// and its helper with it; the saver runs on, and the password still ends it.
TEST_F(SaverOnMonitors, AMonitorTakenAwayUnderThePromptLeavesThePasswordWorking) {
  ASSERT_NO_FATAL_FAILURE(UseLayout(Layout::SplitScreen));
  if (IsSkipped()) return;
  StorePassword();
  const Monitor& right = monitors_[1];
  ASSERT_TRUE(MovePointer(right, right.CentreX(), 100));
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForNights());
  ASSERT_TRUE(SendKeys(*display_, window_, {"space"}));
  Image shot;
  ASSERT_TRUE(WaitUntil(
      [&] { return ShotOf(right, home_ + "/prompt.png", &shot) && DialogFaceBox(shot).left > right.left; },
      kTimeoutMs, 100));
  ASSERT_TRUE(RunTool({"xrandr", "--delmonitor", "right"}, *display_));
  EXPECT_TRUE(WaitUntil([&] { return HelpersOf(saver_->Pid()).empty(); }, kTimeoutMs, 50));
  EXPECT_TRUE(saver_->Running()) << saver_->Errors();
  ASSERT_TRUE(TypeText(*display_, window_, kPassword));
  ASSERT_TRUE(SendKeys(*display_, window_, {"Return"}));
  ExpectExitWithZero();
  EXPECT_EQ(saver_->Errors(), "");
}

// The pointer going from the saver's monitor to another one and back
// opens no gap in the grab, and neither does a start with the pointer on
// the other monitor.
TEST_F(SaverOnMonitors, ThePointerCrossingMonitorsLeavesTheGrabWhole) {
  UseDisplay({"2048x768"});
  if (IsSkipped()) return;
  std::string why;
  auto other = SecondClient::Connect(*display_, &why);
  if (!other) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(SplitIntoTwoMonitors());
  StorePassword();
  ASSERT_TRUE(MoveMouse(*display_, 1500, 100));
  StartAndWaitForFigures();
  bool keyboard = true;
  bool pointer = true;
  ASSERT_TRUE(WaitUntil([&] { return OthersCanGrab(*display_, &keyboard, &pointer) && !keyboard && !pointer; },
                        kTimeoutMs, 100))
      << "the grab does not hold";
  for (int crossing = 0; crossing < 4; ++crossing) {
    ASSERT_TRUE(MoveMouse(*display_, crossing % 2 == 0 ? 100 : 1500, 100));
    SecondClient::GrabTries tries;
    other->TryToGrab(1200, &tries);
    EXPECT_EQ(tries.keyboardTaken, 0) << "crossing " << crossing << ": keyboard taken " << tries.keyboardTaken
                                      << " of " << tries.tries << " tries";
    EXPECT_EQ(tries.pointerTaken, 0) << "crossing " << crossing << ": pointer taken " << tries.pointerTaken
                                     << " of " << tries.tries << " tries";
  }
  EXPECT_TRUE(saver_->Running());
  SettleWithoutDialog();
  UnlockWithPassword();
  ExpectExitWithZero();
}

}  // namespace
}  // namespace gourdlight::e2e
