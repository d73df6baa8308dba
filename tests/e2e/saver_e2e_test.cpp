// The real program in saver mode on an X display, used as a person would:
// started with "/s", looked at with screenshots, typed at, clicked and
// pressed with xdotool, and judged by what the screen shows and the exit
// code it ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "saver_on_display.h"
#include "second_client.h"
#include "tests/support/picture_path.h"
#include "xvfb_harness.h"

namespace gourdlight::e2e {
namespace {

TEST_F(SaverOnDisplay, FiguresMoveAndOneKeyEndsTheSaver) {
  StartAndWaitForFigures();
  Image first;
  ASSERT_TRUE(Shot("first", &first));
  EXPECT_GT(CountPumpkinOrange(first), 500);
  Image later;
  const bool moved = WaitUntil([&] { return Shot("later", &later) && later.pixels != first.pixels; }, kTimeoutMs, 1000);
  EXPECT_TRUE(moved) << "two screenshots a second apart are the same";
  EXPECT_GT(CountPumpkinOrange(later), 500);

  const auto pressed = std::chrono::steady_clock::now();
  ASSERT_TRUE(SendKeys(*display_, window_, {"a"}));
  ExpectExitWithZero();
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed).count();
  RecordProperty("key_to_exit_ms", static_cast<int>(elapsed));
}

TEST_F(SaverOnDisplay, ButtonPressEndsTheUnprotectedSaver) {
  StartAndWaitForFigures();
  ASSERT_TRUE(Click(*display_, 1));
  ExpectExitWithZero();
}

// X reports the wheel as buttons 4 to 7 (up, down, left, right) and the
// side buttons as 8 and 9: each ends the saver as a button does.
TEST_F(SaverOnDisplay, TheWheelAndEveryOtherButtonEndTheUnprotectedSaver) {
  for (const int button : {2, 3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE("button " + std::to_string(button));
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForFigures());
    ASSERT_TRUE(Click(*display_, button));
    ASSERT_NO_FATAL_FAILURE(ExpectExitWithZero());
  }
}

constexpr char kAnotherInstanceLine[] = "gourdlight: another instance already runs on this display; this one ends\n";

TEST_F(SaverOnDisplay, SaverWhileAnotherInstanceRunsEndsAtOnceWithZero) {
  // The configuration dialog counts as a running instance too.
  auto configuring = StartProgram({"/c"});
  ASSERT_TRUE(configuring);
  ASSERT_FALSE(WaitForWindowOf(*display_, configuring->Pid(), kTimeoutMs).empty()) << configuring->Errors();
  std::unique_ptr<Process> saver = StartSaver();
  ASSERT_TRUE(saver);
  int code = -1;
  ASSERT_TRUE(saver->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 0) << saver->Errors();
  EXPECT_EQ(saver->Errors(), kAnotherInstanceLine);
  EXPECT_TRUE(configuring->Running());
  // Another profile on the same display is the same display.
  const std::string otherHome = MakeTempDirectory();
  std::unique_ptr<Process> otherProfile = Process::Start({GOURDLIGHT_BINARY, "/s"}, {"GOURDLIGHT_HOME=" + otherHome},
                                                         *display_);
  ASSERT_TRUE(otherProfile);
  ASSERT_TRUE(otherProfile->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 0) << otherProfile->Errors();
  EXPECT_EQ(otherProfile->Errors(), kAnotherInstanceLine);
  std::error_code ignored;
  std::filesystem::remove_all(otherHome, ignored);
  configuring.reset();

  // A crashed (killed) instance leaves nothing behind that blocks the next.
  StartAndWaitForFigures();
  std::unique_ptr<Process> second = StartSaver();
  ASSERT_TRUE(second);
  ASSERT_TRUE(second->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 0) << second->Errors();
  EXPECT_EQ(second->Errors(), kAnotherInstanceLine);
  EXPECT_TRUE(saver_->Running());
  EXPECT_EQ(WaitForWindowOf(*display_, second->Pid(), 0), "");
  ASSERT_TRUE(SendKeys(*display_, window_, {"a"}));
  ExpectExitWithZero();
}

TEST_F(SaverOnDisplay, RightPasswordInThePromptEndsTheSaver) {
  StorePassword();
  StartAndWaitForFigures();
  UnlockWithPassword();
  ExpectExitWithZero();
}

TEST_F(SaverOnDisplay, WrongPasswordShowsTheNoticeAndTheSaverRunsOn) {
  StorePassword();
  StartAndWaitForFigures();
  ASSERT_TRUE(SendKeys(*display_, window_, {"space"}));
  ASSERT_TRUE(WaitForPrompt());
  ASSERT_TRUE(TypeText(*display_, window_, "pumpkin"));
  ASSERT_TRUE(SendKeys(*display_, window_, {"Return"}));
  // The notice carries the hand icon: red appears in the middle.
  const bool notice = WaitUntil(
      [&] {
        Image shot;
        if (!Shot("notice", &shot)) return false;
        int red = 0;
        for (int y = shot.height / 4; y < shot.height * 3 / 4; ++y)
          for (int x = shot.width / 4; x < shot.width * 3 / 4; ++x) {
            const std::uint32_t p = shot.At(x, y);
            red += ((p >> 16) & 0xFF) >= 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60 ? 1 : 0;
          }
        return red > 50;
      },
      kTimeoutMs, 100);
  EXPECT_TRUE(notice) << "no incorrect-password notice";
  ASSERT_TRUE(SendKeys(*display_, window_, {"Return"}));
  ASSERT_TRUE(WaitForNoDialog()) << "the prompt stayed up after the notice";
  EXPECT_TRUE(saver_->Running());
  Image before;
  ASSERT_TRUE(Shot("before", &before));
  Image after;
  EXPECT_TRUE(WaitUntil([&] { return Shot("after", &after) && after.pixels != before.pixels; }, kTimeoutMs, 500))
      << "the animation stopped after a wrong password";
  UnlockWithPassword();
  ExpectExitWithZero();
}

TEST_F(SaverOnDisplay, NoInputEndsTheProtectedSaverWithoutThePassword) {
  StorePassword();
  StartAndWaitForFigures();
  struct Attempt {
    const char* name;
    std::vector<std::string> keys;
  };
  const Attempt attempts[] = {
      {"alt+F4", {"alt+F4"}},
      {"ctrl+alt+Delete", {"ctrl+alt+Delete"}},
      {"ctrl+alt+F1", {"ctrl+alt+F1"}},
      {"super", {"super"}},
      {"alt+Tab", {"alt+Tab"}},
      {"Escape", {"Escape"}},
      {"key flood", std::vector<std::string>(60, "x")},
      {"enter flood", std::vector<std::string>(30, "Return")},
  };
  for (const Attempt& attempt : attempts) {
    ASSERT_TRUE(SendKeys(*display_, window_, attempt.keys)) << attempt.name;
    EXPECT_TRUE(saver_->Running()) << "ended by " << attempt.name;
    SettleWithoutDialog();
  }
  // A very long text typed into the prompt: the field keeps 20 characters,
  // so even one that starts with the password is wrong.
  ASSERT_TRUE(SendKeys(*display_, window_, {"space"}));
  ASSERT_TRUE(WaitForPrompt());
  ASSERT_TRUE(TypeText(*display_, window_, std::string(kPassword) + std::string(300, 'q')));
  ASSERT_TRUE(SendKeys(*display_, window_, {"Return"}));
  EXPECT_TRUE(saver_->Running()) << "ended by a long text";
  SettleWithoutDialog();
  for (int i = 0; i < 25; ++i) Click(*display_, 1 + i % 3);
  EXPECT_TRUE(saver_->Running()) << "ended by clicks";
  SettleWithoutDialog();
  EXPECT_TRUE(saver_->Running());
  UnlockWithPassword();
  ExpectExitWithZero();
}

TEST_F(SaverOnDisplay, ProtectedSaverHoldsKeyboardAndPointerUntilUnlocked) {
  StorePassword();
  StartAndWaitForFigures();
  bool keyboard = true;
  bool pointer = true;
  // The grab is taken once the window shows; the backend retries a failed one.
  const bool held = WaitUntil(
      [&] { return OthersCanGrab(*display_, &keyboard, &pointer) && !keyboard && !pointer; }, kTimeoutMs, 100);
  EXPECT_TRUE(held) << "another client could grab: keyboard " << keyboard << ", pointer " << pointer;
  UnlockWithPassword();
  ExpectExitWithZero();
  EXPECT_TRUE(WaitUntil([&] { return OthersCanGrab(*display_, &keyboard, &pointer) && keyboard && pointer; },
                        kTimeoutMs, 100))
      << "the grab outlived the saver";
}

// A click must open no gap in the grab: right after clicks of each button
// another client can take neither the keyboard nor the pointer, and the
// desktop hotkey it holds as a passive grab never fires.
TEST_F(SaverOnDisplay, ClicksLeaveTheProtectedSaversGrabWhole) {
  std::string why;
  auto other = SecondClient::Connect(*display_, &why);
  if (!other) GTEST_SKIP() << why;
  StorePassword();
  // The clicks land beside the prompt they bring up, not on its buttons.
  ASSERT_TRUE(MoveMouse(*display_, 5, 5));
  StartAndWaitForFigures();
  bool keyboard = true;
  bool pointer = true;
  ASSERT_TRUE(WaitUntil([&] { return OthersCanGrab(*display_, &keyboard, &pointer) && !keyboard && !pointer; },
                        kTimeoutMs, 100));
  ASSERT_TRUE(other->HoldHotkey("F9"));
  for (int button : {1, 2, 3}) {
    for (int trial = 0; trial < 3; ++trial) {
      SecondClient::GrabTries tries;
      ASSERT_TRUE(other->Click(button));
      other->TryToGrab(1200, &tries);
      EXPECT_EQ(tries.keyboardTaken, 0) << "button " << button << ": keyboard taken " << tries.keyboardTaken
                                        << " of " << tries.tries << " tries";
      EXPECT_EQ(tries.pointerTaken, 0) << "button " << button << ": pointer taken " << tries.pointerTaken
                                       << " of " << tries.tries << " tries";
    }
    for (int delayMs : {50, 400}) {
      bool fired = true;
      ASSERT_TRUE(other->ClickThenPressHotkey(button, delayMs, &fired));
      EXPECT_FALSE(fired) << "the hotkey fired " << delayMs << " ms after a click of button " << button;
    }
  }
  EXPECT_TRUE(saver_->Running());
  SettleWithoutDialog();
  UnlockWithPassword();
  ExpectExitWithZero();
}

// Nor does another program that moves the input focus to a window of its
// own get the keyboard or the pointer.
TEST_F(SaverOnDisplay, FocusTakenByAnotherProgramLeavesTheGrabWhole) {
  std::string why;
  auto other = SecondClient::Connect(*display_, &why);
  if (!other) GTEST_SKIP() << why;
  StorePassword();
  StartAndWaitForFigures();
  bool keyboard = true;
  bool pointer = true;
  ASSERT_TRUE(WaitUntil([&] { return OthersCanGrab(*display_, &keyboard, &pointer) && !keyboard && !pointer; },
                        kTimeoutMs, 100));
  for (int trial = 0; trial < 3; ++trial) {
    ASSERT_TRUE(other->TakeFocus());
    SecondClient::GrabTries tries;
    other->TryToGrab(1200, &tries);
    EXPECT_EQ(tries.keyboardTaken, 0) << "keyboard taken " << tries.keyboardTaken << " of " << tries.tries;
    EXPECT_EQ(tries.pointerTaken, 0) << "pointer taken " << tries.pointerTaken << " of " << tries.tries;
    // The next round moves the focus away from the saver again.
    ASSERT_TRUE(SendKeys(*display_, window_, {"Escape"}));
  }
  EXPECT_TRUE(saver_->Running());
  SettleWithoutDialog();
  UnlockWithPassword();
  ExpectExitWithZero();
}

// Another program that takes the focus is a loss of activation, on which
// the saver runs its movement test: the pointer moved where the saver could
// not see it ends it.
TEST_F(SaverOnDisplay, FocusTakenByAnotherProgramAppliesTheMovementTest) {
  std::string why;
  auto other = SecondClient::Connect(*display_, &why);
  if (!other) GTEST_SKIP() << why;
  ASSERT_TRUE(MoveMouse(*display_, 200, 200));
  StartAndWaitForFigures();
  // The first movement sets the anchor; one pixel is no movement.
  ASSERT_TRUE(MoveMouse(*display_, 201, 200));
  ASSERT_TRUE(other->MovePointerUnseen(600, 500));
  EXPECT_TRUE(saver_->Running()) << "a movement reached the saver through the other program's grab";
  ASSERT_TRUE(other->TakeFocus());
  ExpectExitWithZero();
}

// A desktop panel, which a window manager keeps clear of ordinary windows,
// is under the saver like everything else.
TEST_F(SaverOnDisplay, APanelAlongTheTopIsCovered) {
  std::string why;
  auto other = SecondClient::Connect(*display_, &why);
  if (!other) GTEST_SKIP() << why;
  constexpr std::uint32_t kPanelGreen = 0x00C040;
  ASSERT_TRUE(other->ShowPanel(40, kPanelGreen));
  StartAndWaitForFigures();
  Image shot;
  EXPECT_TRUE(WaitUntil([&] { return Shot("panel", &shot) && shot.CountOf(kPanelGreen, 0, 0, shot.width, 40) == 0; },
                        kTimeoutMs, 200))
      << "the panel shows above the saver";
  ASSERT_TRUE(SendKeys(*display_, window_, {"space"}));
  ExpectExitWithZero();
}

TEST_F(SaverOnDisplay, UnprotectedSaverLeavesTheKeyboardFree) {
  StartAndWaitForFigures();
  bool keyboard = false;
  bool pointer = false;
  ASSERT_TRUE(OthersCanGrab(*display_, &keyboard, &pointer));
  EXPECT_TRUE(keyboard);
  ASSERT_TRUE(SendKeys(*display_, window_, {"a"}));
  ExpectExitWithZero();
}

// ---- Ended from outside: its window destroyed by another program, or a
// signal, in each state the program can be in. ----

constexpr char kWindowDestroyedLine[] = "gourdlight: the window was destroyed by another program\n";

// The display library may replace a new window's X window once while it
// sets up its renderer, so the window is looked up once the program has
// drawn into it.
TEST_F(SaverOnDisplay, ItsWindowDestroyedByAnotherProgramEndsItWithThree) {
  for (const bool saver : {true, false}) {
    SCOPED_TRACE(saver ? "/s" : "/c");
    std::unique_ptr<Process> program;
    std::string window;
    if (saver) {
      StartAndWaitForFigures();
      program = std::move(saver_);
      window = window_;
    } else {
      program = StartProgram({"/c"});
      ASSERT_TRUE(program);
      ASSERT_TRUE(WaitUntil([&] { return DialogFaceInMiddle() > 10000; }, kTimeoutMs)) << "no dialog";
      window = WaitForWindowOf(*display_, program->Pid(), kTimeoutMs);
    }
    ASSERT_FALSE(window.empty()) << program->Errors();
    ASSERT_TRUE(RunTool({"xdotool", "windowclose", window}, *display_));
    int code = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeoutMs, &code)) << "it lives on without its window";
    EXPECT_EQ(code, 3);
    EXPECT_EQ(program->Errors(), kWindowDestroyedLine);
  }
}

