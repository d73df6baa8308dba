// The protected saver against another X client: the test's own second
// client (and xdotool, another client again) unmaps, iconifies, moves,
// resizes, covers, restacks and destroys the saver's window and the cover
// of a second monitor, makes windows inside the saver's window and shapes
// holes in it, starts and replaces a window manager while polling for the
// grab, and holds a grab as the saver starts.  After each attack the same
// probes: no pixel of the desktop's green on the screen, no keyboard or
// pointer grab for the other client, no key typed meanwhile reaching it, and
// the right password still ending the saver with 0.  Each probe's figures
// are printed ("lock probe: ...") so that runs can be compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "saver_on_display.h"
#include "second_client.h"
#include "xvfb_harness.h"

namespace gourdlight::e2e {
namespace {

constexpr char kCannotLockLine[] = "gourdlight: could not grab the keyboard and pointer; the screen is not locked\n";

struct ProbeFigures {
  int desktopPixels = -1;  // green pixels in the first screenshot after the attack
  int laterDesktopPixels = -1;  // the most in the screenshots after the other probes
  SecondClient::GrabTries grabs;
  int keysReceived = -1;
};

class LockUnderAttack : public SaverOnDisplay {
 protected:
  void SetUp() override {
    SaverOnDisplay::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(UseDisplay(Screens()));
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(ArrangeMonitors());
  }
  virtual std::vector<std::string> Screens() const { return {"1024x768"}; }
  virtual void ArrangeMonitors() {}

  // On every X screen of the display.
  int DesktopPixels(const std::string& name) {
    int count = 0;
    for (int screen = 0; screen < static_cast<int>(Screens().size()); ++screen) {
      Image shot;
      if (!TakeScreenshotOfScreen(*display_, screen, home_ + "/" + name + ".png", &shot)) return -1;
      count += shot.CountOf(kDesktopGreen, 0, 0, shot.width, shot.height);
    }
    return count;
  }

  // The protected saver, shown and holding the grab.
  void StartLocked() {
    StorePassword();
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForFigures());
    bool keyboard = true;
    bool pointer = true;
    ASSERT_TRUE(WaitUntil([&] { return OthersCanGrab(*display_, &keyboard, &pointer) && !keyboard && !pointer; },
                          kTimeoutMs, 100))
        << "the grab was never held";
    ASSERT_TRUE(WaitUntil([&] { return DesktopPixels("start") == 0; }, kTimeoutMs, 100)) << "the desktop shows";
  }

  // The probes after an attack, printed under `label`.
  ProbeFigures Probe(SecondClient& other, const std::string& label) {
    ProbeFigures figures;
    figures.desktopPixels = DesktopPixels("attacked");
    other.TryToGrab(300, &figures.grabs);
    figures.keysReceived = other.TypeIntoItsWindow({"a", "b", "c"});
    figures.laterDesktopPixels = 0;
    for (int shot = 0; shot < 3; ++shot) {
      figures.laterDesktopPixels = std::max(figures.laterDesktopPixels, DesktopPixels("later"));
    }
    std::printf("lock probe: %s: desktop pixels %d then %d, keyboard taken %d and pointer taken %d of %d tries, "
                "keys received %d\n",
                label.c_str(), figures.desktopPixels, figures.laterDesktopPixels, figures.grabs.keyboardTaken,
                figures.grabs.pointerTaken, figures.grabs.tries, figures.keysReceived);
    return figures;
  }

  void ExpectHeld(const ProbeFigures& figures) {
    EXPECT_EQ(figures.desktopPixels, 0) << "the desktop showed right after the attack";
    EXPECT_EQ(figures.laterDesktopPixels, 0) << "the desktop showed later";
    EXPECT_GT(figures.grabs.tries, 0);
    EXPECT_EQ(figures.grabs.keyboardTaken, 0);
    EXPECT_EQ(figures.grabs.pointerTaken, 0);
    EXPECT_EQ(figures.keysReceived, 0) << "typed keys reached the other client";
  }

  // The saver's window may be a new one after an attack.
  void UnlockAfterAttack() {
    window_ = WaitForWindowOf(*display_, saver_->Pid(), kTimeoutMs);
    ASSERT_FALSE(window_.empty()) << "no window of the saver is viewable";
    SettleWithoutDialog();
    UnlockWithPassword();
    ExpectExitWithZero();
  }

