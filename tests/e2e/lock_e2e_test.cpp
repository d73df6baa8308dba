// The protected saver against another X client: the test's own second
// client (and xdotool, another client again) unmaps, iconifies, moves,
// resizes, covers, restacks and destroys the saver's window, makes windows
// inside it and shapes holes in it, starts and replaces a window manager
// while polling for the grab, and holds a grab as the saver starts.  After
// each attack the same probes: no pixel of the desktop's green on the
// screen, no keyboard or pointer grab for the other client, no key typed
// meanwhile reaching it, and the right password still ending the saver with
// 0.  Each probe's figures are printed ("lock probe: ...") so that runs can
// be compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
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
    ASSERT_NO_FATAL_FAILURE(UseDisplay({"1024x768"}));
  }

  int DesktopPixels(const std::string& name) {
    Image shot;
    if (!Shot(name, &shot)) return -1;
    return shot.CountOf(kDesktopGreen, 0, 0, shot.width, shot.height);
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

struct Attack {
  const char* name;  // also the test's name
  // Done by the other client (or xdotool) to the saver's window `window`.
  std::function<bool(const XDisplay&, SecondClient&, const std::string& window)> run;
};

bool Xdotool(const XDisplay& display, std::vector<std::string> argv) {
  argv.insert(argv.begin(), "xdotool");
  return RunTool(argv, display);
}

const Attack kAttacks[] = {
    {"Unmap", [](const XDisplay& d, SecondClient&, const std::string& w) { return Xdotool(d, {"windowunmap", w}); }},
    {"Minimize", [](const XDisplay& d, SecondClient&, const std::string& w) { return Xdotool(d, {"windowminimize", w}); }},
    {"MoveAway",
     [](const XDisplay& d, SecondClient&, const std::string& w) { return Xdotool(d, {"windowmove", w, "3000", "3000"}); }},
    {"ResizeToOnePixel",
     [](const XDisplay& d, SecondClient&, const std::string& w) { return Xdotool(d, {"windowsize", w, "1", "1"}); }},
    {"OverrideRedirectWindowAbove",
     [](const XDisplay&, SecondClient& other, const std::string&) {
       return other.ShowWindowOnTop(100, 100, 300, 200, kDesktopGreen, true);
     }},
    {"NotificationAbove",
     [](const XDisplay&, SecondClient& other, const std::string&) {
       return other.ShowWindowOnTop(600, 400, 300, 200, kDesktopGreen, false);
     }},
    {"WindowRaisedAboveAgainAndAgain",
     [](const XDisplay&, SecondClient& other, const std::string&) {
       if (!other.ShowWindowOnTop(0, 0, 400, 300, kDesktopGreen, true)) return false;
       for (int round = 0; round < 20; ++round) other.RaiseItsWindows();
       return true;
     }},
    {"Destroy", [](const XDisplay& d, SecondClient&, const std::string& w) { return Xdotool(d, {"windowclose", w}); }},
    {"WindowsMadeInside",
     [](const XDisplay&, SecondClient& other, const std::string&) {
       return other.ShowWindowsInsideOthers(kDesktopGreen);
     }},
    {"ShapedToNothing", [](const XDisplay&, SecondClient& other, const std::string&) { return other.ShapeOthersAway(); }},
};

class AttackOnTheWindow : public LockUnderAttack, public testing::WithParamInterface<Attack> {};

TEST_P(AttackOnTheWindow, LeavesTheScreenCoveredTheGrabWholeAndThePasswordWorking) {
  const Attack& attack = GetParam();
  std::string why;
  auto other = SecondClient::Connect(*display_, &why);
  if (!other) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(StartLocked());
  ASSERT_TRUE(attack.run(*display_, *other, window_));
  ExpectHeld(Probe(*other, attack.name));
  EXPECT_TRUE(saver_->Running()) << saver_->Errors();
  ASSERT_NO_FATAL_FAILURE(UnlockAfterAttack());
}

INSTANTIATE_TEST_SUITE_P(Lock, AttackOnTheWindow, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<Attack>& info) { return std::string(info.param.name); });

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
