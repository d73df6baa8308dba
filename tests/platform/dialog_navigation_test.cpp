// The dialog keyboard interface: Tab order, arrow keys in groups, mnemonics
// and WM_NEXTDLGCTL, on the configuration dialog's template.
#include <gtest/gtest.h>

#include <vector>

#include "platform/user/user.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"

namespace {

using dialog_test::CommandIds;
using dialog_test::Rec;
using dialog_test::RunDialog;
using gourdlight::testing::Probe;

class DialogNavigation : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dialog_test::ResetRecorder();
  }

  // Presses `key` (with `modifiers`) `count` times in dialog 2003 and
  // returns the id of the focused control after each press, the starting
  // focus first.
  std::vector<std::int16_t> FocusWalk(WPARAM key, platform::KeyModifiers modifiers, int count) {
    std::vector<std::int16_t> seen;
    Probe(20, [&] { seen.push_back(GetDlgCtrlID(GetFocus())); });
    for (int i = 1; i <= count; ++i) {
      Headless().PressKey(key, modifiers, 20 * i + 10);
      Probe(20 * i + 15, [&] { seen.push_back(GetDlgCtrlID(GetFocus())); });
    }
    Headless().PressKey(VK_ESCAPE, {}, 20 * count + 40);
    EXPECT_EQ(RunDialog(2003, 0), IDCANCEL);
    return seen;
  }
};

TEST_F(DialogNavigation, TabFollowsTheTemplateOrderAndWraps) {
  const std::vector<std::int16_t> order{101, 108, 109, 1008, 1002, 1009, 1010, 1001, 1011, 1012, 1013, 1, 2, 101};
  EXPECT_EQ(FocusWalk(VK_TAB, {}, 13), order);
}

TEST_F(DialogNavigation, ShiftTabGoesBackward) {
  const std::vector<std::int16_t> order{101, 2, 1, 1013};
  EXPECT_EQ(FocusWalk(VK_TAB, {false, true, false}, 3), order);
}

TEST_F(DialogNavigation, TabSkipsDisabledControls) {
  Rec().onInit = [](HWND dialog, HWND) {
    EnableWindow(GetDlgItem(dialog, 109), FALSE);
    EnableWindow(GetDlgItem(dialog, 1008), FALSE);
    return TRUE;
  };
  const std::vector<std::int16_t> order{101, 108, 1002};
  EXPECT_EQ(FocusWalk(VK_TAB, {}, 2), order);
}

TEST_F(DialogNavigation, ArrowsMoveThroughARadioGroupAndCheckEachButton) {
  std::vector<std::vector<UINT>> checks;  // 1007, 1004, 1005, 1006 after each step
  auto snapshot = [&] {
    const HWND dialog = GetActiveWindow();
    checks.push_back({IsDlgButtonChecked(dialog, 1007), IsDlgButtonChecked(dialog, 1004),
                      IsDlgButtonChecked(dialog, 1005), IsDlgButtonChecked(dialog, 1006)});
  };
  Probe(20, [] {
    const HWND dialog = GetActiveWindow();
    CheckRadioButton(dialog, 1004, 1007, 1007);
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 1007), 1);
  });
  const WPARAM keys[] = {VK_RIGHT, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_LEFT};
  for (int i = 0; i < 5; ++i) {
    Headless().PressKey(keys[i], {}, 40 + 20 * i);
    Probe(45 + 20 * i, snapshot);
  }
  Headless().PressKey(VK_ESCAPE, {}, 200);
  EXPECT_EQ(RunDialog(2003, 0), IDCANCEL);
  const std::vector<std::vector<UINT>> expected{
      {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 1}};  // wraps within the group
  EXPECT_EQ(checks, expected);
}

TEST_F(DialogNavigation, MnemonicsFocusOrClickTheirControls) {
  struct Step {
    char letter;
    bool alt;
    std::int16_t focus;    // expected focus afterwards (0: not checked)
    UINT checked108;       // the Password Protected box afterwards
  };
  // Alt+P clicks the check box; the static "&Refresh rate" sends the focus
  // on to the edit box; a plain letter works while the focus is on a
  // button (which does not want characters) but is typed into an edit box.
  const Step steps[] = {
      {'P', true, 108, 1},
      {'R', true, 101, 1},
      {'P', false, 101, 1},
      {'P', true, 108, 0},
      {'P', false, 108, 1},
  };
  std::vector<Step> seen;
  int i = 0;
  for (const Step& step : steps) {
    ++i;
    if (step.alt) Headless().PressKey(static_cast<std::uint16_t>(step.letter), {true, false, false}, 30 * i);
    else Headless().TypeChar(static_cast<char>(step.letter + 32), 30 * i);
    Probe(30 * i + 20, [&seen, step] {
      const HWND dialog = GetActiveWindow();
      seen.push_back({step.letter, step.alt, GetDlgCtrlID(GetFocus()), IsDlgButtonChecked(dialog, 108)});
    });
  }
  Headless().PressKey(VK_ESCAPE, {}, 30 * i + 60);
  EXPECT_EQ(RunDialog(2003, 0), IDCANCEL);
  ASSERT_EQ(seen.size(), std::size(steps));
  for (std::size_t s = 0; s < seen.size(); ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(seen[s].focus, steps[s].focus);
    EXPECT_EQ(seen[s].checked108, steps[s].checked108);
  }
}

TEST_F(DialogNavigation, PushButtonMnemonicPressesIt) {
  Rec().showOnInit = true;
  Rec().endOn = {IDCANCEL, 109};
  Headless().PressKey('H', {true, false, false}, 30);
  EXPECT_EQ(DialogBox(platform::kProgramInstance, MAKEINTRESOURCE(2000), dialog_test::MakeOwner(),
                      dialog_test::RecordingProcedure),
            109);
  EXPECT_EQ(CommandIds(), std::vector<std::int16_t>{109});
}

TEST_F(DialogNavigation, NextDlgCtlTakesAHandleOrADirection) {
  std::vector<std::int16_t> seen;
  Probe(20, [&] {
    const HWND dialog = GetActiveWindow();
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, IDOK), 1);
    seen.push_back(GetDlgCtrlID(GetFocus()));
    SendMessage(dialog, WM_NEXTDLGCTL, 0, 0);
    seen.push_back(GetDlgCtrlID(GetFocus()));
    SendMessage(dialog, WM_NEXTDLGCTL, 1, 0);
    SendMessage(dialog, WM_NEXTDLGCTL, 1, 0);
    seen.push_back(GetDlgCtrlID(GetFocus()));
    EndDialog(dialog, 1);
  });
  EXPECT_EQ(RunDialog(2003, 0), 1);
  EXPECT_EQ(seen, (std::vector<std::int16_t>{1, 2, 1013}));
}

}  // namespace