enum class State { Saver, Prompt, Dialog, WindowGone };

struct SignalCase {
  State state;
  int signo;
};

TEST_F(SaverOnDisplay, TermAndIntEndItInEveryState) {
  const SignalCase cases[] = {
      {State::Saver, SIGTERM},  {State::Saver, SIGINT},      {State::Prompt, SIGTERM},
      {State::Prompt, SIGINT},  {State::Dialog, SIGTERM},    {State::Dialog, SIGINT},
      {State::WindowGone, SIGTERM}, {State::WindowGone, SIGINT},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(c.state) << ", signal " << c.signo);
    std::unique_ptr<Process> program;
    std::string window;
    if (c.state == State::Dialog) {
      program = StartProgram({"/c"});
      ASSERT_TRUE(program);
      ASSERT_TRUE(WaitUntil([&] { return DialogFaceInMiddle() > 10000; }, kTimeoutMs)) << "no dialog";
      window = WaitForWindowOf(*display_, program->Pid(), kTimeoutMs);
    } else {
      if (c.state == State::Prompt) StorePassword();
      StartAndWaitForFigures();
      program = std::move(saver_);
      window = window_;
    }
    ASSERT_FALSE(window.empty());
    if (c.state == State::Prompt) {
      ASSERT_TRUE(SendKeys(*display_, window, {"space"}));
      ASSERT_TRUE(WaitForPrompt());
    }
    if (c.state == State::WindowGone) {
      // Stopped, it reads the window's loss and the signal together.
      program->Signal(SIGSTOP);
      ASSERT_TRUE(RunTool({"xdotool", "windowclose", window}, *display_));
      program->Signal(c.signo);
      program->Signal(SIGCONT);
    } else {
      program->Signal(c.signo);
    }
    int code = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeoutMs, &code)) << "the signal did not end it";
    EXPECT_EQ(code, 128 + c.signo) << program->Errors();
    WriteControlIni("");
  }
}

TEST(SaverCommandLine, DescribeAndHelpPrintWithoutAWindow) {
  std::string why;
  auto display = XDisplay::Shared(&why);
  if (!display) GTEST_SKIP() << why;
  struct Case {
    const char* option;
    const char* expected;
  };
  const Case cases[] = {{"--describe", "SCRNSAVE :Gourdlight\n"}, {"--help", "usage: gourdlight"}};
  for (const Case& c : cases) {
    auto process = Process::Start({GOURDLIGHT_BINARY, c.option}, {}, *display);
    ASSERT_TRUE(process);
    int code = -1;
    ASSERT_TRUE(process->WaitForExit(kTimeoutMs, &code)) << c.option;
    EXPECT_EQ(code, 0) << c.option;
    EXPECT_EQ(process->Output().rfind(c.expected, 0), 0u) << c.option << " printed: " << process->Output();
  }
}

}  // namespace
}  // namespace gourdlight::e2e
