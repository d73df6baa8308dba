// Activation and focus: the messages of every change of the active window,
// the program losing activation, focus moves and enabling.
#include <gtest/gtest.h>

#include "platform/user/user_testing.h"
#include "tests/platform/user_test_support.h"

using user_test::CountOf;
using user_test::Log;
using user_test::Seen;

namespace {

// Filters the recorded messages down to the three activation ones, so that tests can compare exact
// sequences without painting, focus or other traffic getting in the way. The log keeps growing
// until it is cleared, so a test clears it after creating its windows, which activate as they
// appear.
class ActivationTest : public user_test::WindowTest {
 protected:
  // The activation messages since the log was cleared, as (window, message, wParam).
  std::vector<std::tuple<HWND, UINT, WPARAM>> ActivationMessages() {
    std::vector<std::tuple<HWND, UINT, WPARAM>> found;
    for (const Seen& seen : Log()) {
      if (seen.message == WM_NCACTIVATE || seen.message == WM_ACTIVATE || seen.message == WM_ACTIVATEAPP) {
        found.emplace_back(seen.window, seen.message, seen.wParam);
      }
    }
    return found;
  }
};

TEST_F(ActivationTest, EveryChangeTellsBothWindows) {
  const HWND first = Popup(0, 0, 100, 100);
  const HWND second = Popup(200, 0, 100, 100);
  ASSERT_EQ(GetActiveWindow(), second);
  Log().clear();
  EXPECT_EQ(SetActiveWindow(first), second);
  using M = std::tuple<HWND, UINT, WPARAM>;
  // The window losing activation hears of it before the other one gains it. WM_ACTIVATEAPP is
  // absent because the program itself stays active.
  EXPECT_EQ(ActivationMessages(), (std::vector<M>{{second, WM_NCACTIVATE, FALSE},
                                                  {second, WM_ACTIVATE, WA_INACTIVE},
                                                  {first, WM_NCACTIVATE, TRUE},
                                                  {first, WM_ACTIVATE, WA_ACTIVE}}));
  EXPECT_EQ(GetFocus(), first);
  // WM_ACTIVATE names the other window in lParam's low word.
  for (const Seen& seen : Log()) {
    if (seen.message == WM_ACTIVATE) {
      // The comparison relies on window handles fitting into sixteen bits.
      EXPECT_EQ(LOWORD(seen.lParam), seen.window == first ? second : first);
    }
  }
}

TEST_F(ActivationTest, TheProgramLosingAndRegainingActivationTellsEveryWindow) {
  const HWND first = Popup(0, 0, 100, 100);
  const HWND second = Popup(200, 0, 100, 100);
  Log().clear();
  platform::user::DeactivateAppForTesting();
  using M = std::tuple<HWND, UINT, WPARAM>;
  const std::vector<M> lost = ActivationMessages();
  // Two messages go to the active window and one WM_ACTIVATEAPP to each of the two windows. The
  // order of that last pair is left open, hence the counts below.
  ASSERT_EQ(lost.size(), 4u);
  EXPECT_EQ(lost[0], (M{second, WM_NCACTIVATE, FALSE}));
  EXPECT_EQ(lost[1], (M{second, WM_ACTIVATE, WA_INACTIVE}));
  EXPECT_EQ(CountOf(first, WM_ACTIVATEAPP), 1);
  EXPECT_EQ(CountOf(second, WM_ACTIVATEAPP), 1);
  EXPECT_EQ(GetActiveWindow(), 0);
  EXPECT_EQ(GetFocus(), 0);

  Log().clear();
  // The second popup covers x from 200 to 299, so the click lands inside it and clear of the
  // first.
  Headless().Click(250, 50);
  RunUntilIdle();
  EXPECT_EQ(GetActiveWindow(), second);
  const std::vector<M> regained = ActivationMessages();
  ASSERT_EQ(regained.size(), 4u);
  // Coming back reverses the order: the program is told first, then the window.
  EXPECT_EQ(std::get<1>(regained[0]), WM_ACTIVATEAPP);
  EXPECT_EQ(std::get<2>(regained[0]), TRUE);
  // WA_CLICKACTIVE sets activation by mouse apart from the WA_ACTIVE that SetActiveWindow
  // produces.
  EXPECT_EQ(regained[3], (M{second, WM_ACTIVATE, WA_CLICKACTIVE}));
}

TEST_F(ActivationTest, DestroyingTheActivePopupActivatesItsOwner) {
  const HWND owner = Popup(0, 0, 300, 300);
  const HWND popup = Popup(50, 50, 100, 100, owner);
  ASSERT_EQ(GetActiveWindow(), popup);
  Log().clear();
  // The owner takes over within the call, with no message loop run in between.
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), owner);
  EXPECT_EQ(CountOf(owner, WM_ACTIVATE), 1);
  EXPECT_EQ(CountOf(owner, WM_ACTIVATEAPP), 0);  // the program stayed active
}

TEST_F(ActivationTest, FocusMovesSendKillAndSetFocus) {
  const HWND parent = Popup(0, 0, 300, 300);
  const HWND a = Child(parent, 1, 0, 0, 50, 20);
  const HWND b = Child(parent, 2, 0, 30, 50, 20);
  SetFocus(a);
  Log().clear();
  EXPECT_EQ(SetFocus(b), a);
  // The whole log is counted, so a focus move between siblings must send nothing besides these two
  // messages.
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].window, a);
  EXPECT_EQ(Log()[0].message, WM_KILLFOCUS);
  // Each message names the other window: the one losing focus learns who gets it, and the reverse.
  EXPECT_EQ(Log()[0].wParam, b);
  EXPECT_EQ(Log()[1].window, b);
  EXPECT_EQ(Log()[1].message, WM_SETFOCUS);
  EXPECT_EQ(Log()[1].wParam, a);
  // Disabling the focus window takes the focus away; a window in a disabled
  // top-level window cannot take it.
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), 0);
  EXPECT_EQ(CountOf(b, WM_ENABLE), 1);
  EnableWindow(parent, FALSE);
  // The child itself is still enabled, so the refusal comes from its disabled parent alone.
  EXPECT_EQ(SetFocus(a), 0);
  EXPECT_EQ(GetFocus(), 0);
}

}  // namespace