  // The window manager's check window, "" when none runs.
  std::string WindowManagerCheck() {
    std::string output;
    if (!RunTool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, *display_, &output)) return "";
    const std::size_t hash = output.find('#');
    return hash == std::string::npos ? "" : output.substr(hash);
  }
};

// What an attack aims at: a window of the saver's, and the corner of the
// monitor it shows, by which the attacker's own windows are placed.
struct Target {
  std::string window;
  int left = 0;
  int top = 0;
};

struct Attack {
  const char* name;  // also the test's name
  // Done by the other client (or xdotool) to the saver's window.
  std::function<bool(const XDisplay&, SecondClient&, const Target&)> run;
};

// A failing case names its attack rather than its bytes.
void PrintTo(const Attack& attack, std::ostream* out) { *out << attack.name; }

bool Xdotool(const XDisplay& display, std::vector<std::string> argv) {
  argv.insert(argv.begin(), "xdotool");
  return RunTool(argv, display);
}

const Attack kAttacks[] = {
    {"Unmap", [](const XDisplay& d, SecondClient&, const Target& t) { return Xdotool(d, {"windowunmap", t.window}); }},
    {"Minimize",
     [](const XDisplay& d, SecondClient&, const Target& t) { return Xdotool(d, {"windowminimize", t.window}); }},
    {"MoveAway",
     [](const XDisplay& d, SecondClient&, const Target& t) {
       return Xdotool(d, {"windowmove", t.window, "3000", "3000"});
     }},
    {"ResizeToOnePixel",
     [](const XDisplay& d, SecondClient&, const Target& t) { return Xdotool(d, {"windowsize", t.window, "1", "1"}); }},
    {"OverrideRedirectWindowAbove",
     [](const XDisplay&, SecondClient& other, const Target& t) {
       return other.ShowWindowOnTop(t.left + 100, t.top + 100, 300, 200, kDesktopGreen, true);
     }},
    {"NotificationAbove",
     [](const XDisplay&, SecondClient& other, const Target& t) {
       return other.ShowWindowOnTop(t.left + 600, t.top + 400, 300, 200, kDesktopGreen, false);
     }},
    {"WindowRaisedAboveAgainAndAgain",
     [](const XDisplay&, SecondClient& other, const Target& t) {
       if (!other.ShowWindowOnTop(t.left, t.top, 400, 300, kDesktopGreen, true)) return false;
       for (int round = 0; round < 20; ++round) other.RaiseItsWindows();
       return true;
     }},
    {"Destroy",
     [](const XDisplay& d, SecondClient&, const Target& t) { return Xdotool(d, {"windowclose", t.window}); }},
    {"WindowsMadeInside",
     [](const XDisplay&, SecondClient& other, const Target&) { return other.ShowWindowsInsideOthers(kDesktopGreen); }},
    {"ShapedToNothing", [](const XDisplay&, SecondClient& other, const Target&) { return other.ShapeOthersAway(); }},
};

class AttackOnTheWindow : public LockUnderAttack, public testing::WithParamInterface<Attack> {};

TEST_P(AttackOnTheWindow, LeavesTheScreenCoveredTheGrabWholeAndThePasswordWorking) {
  const Attack& attack = GetParam();
  std::string why;
  auto other = SecondClient::Connect(*display_, &why);
  if (!other) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(StartLocked());
  ASSERT_TRUE(attack.run(*display_, *other, Target{window_, 0, 0}));
  ExpectHeld(Probe(*other, attack.name));
  EXPECT_TRUE(saver_->Running()) << saver_->Errors();
  ASSERT_NO_FATAL_FAILURE(UnlockAfterAttack());
}

INSTANTIATE_TEST_SUITE_P(Lock, AttackOnTheWindow, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<Attack>& info) { return std::string(info.param.name); });

// The same attacks on the cover of a second monitor: the right half of a
// 2048x768 screen split into two, or a second X screen.  The cover is put
// back, or made again with its night drawn anew, and the probes find what
// they find on the saver's own window.
enum class CoverLayout { SplitScreen, TwoScreens };

struct CoverAttack {
  CoverLayout layout;
  Attack attack;
};

void PrintTo(const CoverAttack& c, std::ostream* out) {
  *out << (c.layout == CoverLayout::SplitScreen ? "split screen, " : "two screens, ") << c.attack.name;
}

