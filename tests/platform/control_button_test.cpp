// BUTTON: clicks with the mouse and Space, auto check boxes and auto radio
// buttons changing state before their command arrives, group exclusion,
// the default button's border, and the round radio button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"

namespace {

using dialog_test::CommandIds;
using dialog_test::Rec;
using dialog_test::RunDialog;
using gourdlight::testing::CentreOf;
using gourdlight::testing::Probe;

class ButtonControl : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dialog_test::ResetRecorder();
  }

  // Clicks the controls `ids` of dialog 2003 in turn and returns, for each
  // click, the check state every id in `watch` had when its command came.
  std::vector<std::vector<UINT>> ClickInTurn(const std::vector<std::int16_t>& ids,
                                             const std::vector<std::int16_t>& watch) {
    std::vector<std::vector<UINT>> states;
    Rec().onCommand = [&](HWND dialog, const dialog_test::Command& command) {
      if (command.notification != BN_CLICKED || command.id == IDCANCEL) return;
      std::vector<UINT> row;
      for (std::int16_t id : watch) row.push_back(IsDlgButtonChecked(dialog, id));
      states.push_back(row);
    };
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const std::int16_t id = ids[i];
      Probe(20 + 40 * static_cast<std::uint32_t>(i), [this, id] {
        const POINT centre = CentreOf(GetDlgItem(GetActiveWindow(), id));
        Headless().Click(centre.x, centre.y, 0, 5);
      });
    }
    Headless().PressKey(VK_ESCAPE, {}, 40 * ids.size() + 60);
    EXPECT_EQ(RunDialog(2003, 0), IDCANCEL);
    return states;
  }
};

TEST_F(ButtonControl, AutoRadioButtonsOfAGroupExcludeEachOther) {
  const auto states = ClickInTurn({1004, 1006, 1006, 1007}, {1007, 1004, 1005, 1006});
  const std::vector<std::vector<UINT>> expected{{0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}};
  EXPECT_EQ(states, expected);
  EXPECT_EQ(CommandIds(), (std::vector<std::int16_t>{1004, 1006, 1006, 1007, IDCANCEL}));
}

TEST_F(ButtonControl, AutoCheckBoxFlipsBeforeItsCommand) {
  const auto states = ClickInTurn({108, 108, 1002}, {108, 1002, 1001});
  const std::vector<std::vector<UINT>> expected{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}};
  EXPECT_EQ(states, expected);
}

TEST_F(ButtonControl, ReleaseOutsideTheButtonIsNoClick) {
  Probe(20, [this] {
    const HWND ok = GetDlgItem(GetActiveWindow(), IDOK);
    const POINT centre = CentreOf(ok);
    RECT rect{};
    GetWindowRect(ok, &rect);
    Headless().ButtonDown(centre.x, centre.y, 0, 5);
    Headless().MoveMouse(rect.right + 30, centre.y, 10);
    Headless().ButtonUp(rect.right + 30, centre.y, 0, 15);
  });
  Headless().PressKey(VK_ESCAPE, {}, 80);
  EXPECT_EQ(RunDialog(2003, 0), IDCANCEL);
  EXPECT_EQ(CommandIds(), std::vector<std::int16_t>{IDCANCEL});
}

TEST_F(ButtonControl, SpaceClicksTheFocusedButton) {
  Rec().endOn = {IDCANCEL, 109};
  Probe(20, [] {
    const HWND dialog = GetActiveWindow();
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 108), 1);
  });
  Headless().PressKey(VK_SPACE, {}, 30);  // checks 108
  Headless().PressKey(VK_TAB, {}, 40);    // on to 109
  Headless().PressKey(VK_SPACE, {}, 50);  // presses it
  UINT checked = 0;
  Rec().onCommand = [&](HWND dialog, const dialog_test::Command& command) {
    if (command.id == 109) checked = IsDlgButtonChecked(dialog, 108);
  };
  EXPECT_EQ(RunDialog(2003, 0), 109);
  EXPECT_EQ(checked, 1u);
  EXPECT_EQ(CommandIds(), (std::vector<std::int16_t>{108, 109}));
}

