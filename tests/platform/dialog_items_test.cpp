// The dialog manager's calls on controls by id: numbers and texts in and
// out, check states, unit conversion, on a dialog made with CreateDialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/user/user.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_fixture.h"

namespace {

// Each test gets a fresh dialog 2003 made by CreateDialog, so no modal loop runs and the tests
// call the dialog functions directly on dialog_.
class DialogItems : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The recorder is cleared before the dialog is made because creating it can already call
    // RecordingProcedure.
    dialog_test::ResetRecorder();
    dialog_ = CreateDialog(platform::kProgramInstance, MAKEINTRESOURCE(2003), 0, dialog_test::RecordingProcedure);
    // A fatal failure here makes gtest skip the test body, though TearDown still runs.
    ASSERT_NE(dialog_, 0);
  }
  void TearDown() override {
    DestroyWindow(dialog_);
    HeadlessTest::TearDown();
  }
  HWND dialog_ = 0;
};

TEST_F(DialogItems, GetDlgItemIntReadsSignedNumbers) {
  struct Case {
    const char* text;
    std::int16_t value;
    BOOL translated;
  };
  // Spaces around the number are accepted. A trailing letter, a space after the minus sign, a plus
  // sign, or a value past the signed 16-bit range (32768 is one too many) refuses the whole text
  // and gives 0.
  const Case cases[] = {
      {"abc", 0, FALSE},   {"", 0, FALSE},      {"-5", -5, TRUE},      {" 12", 12, TRUE},
      {"12 ", 12, TRUE},   {"12x", 0, FALSE},   {"- 5", 0, FALSE},     {"-", 0, FALSE},
      {"32767", 32767, TRUE}, {"-32768", -32768, TRUE}, {"32768", 0, FALSE}, {"99999999999", 0, FALSE},
      {"007", 7, TRUE},    {"+5", 0, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    SetDlgItemText(dialog_, 101, c.text);
    // 2 is neither TRUE nor FALSE, so the check below passes only if the call writes the flag on
    // success and on failure alike.
    BOOL translated = 2;
    const UINT value = GetDlgItemInt(dialog_, 101, &translated, TRUE);
    // A negative number comes back in an unsigned type: -5 arrives with the low 16 bits 65531, and
    // the cast makes it -5 again.
    EXPECT_EQ(static_cast<std::int16_t>(value), c.value);
    EXPECT_EQ(translated, c.translated);
  }
  // Unsigned: no minus sign, the whole 16-bit range.
  SetDlgItemText(dialog_, 101, "65535");
  BOOL translated = FALSE;
  EXPECT_EQ(GetDlgItemInt(dialog_, 101, &translated, FALSE), 65535u);
  EXPECT_TRUE(translated);
  SetDlgItemText(dialog_, 101, "-1");
  EXPECT_EQ(GetDlgItemInt(dialog_, 101, &translated, FALSE), 0u);
  EXPECT_FALSE(translated);
  // A control that does not exist reads like a text that is no number: 0, with the flag FALSE.
  EXPECT_EQ(GetDlgItemInt(dialog_, 4242, &translated, TRUE), 0u);
  EXPECT_FALSE(translated);
}

TEST_F(DialogItems, SetDlgItemIntWritesSignedOrUnsigned) {
  char text[16];
  // -50 travels as the 16-bit pattern 65486, and the TRUE flag makes it print with a minus sign.
  SetDlgItemInt(dialog_, 101, static_cast<UINT>(static_cast<std::uint16_t>(-50)), TRUE);
  GetDlgItemText(dialog_, 101, text, sizeof text);
  EXPECT_STREQ(text, "-50");
  // 65000 is above 32767, so read as signed it would print as -536.
  SetDlgItemInt(dialog_, 101, 65000, FALSE);
  GetDlgItemText(dialog_, 101, text, sizeof text);
  EXPECT_STREQ(text, "65000");
}

TEST_F(DialogItems, GetDlgItemTextKeepsToTheBuffer) {
  SetDlgItemText(dialog_, 101, "abcdef");
  struct Case {
    std::int16_t size;
    const char* expected;
    std::int16_t count;
  };
  // The size includes the terminating zero but the returned count does not: size 4 holds "abc" and
  // returns 3, and size 1 holds only the terminator.
  for (const Case& c : {Case{4, "abc", 3}, Case{7, "abcdef", 6}, Case{1, "", 0}, Case{100, "abcdef", 6}}) {
    SCOPED_TRACE(c.size);
    char buffer[128];
    // The filler makes a stray write visible: with size 4, buffer[4] must still be 'Z'.
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(GetDlgItemText(dialog_, 101, buffer, c.size), c.count);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(buffer[c.size], 'Z');  // nothing written past the size
  }
  char buffer[8] = "keep";
  // With size 0 there is no room even for a terminator, so the buffer keeps its text. A missing
  // control with room available empties it instead.
  EXPECT_EQ(GetDlgItemText(dialog_, 101, buffer, 0), 0);
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(GetDlgItemText(dialog_, 4242, buffer, 8), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(DialogItems, CheckButtonsByIdAndRadioRanges) {
  CheckDlgButton(dialog_, 108, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 108), 1u);
  CheckDlgButton(dialog_, 108, BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 108), 0u);
  CheckRadioButton(dialog_, 1004, 1007, 1005);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1005), 1u);
  // Moving the check to 1007 must also clear 1005, since the range holds one checked button at a
  // time.
  CheckRadioButton(dialog_, 1004, 1007, 1007);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1005), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1007), 1u);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 4242), 0u);
}