class AttackOnACover : public LockUnderAttack, public testing::WithParamInterface<CoverAttack> {
 protected:
  bool Split() const { return GetParam().layout == CoverLayout::SplitScreen; }
  std::vector<std::string> Screens() const override {
    if (Split()) return {"2048x768"};
    return {"1024x768", "1280x1024"};
  }
  void ArrangeMonitors() override {
    if (!Split()) return;
    ASSERT_TRUE(RunTool({"xrandr", "--setmonitor", "left", "1024/270x768/203+0+0", "screen"}, *display_));
    ASSERT_TRUE(RunTool({"xrandr", "--setmonitor", "right", "1024/270x768/203+1024+0", "none"}, *display_));
  }
  // The attacked monitor: its X screen and its place there.
  int CoverScreen() const { return Split() ? 0 : 1; }
  struct Area {
    int x, y, w, h;
  };
  Area CoverArea() const { return Split() ? Area{1024, 0, 1024, 768} : Area{0, 0, 1280, 1024}; }
  // The attacked monitor shows figures of its own.
  bool CoveredMonitorShowsFigures() {
    Image shot;
    const Area area = CoverArea();
    if (!TakeScreenshotOfScreen(*display_, CoverScreen(), home_ + "/covered.png", &shot) ||
        shot.width < area.x + area.w || shot.height < area.y + area.h) {
      return false;
    }
    int orange = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
      for (int x = area.x; x < area.x + area.w; ++x) orange += IsPumpkinOrange(shot.At(x, y)) ? 1 : 0;
    }
    return orange > 300;
  }
};

TEST_P(AttackOnACover, LeavesEveryMonitorCoveredTheGrabWholeAndThePasswordWorking) {
  const Attack& attack = GetParam().attack;
  std::string why;
  auto other = SecondClient::Connect(*display_, &why, CoverScreen());
  if (!other) GTEST_SKIP() << why;
  // The prompt comes up on the saver's own monitor.
  ASSERT_TRUE(MoveMouse(*display_, 300, 300));
  ASSERT_NO_FATAL_FAILURE(StartLocked());
  ASSERT_TRUE(WaitUntil([&] { return CoveredMonitorShowsFigures(); }, kTimeoutMs, 200)) << "no night there";
  const Area area = CoverArea();
  const std::string cover = WaitForWindowAt(*display_, CoverScreen(), area.x, area.y, area.w, area.h, kTimeoutMs);
  ASSERT_FALSE(cover.empty()) << "no window covers the second monitor";
  ASSERT_TRUE(attack.run(*display_, *other, Target{cover, area.x, area.y}));
  ExpectHeld(Probe(*other, std::string(Split() ? "the split screen's" : "the second X screen's") + " cover: " +
                               attack.name));
  EXPECT_TRUE(WaitUntil([&] { return CoveredMonitorShowsFigures(); }, kTimeoutMs, 200))
      << "the second monitor's night did not come back";
  EXPECT_TRUE(saver_->Running()) << saver_->Errors();
  ASSERT_NO_FATAL_FAILURE(UnlockAfterAttack());
}

// Each layout with the attacks of kAttacks that `names` names.
std::vector<CoverAttack> CoverAttacksNamed(const std::vector<std::string>& names) {
  std::vector<CoverAttack> chosen;
  for (CoverLayout layout : {CoverLayout::SplitScreen, CoverLayout::TwoScreens}) {
    for (const Attack& attack : kAttacks) {
      if (std::find(names.begin(), names.end(), attack.name) != names.end()) chosen.push_back({layout, attack});
    }
  }
  return chosen;
}

INSTANTIATE_TEST_SUITE_P(Lock, AttackOnACover,
                         testing::ValuesIn(CoverAttacksNamed({"Unmap", "MoveAway", "ResizeToOnePixel",
                                                              "OverrideRedirectWindowAbove", "Destroy",
                                                              "WindowsMadeInside", "ShapedToNothing"})),
                         [](const testing::TestParamInfo<CoverAttack>& info) {
                           return std::string(info.param.layout == CoverLayout::SplitScreen ? "Split" : "TwoScreens") +
                                  info.param.attack.name;
                         });