TEST_F(ButtonControl, EnterPressesTheFocusedPushButtonNotTheDefault) {
  Rec().endOn = {IDOK, IDCANCEL, 109};
  Probe(20, [] {
    const HWND dialog = GetActiveWindow();
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 109), 1);
  });
  Headless().PressKey(VK_RETURN, {}, 40);
  EXPECT_EQ(RunDialog(2003, 0), 109);
}

// The default button's thick border: two black lines on each side.  While
// another push button has the focus, that one shows it instead.
TEST_F(ButtonControl, TheDefaultBorderFollowsTheFocusedPushButton) {
  auto thick = [](HWND button) {
    const HDC dc = GetDC(button);
    RECT client{};
    GetClientRect(button, &client);
    const bool result = GetPixel(dc, 1, static_cast<std::int16_t>(client.bottom / 2)) == RGB(0, 0, 0);
    ReleaseDC(button, dc);
    return result;
  };
  std::vector<bool> okThick, cancelThick;
  auto look = [&] {
    const HWND dialog = GetActiveWindow();
    UpdateWindow(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
    okThick.push_back(thick(GetDlgItem(dialog, IDOK)));
    cancelThick.push_back(thick(GetDlgItem(dialog, IDCANCEL)));
  };
  Probe(20, look);  // focus in the edit box: OK is the default
  Probe(30, [] {
    const HWND dialog = GetActiveWindow();
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, IDCANCEL), 1);
  });
  Probe(40, look);  // Cancel has the focus
  Probe(50, [] {
    const HWND dialog = GetActiveWindow();
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 101), 1);
  });
  Probe(60, look);  // back in the edit box
  Headless().PressKey(VK_ESCAPE, {}, 80);
  EXPECT_EQ(RunDialog(2003, 0), IDCANCEL);
  EXPECT_EQ(okThick, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(cancelThick, (std::vector<bool>{false, true, false}));
}

