// The message queue: ticks that never pile up, ticks that go on inside a
// nested loop, coalesced mouse moves, the order of posted, paint and timer
// messages, registered messages, and the ways GetMessage ends.
#include <gtest/gtest.h>

#include "platform/user/user_testing.h"
#include "tests/platform/user_test_support.h"

using user_test::CountOf;
using user_test::CurrentOverride;
using user_test::Log;
using user_test::Seen;

namespace {

class QueueTest : public user_test::WindowTest {};

TEST_F(QueueTest, ASlowHandlerGetsOneTickNotABurst) {
  const HWND window = Popup(0, 0, 100, 100);
  ASSERT_EQ(SetTimer(window, 7, 50, nullptr), 7);
  int ticks = 0;
  CurrentOverride() = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message == WM_TIMER && ++ticks == 1) Headless().AdvanceClock(1000);  // one frame takes 20 periods
    return false;
  };
  // The first tick comes at 50 ms and its handler ends at 1050 ms.  The
  // nineteen missed periods give one tick at once, and the next comes a
  // period later, at 1100 ms.
  PumpMessagesFor(1090);
  EXPECT_EQ(ticks, 2);
  PumpMessagesFor(100);  // 1100 and 1150
  EXPECT_EQ(ticks, 4);
}

TEST_F(QueueTest, TimersTickInsideANestedLoop) {
  const HWND window = Popup(0, 0, 100, 100);
  ASSERT_NE(SetTimer(window, 200, 10, nullptr), 0);
  int ticksInside = 0;
  bool nested = false;
  CurrentOverride() = [&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message == WM_TIMER && nested) ++ticksInside;
    if (message == WM_TIMER && !nested) {
      nested = true;
      // A modal loop of its own, as a dialog box runs, until a posted stop.
      PostMessage(hwnd, WM_USER + 1, 0, 0);
      Headless().KeyDown('Q', {}, 95);
      MSG inner{};
      while (GetMessage(&inner, 0, 0, 0)) {
        if (inner.message == WM_KEYDOWN) break;
        DispatchMessage(&inner);
      }
      nested = false;
    }
    return false;
  };
  PumpMessagesFor(10);
  EXPECT_GE(ticksInside, 8);
  EXPECT_LE(ticksInside, 10);
}

TEST_F(QueueTest, MouseMovesWaitingTogetherArriveAsTheLatestOne) {
  const HWND window = Popup(0, 0, 400, 300);
  Headless().MoveMouse(10, 10);
  Headless().MoveMouse(20, 25);
  Headless().MoveMouse(30, 40);
  Headless().ButtonDown(31, 41);
  Headless().MoveMouse(50, 60);
  RunUntilIdle();
  std::vector<Seen> mouse;
  for (const Seen& seen : Log()) {
    if (seen.window == window && (seen.message == WM_MOUSEMOVE || seen.message == WM_LBUTTONDOWN)) mouse.push_back(seen);
  }
  ASSERT_EQ(mouse.size(), 3u);
  EXPECT_EQ(mouse[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(mouse[0].lParam, MAKELPARAM(30, 40));
  EXPECT_EQ(mouse[1].message, WM_LBUTTONDOWN);
  EXPECT_EQ(mouse[1].wParam, MK_LBUTTON);
  EXPECT_EQ(mouse[2].lParam, MAKELPARAM(50, 60));
  EXPECT_EQ(mouse[2].wParam, MK_LBUTTON);
}

TEST_F(QueueTest, PostedMessagesComeBeforePaintAndPaintBeforeTimers) {
  const HWND window = Popup(0, 0, 100, 100);
  RunUntilIdle();  // the first paint
  SetTimer(window, 1, 10, nullptr);
  Headless().AdvanceClock(20);  // the timer is due
  InvalidateRect(window, nullptr, FALSE);
  PostMessage(window, WM_USER, 1, 0);
  PostMessage(window, WM_USER, 2, 0);
  Log().clear();
  RunUntilIdle();
  const std::vector<UINT> order = user_test::MessagesTo(window, {WM_USER, WM_PAINT, WM_TIMER});
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER, WM_PAINT, WM_TIMER}));
  EXPECT_EQ(Log().front().wParam, 1);
}