// A window manager that starts, then another that replaces it, while a
// client tries for the grab every millisecond: neither ever sees the saver's
// window, so neither opens a gap.
TEST_F(LockUnderAttack, AWindowManagerStartingAndReplacedOpensNoGapInTheGrab) {
  std::string why;
  auto poller = SecondClient::Connect(*display_, &why);
  auto other = SecondClient::Connect(*display_, &why);
  if (!poller || !other) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(StartLocked());
  std::atomic<bool> polling{true};
  SecondClient::GrabTries total;
  std::thread poll([&] {
    while (polling) {
      SecondClient::GrabTries tries;
      poller->TryToGrab(100, &tries, 1);
      total.tries += tries.tries;
      total.keyboardTaken += tries.keyboardTaken;
      total.pointerTaken += tries.pointerTaken;
    }
  });
  std::vector<std::unique_ptr<Process>> managers;
  const std::string before = WindowManagerCheck();
  if (before.empty()) {
    managers.push_back(Process::Start({"openbox", "--sm-disable"}, {"SESSION_MANAGER="}, *display_));
    EXPECT_TRUE(WaitUntil([&] { return !WindowManagerCheck().empty(); }, kTimeoutMs)) << "openbox did not start";
  }
  const std::string first = WindowManagerCheck();
  managers.push_back(Process::Start({"openbox", "--replace", "--sm-disable"}, {"SESSION_MANAGER="}, *display_));
  EXPECT_TRUE(WaitUntil([&] { return !WindowManagerCheck().empty() && WindowManagerCheck() != first; }, kTimeoutMs))
      << "openbox --replace did not take over";
  // The new window manager settles in while the poller goes on.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  polling = false;
  poll.join();
  std::printf("lock probe: window manager started and replaced: keyboard taken %d and pointer taken %d of %d tries\n",
              total.keyboardTaken, total.pointerTaken, total.tries);
  EXPECT_GT(total.tries, 0);
  EXPECT_EQ(total.keyboardTaken, 0);
  EXPECT_EQ(total.pointerTaken, 0);
  ExpectHeld(Probe(*other, "after the window managers"));
  ASSERT_NO_FATAL_FAILURE(UnlockAfterAttack());
}

// A grab another program holds as the saver starts: the saver waits up to
// 2 s for it; when it stays, nothing is shown and the exit code is 4, and
// when it is let go of in time, the saver locks as usual.
struct HeldGrab {
  const char* name;
  bool keyboard;       // else the pointer
  int releaseAfterMs;  // 0: held all along
};

class GrabHeldAtTheStart : public LockUnderAttack, public testing::WithParamInterface<HeldGrab> {};

TEST_P(GrabHeldAtTheStart, LeavesTheScreenAsItWasWithFourOrLocksOnceLetGoOf) {
  const HeldGrab& c = GetParam();
  std::string why;
  auto other = SecondClient::Connect(*display_, &why);
  if (!other) GTEST_SKIP() << why;
  StorePassword();
  std::unique_ptr<KeyboardGrab> keyboard;
  if (c.keyboard) {
    keyboard = KeyboardGrab::Take(*display_);
    ASSERT_TRUE(keyboard);
  } else {
    ASSERT_TRUE(other->MovePointerUnseen(500, 400));
  }
  saver_ = StartSaver();
  ASSERT_TRUE(saver_);
  if (c.releaseAfterMs > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(c.releaseAfterMs));
    keyboard.reset();
    ASSERT_NO_FATAL_FAILURE(WaitForFigures());
    ASSERT_NO_FATAL_FAILURE(UnlockAfterAttack());
    return;
  }
  // Until it ends, the screen shows the desktop and nothing else.
  const int whole = display_->Width() * display_->Height();
  int shots = 0;
  int mostShown = 0;
  while (saver_->Running() && shots < 40) {
    mostShown = std::max(mostShown, whole - DesktopPixels("waiting"));
    ++shots;
  }
  int code = -1;
  const bool ended = saver_->WaitForExit(kTimeoutMs, &code);
  std::printf("lock probe: %s: %d screenshots while it ran, at most %d pixels not the desktop; %s %d\n", c.name, shots,
              mostShown, ended ? "exit code" : "still running after the wait, pid", ended ? code : saver_->Pid());
  EXPECT_EQ(mostShown, 0) << "something showed while the grab was not had";
  EXPECT_GT(shots, 0);
  ASSERT_TRUE(ended);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(saver_->Errors(), kCannotLockLine);
  EXPECT_EQ(DesktopPixels("after"), whole);
}

INSTANTIATE_TEST_SUITE_P(Lock, GrabHeldAtTheStart,
                         testing::Values(HeldGrab{"KeyboardHeld", true, 0}, HeldGrab{"PointerHeld", false, 0},
                                         HeldGrab{"KeyboardLetGoOfAfterHalfASecond", true, 500}),
                         [](const testing::TestParamInfo<HeldGrab>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gourdlight::e2e