TEST_F(DialogItems, DialogUnitsFollowTheDialogFont) {
  // Horizontal units are quarters of the base width 6, vertical ones eighths of the base height
  // 13, with fractions dropped: 391 * 6 / 4 is 586.5 and gives 586, 266 * 13 / 8 is 432.25 and
  // gives 432.
  RECT rect{4, 8, 391, 266};
  MapDialogRect(dialog_, &rect);
  EXPECT_EQ(rect.left, 6);
  EXPECT_EQ(rect.top, 13);
  EXPECT_EQ(rect.right, 586);
  EXPECT_EQ(rect.bottom, 432);
  const LONG units = GetDialogBaseUnits();
  EXPECT_EQ(LOWORD(units), 6);
  EXPECT_EQ(HIWORD(units), 13);
  // A control's rectangle: the edit box at 255, 30, 17 x 12 units.
  RECT edit{};
  GetWindowRect(GetDlgItem(dialog_, 101), &edit);
  // GetWindowRect answers in screen coordinates, while the template places controls relative to
  // the dialog's client area.
  POINT corner{edit.left, edit.top};
  ScreenToClient(dialog_, &corner);
  EXPECT_EQ(corner.x, 255 * 6 / 4);
  EXPECT_EQ(corner.y, 30 * 13 / 8);
  EXPECT_EQ(edit.right - edit.left, 17 * 6 / 4);
  EXPECT_EQ(edit.bottom - edit.top, 12 * 13 / 8);
}

// Far-out units give what the dialog manager itself would place a control
// at, held to 16 bits, not a wrapped-around number.
TEST_F(DialogItems, DialogUnitsPastSixteenBitsAreHeldAtTheEdge) {
  // -30000 * 6 / 4 is -45000 and 30000 * 13 / 8 is 48750, both outside 16 bits. Wrapped around,
  // 45000 would turn into -20536.
  RECT rect{-30000, 0, 30000, 30000};
  MapDialogRect(dialog_, &rect);
  EXPECT_EQ(rect.left, -32768);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 32767);
  EXPECT_EQ(rect.bottom, 32767);
}

TEST_F(DialogItems, IdsAndHandlesMatch) {
  const HWND ok = GetDlgItem(dialog_, IDOK);
  ASSERT_NE(ok, 0);
  EXPECT_EQ(GetDlgCtrlID(ok), IDOK);
  EXPECT_EQ(GetParent(ok), dialog_);
  EXPECT_EQ(GetDlgItem(dialog_, 110), 0);  // no control has id 110
  EXPECT_EQ(SendDlgItemMessage(dialog_, 110, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(GetDlgCtrlID(dialog_), 0);     // a top-level window has no id
}

TEST_F(DialogItems, IconStaticTakesTheIconsSize) {
  // The template gives 18 x 20 units; the icon sets 32 x 32 pixels.
  HWND icon = 0;
  for (HWND child = GetWindow(dialog_, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT))
    if ((GetWindowLong(child, GWL_STYLE) & 0x0F) == static_cast<LONG>(SS_ICON)) icon = child;
  ASSERT_NE(icon, 0);
  RECT rect{};
  GetWindowRect(icon, &rect);
  // The template's 18 units would be 27 pixels wide, so a width of 32 can only come from the icon.
  EXPECT_EQ(rect.right - rect.left, 32);
  EXPECT_EQ(rect.bottom - rect.top, 32);
  EXPECT_NE(SendMessage(icon, STM_GETICON, 0, 0), 0);  // icon 100 was loaded
}

TEST_F(DialogItems, HandlesThatAreNoDialogAreRefusedQuietly) {
  const HWND notADialog = GetDlgItem(dialog_, IDOK);  // a button
  // No window at all, a handle value not obtained from any call, and a real window that is a
  // control rather than a dialog.
  for (HWND handle : {HWND{0}, HWND{0x7777}, notADialog}) {
    SCOPED_TRACE(handle);
    EndDialog(handle, 1);
    MSG message{};
    message.hwnd = handle;
    message.message = WM_KEYDOWN;
    // Enter is a key that a real dialog would act on, so FALSE shows that the handle was refused
    // and not the key.
    message.wParam = VK_RETURN;
    EXPECT_FALSE(IsDialogMessage(handle, &message));
    EXPECT_EQ(GetDlgItem(handle, IDOK), 0);
    RECT rect{1, 2, 3, 4};
    MapDialogRect(handle, &rect);
    EXPECT_EQ(rect.right, 3);  // left as it was
  }
  EXPECT_FALSE(IsDialogMessage(dialog_, nullptr));
  // EndDialog was called on the button above, and neither it nor the dialog around it may be gone.
  EXPECT_TRUE(IsWindow(notADialog));
  EXPECT_TRUE(IsWindow(dialog_));
}

}  // namespace