TEST_F(QueueTest, AFilteredGetMessageWaitsPastOtherWindowsTimers) {
  const HWND busy = Popup(0, 0, 100, 100);
  const HWND waiting = Popup(200, 0, 100, 100);
  RunUntilIdle();
  SetTimer(busy, 1, 10, nullptr);
  Headless().PressKey('K', {}, 500);
  // The busy window's tick falls due at 10 ms and stays due; the wait for
  // the other window's key must not spin on it.
  MSG message{};
  ASSERT_EQ(GetMessage(&message, waiting, WM_KEYDOWN, WM_KEYDOWN), TRUE);
  EXPECT_EQ(message.hwnd, waiting);
  EXPECT_EQ(Headless().NowMs(), 500u);
}

TEST_F(QueueTest, RegisteredMessagesAreOneNumberPerTextWhateverTheCase) {
  const UINT first = RegisterWindowMessage("ScreenSaver.Gourdlight");
  EXPECT_GE(first, 0xC000);
  EXPECT_EQ(RegisterWindowMessage("SCREENSAVER.gourdlight"), first);
  const UINT other = RegisterWindowMessage("Another text");
  EXPECT_GE(other, 0xC000);
  EXPECT_NE(other, first);
  EXPECT_EQ(RegisterWindowMessage(""), 0);
  EXPECT_EQ(RegisterWindowMessage(nullptr), 0);
}

TEST_F(QueueTest, QuitEndsGetMessageWithItsCode) {
  Popup(0, 0, 10, 10);
  PostQuitMessage(42);
  MSG message{};
  EXPECT_EQ(GetMessage(&message, 0, 0, 0), FALSE);
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 42);
}

TEST_F(QueueTest, ATerminateEventEndsTheLoopWithItsCode) {
  Popup(0, 0, 10, 10);
  Headless().RequestTerminate(9, 500);
  EXPECT_EQ(RunMessageLoop(), 9);
  EXPECT_EQ(Headless().NowMs(), 500u);
  EXPECT_FALSE(Headless().ScriptExhausted());
}

TEST_F(QueueTest, WaitingForNothingEndsTheProgramInsteadOfHanging) {
  Popup(0, 0, 10, 10);
  Headless().PressKey('A', {}, 100);
  EXPECT_EQ(RunMessageLoop(), platform::HeadlessBackend::kExhaustedExitCode);
  EXPECT_TRUE(Headless().ScriptExhausted());
}

TEST_F(QueueTest, FailedSetTimerAndKilledTimersGiveNoTicks) {
  const HWND window = Popup(0, 0, 10, 10);
  platform::user::FailNextSetTimerForTesting();
  EXPECT_EQ(SetTimer(window, 200, 10, nullptr), 0);
  EXPECT_EQ(SetTimer(window, 201, 10, nullptr), 201);
  EXPECT_EQ(KillTimer(window, 201), TRUE);
  EXPECT_EQ(KillTimer(window, 201), FALSE);
  EXPECT_EQ(SetTimer(0x7777, 1, 10, nullptr), 0);  // not a window
  PumpMessagesFor(100);
  EXPECT_EQ(CountOf(window, WM_TIMER), 0);
}

TEST_F(QueueTest, DestroyingAWindowKillsItsTimersAndDropsItsPostedMessages) {
  const HWND window = Popup(0, 0, 10, 10);
  SetTimer(window, 200, 10, nullptr);
  PostMessage(window, WM_USER, 0, 0);
  DestroyWindow(window);
  Log().clear();
  PumpMessagesFor(100);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(PostMessage(window, WM_USER, 0, 0), FALSE);
}

}  // namespace