TEST_F(ButtonControl, SetStateDrawsThePushedLook) {
  const HWND dialog = CreateDialog(platform::kProgramInstance, MAKEINTRESOURCE(2003), 0, dialog_test::RecordingProcedure);
  ASSERT_NE(dialog, 0);
  const HWND cancel = GetDlgItem(dialog, IDCANCEL);
  auto bevel = [&] {
    UpdateWindow(cancel);
    const HDC dc = GetDC(cancel);
    const COLORREF pixel = GetPixel(dc, 1, 1);  // just inside the outline
    ReleaseDC(cancel, dc);
    return pixel;
  };
  EXPECT_EQ(bevel(), RGB(255, 255, 255));  // raised: the light edge
  SendMessage(cancel, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(SendMessage(cancel, BM_GETSTATE, 0, 0) & 4, 4);
  EXPECT_EQ(bevel(), RGB(128, 128, 128));  // pushed in: the shadow edge
  SendMessage(cancel, BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(SendMessage(cancel, BM_GETSTATE, 0, 0) & 4, 0);
  EXPECT_EQ(bevel(), RGB(255, 255, 255));
  EXPECT_TRUE(CommandIds().empty());  // the look alone sends nothing
  DestroyWindow(dialog);
}

// A radio button's circle as letters, one string a row, read through its own
// DC: g the shadow grey, W white, # black, . the face grey.  Only the part
// left of where its label could start is read.
std::vector<std::string> RadioPicture(HWND button) {
  UpdateWindow(button);
  const HDC dc = GetDC(button);
  std::vector<std::string> rows;
  for (int y = 0; y < 16; ++y) {
    std::string row;
    for (int x = 0; x < 13; ++x) {
      const COLORREF pixel = GetPixel(dc, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
      row += pixel == RGB(128, 128, 128) ? 'g' : pixel == RGB(255, 255, 255) ? 'W' : pixel == RGB(0, 0, 0) ? '#'
             : pixel == RGB(192, 192, 192)                                    ? '.'
                                                                              : '?';
    }
    rows.push_back(row);
  }
  ReleaseDC(button, dc);
  return rows;
}

// Whether pixel x, y of the 12 x 12 circle lies within its inner ring.
bool InsideTheRing(int x, int y) { return (x - 5.5) * (x - 5.5) + (y - 5.5) * (y - 5.5) < 3.5 * 3.5; }

TEST_F(ButtonControl, RadioButtonsAreRoundWithATwoToneRingAndARoundDot) {
  const HWND owner = dialog_test::MakeOwner();
  ASSERT_NE(owner, 0);
  struct Case {
    bool checked, enabled;
  };
  for (const Case c : {Case{false, true}, Case{true, true}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << "checked " << c.checked << " enabled " << c.enabled);
    const HWND button = CreateWindow("BUTTON", "Medium", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 10, 60, 16,
                                     owner, static_cast<HMENU>(5), platform::kProgramInstance, nullptr);
    ASSERT_NE(button, 0);
    SendMessage(button, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
    EnableWindow(button, c.enabled);
    const std::vector<std::string> rows = RadioPicture(button);
    std::string picture;
    for (const std::string& row : rows) picture += row + "\n";
    SCOPED_TRACE(picture);
    // A 12 x 12 circle, centred in height: rows 2 to 13, columns 0 to 11.
    int top = 16, bottom = -1, left = 13, right = -1;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 13; ++x)
        if (rows[y][x] != '.') top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x),
                               right = std::max(right, x);
    ASSERT_EQ(top, 2);
    ASSERT_EQ(bottom, 13);
    ASSERT_EQ(left, 0);
    ASSERT_EQ(right, 11);
    auto at = [&](int x, int y) { return rows[2 + y][x]; };
    for (int y = 0; y < 12; ++y) {
      // Round: each row as wide as the column of the same index, and
      // centred; the outline grey above the rising diagonal and white below
      // it, never the black of the inner ring.
      int first = 12, last = -1, firstDown = 12;
      for (int x = 0; x < 12; ++x) {
        if (at(x, y) != '.') first = std::min(first, x), last = std::max(last, x);
        if (at(y, x) != '.') firstDown = std::min(firstDown, x);
      }
      EXPECT_EQ(first, 11 - last) << "row " << y;
      EXPECT_EQ(first, firstDown) << "row " << y;
      EXPECT_EQ(at(first, y), first + y < 11 ? 'g' : 'W') << "row " << y;
      EXPECT_EQ(at(last, y), last + y < 11 ? 'g' : 'W') << "row " << y;
      if (y >= 4 && y < 8) {
        EXPECT_EQ(at(1, y), '#') << "the inner ring, row " << y;
      }
      for (int x = 0; x < 12; ++x) {
        // Mirrored in the falling diagonal; across the rising one the grey
        // and white of the ring change places.
        EXPECT_EQ(at(x, y), at(y, x)) << x << ", " << y;
        if (at(x, y) == 'g' && !InsideTheRing(x, y)) {
          EXPECT_EQ(at(11 - y, 11 - x), 'W') << x << ", " << y;
        }
      }
    }
    // Inside the inner ring: white (the face when disabled), and the dot of
    // twelve pixels round the centre in black (grey when disabled).
    const char inside = c.enabled ? 'W' : '.';
    const char ink = c.enabled ? '#' : 'g';
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        if (!InsideTheRing(x, y)) continue;
        const bool inDot = x >= 4 && x < 8 && y >= 4 && y < 8 && !((x == 4 || x == 7) && (y == 4 || y == 7));
        EXPECT_EQ(at(x, y), c.checked && inDot ? ink : inside) << x << ", " << y;
      }
    DestroyWindow(button);
  }
}

// Run on its own (as ctest runs every test), this test makes the process's
// first windows: the control classes are there before any dialog is made.
TEST_F(ButtonControl, AProgramMakesAButtonItselfWithNoDialogBeforeIt) {
  WNDCLASS info{};
  EXPECT_EQ(GetClassInfo(0, "SCROLLBAR", &info), TRUE);
  const HWND owner = dialog_test::MakeOwner();
  ASSERT_NE(owner, 0);
  const HWND button = CreateWindow("BUTTON", "Press", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 100, 20, owner,
                                   static_cast<HMENU>(77), platform::kProgramInstance, nullptr);
  ASSERT_NE(button, 0);
  SendMessage(button, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_NE(CreateWindow("static", "", WS_CHILD, 0, 0, 10, 10, owner, 0, platform::kProgramInstance, nullptr), 0);
}

}  // namespace
