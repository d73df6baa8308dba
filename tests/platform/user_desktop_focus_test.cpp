// The desktop moving the keyboard focus to another program's window and
// back: the program loses activation with the messages of its own
// activation changes, in their order, and gets it back with the window and
// the control that had it, so typing goes on where it was.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/dialog_test_support.h"
#include "tests/platform/user_test_support.h"
#include "tests/support/modal_probe.h"

using namespace user_test;

namespace {

constexpr DWORD kDecorated = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
const std::vector<UINT> kActivationMessages{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS};

struct Change {
  HWND window;
  UINT message;
  WPARAM wParam;
  bool operator==(const Change&) const = default;
};

std::vector<Change> ActivationChanges() {
  std::vector<Change> changes;
  for (const Seen& seen : Log()) {
    for (UINT message : kActivationMessages) {
      if (seen.message == message) changes.push_back(Change{seen.window, seen.message, seen.wParam});
    }
  }
  return changes;
}

class DesktopFocusTest : public WindowTest {};

TEST_F(DesktopFocusTest, FocusLeavingAndComingBackSendsTheActivationMessagesInOrder) {
  const HWND window = Popup(100, 80, 300, 200, 0, kDecorated);
  const HWND child = Child(window, 7, 10, 10, 50, 20);
  SetFocus(child);
  RunUntilIdle();
  ASSERT_EQ(GetActiveWindow(), window);
  const std::vector<platform::NativeWindowId> natives = Headless().NativeWindows();
  ASSERT_EQ(natives.size(), 1u);
  Log().clear();

  Headless().FocusByDesktop(natives.front(), false);
  RunUntilIdle();
  EXPECT_EQ(GetActiveWindow(), 0);
  EXPECT_EQ(GetFocus(), 0);
  const std::vector<Change> lost{
      {window, WM_NCACTIVATE, FALSE}, {window, WM_ACTIVATE, WA_INACTIVE}, {window, WM_ACTIVATEAPP, FALSE},
      {child, WM_KILLFOCUS, 0}};
  EXPECT_EQ(ActivationChanges(), lost);

  Log().clear();
  Headless().FocusByDesktop(natives.front(), true);
  RunUntilIdle();
  EXPECT_EQ(GetActiveWindow(), window);
  // The default procedure gives the focus to the window itself on WM_ACTIVATE.
  EXPECT_EQ(GetFocus(), window);
  const std::vector<Change> gained{
      {window, WM_ACTIVATEAPP, TRUE}, {window, WM_NCACTIVATE, TRUE}, {window, WM_ACTIVATE, WA_ACTIVE},
      {window, WM_SETFOCUS, 0}};
  EXPECT_EQ(ActivationChanges(), gained);
}

TEST_F(DesktopFocusTest, FocusLeavingAnotherNativeWindowChangesNothing) {
  const HWND first = Popup(10, 10, 200, 100, 0, kDecorated);
  const HWND second = Popup(300, 10, 200, 100, 0, kDecorated);
  SetActiveWindow(second);
  RunUntilIdle();
  const std::vector<platform::NativeWindowId> natives = Headless().NativeWindows();
  ASSERT_EQ(natives.size(), 2u);
  Log().clear();
  // The first window's native window was created first.
  Headless().FocusByDesktop(natives.front(), false);
  RunUntilIdle();
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_TRUE(ActivationChanges().empty());
  EXPECT_EQ(CountOf(first, WM_ACTIVATE), 0);
}

// A dialog over a full-screen owner, the focus in its edit box: after the
// desktop took the focus away and gave it back, typing reaches the box.
TEST_F(DesktopFocusTest, TypingAfterTheFocusCameBackReachesTheFocusedControl) {
  dialog_test::ResetRecorder();
  dialog_test::Rec().showOnInit = true;
  const HWND owner = dialog_test::MakeOwner();
  RunUntilIdle();
  const std::vector<platform::NativeWindowId> natives = Headless().NativeWindows();
  ASSERT_EQ(natives.size(), 1u);
  const platform::NativeWindowId native = natives.front();
  HWND activeWhileAway = owner;
  std::string typed;
  gourdlight::testing::Probe(10, [&] {
    Headless().FocusByDesktop(native, false);
    Headless().TypeText("lost", 10);  // typed into another program
    Headless().FocusByDesktop(native, true, 20);
    Headless().TypeText("ab", 30);
  });
  gourdlight::testing::Probe(25, [&] { activeWhileAway = GetActiveWindow(); });
  gourdlight::testing::Probe(200, [&] {
    char buffer[64];
    GetDlgItemText(GetActiveWindow(), 107, buffer, sizeof buffer);
    typed = buffer;
    EndDialog(GetActiveWindow(), 1);
  });
  EXPECT_EQ(dialog_test::RunDialog(2001, owner), 1);
  EXPECT_EQ(activeWhileAway, 0);
  EXPECT_EQ(typed, "ab");
}

}  // namespace
