// STATIC: where its text goes for each alignment, word wrapping, greyed
// text when disabled, and STM_SETICON.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_fixture.h"

namespace {

// Creates STATIC controls directly in an owner window and judges them by the pixels they leave on
// the headless screen. Make builds a control and lets it paint, and InkOf then measures whatever
// differs from the face colour. The limits in the alignment and wrapping tests assume the default
// size of 120 x 40 pixels.
class StaticControl : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    owner_ = dialog_test::MakeOwner();
  }

  HWND Make(DWORD style, const char* text, int width = 120, int height = 40) {
    const HWND control = CreateWindow("STATIC", text, WS_CHILD | WS_VISIBLE | style, 50, 50,
                                      static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), owner_,
                                      static_cast<HMENU>(9), platform::kProgramInstance, nullptr);
    // Painting happens through messages, so without this InkOf would read the control before its
    // text is drawn.
    RunUntilIdle();
    return control;
  }

  struct Ink {
    // Starting values that any real pixel replaces; a blank control keeps them, with a count of 0.
    int left = 1 << 20, right = -1, bottom = -1, count = 0;
    bool grey = false, white = false;
  };
  // What the control shows apart from its face colour.
  Ink InkOf(HWND control) {
    Ink ink;
    const HDC dc = GetDC(control);
    RECT client{};
    GetClientRect(control, &client);
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) {
        const COLORREF pixel = GetPixel(dc, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
        if (pixel == RGB(192, 192, 192)) continue;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.bottom = std::max(ink.bottom, y);
        ++ink.count;
        ink.grey = ink.grey || pixel == RGB(128, 128, 128);
        ink.white = ink.white || pixel == RGB(255, 255, 255);
      }
    ReleaseDC(control, dc);
    return ink;
  }

  HWND owner_ = 0;
};

TEST_F(StaticControl, TextSitsWhereItsAlignmentSays) {
  // All controls share one position, so each is measured before the next is created over it.
  const Ink left = InkOf(Make(SS_LEFT, "none"));
  const Ink centre = InkOf(Make(SS_CENTER, "none"));
  const Ink right = InkOf(Make(SS_RIGHT, "none"));
  ASSERT_GT(left.count, 0);
  EXPECT_LE(left.left, 1);
  EXPECT_GE(right.right, 117);
  EXPECT_NEAR((centre.left + centre.right) / 2, 60, 2);
}

TEST_F(StaticControl, LongTextWrapsOntoMoreLines) {
  const Ink one = InkOf(Make(SS_LEFT, "short"));
  const Ink wrapped = InkOf(Make(SS_LEFT, "a text that is much too long for one line of the control"));
  EXPECT_LT(one.bottom, 13);
  EXPECT_GE(wrapped.bottom, 26);
  EXPECT_LT(wrapped.right, 120);
}

TEST_F(StaticControl, DisabledTextIsGreyWithAWhiteShadow) {
  const HWND control = Make(SS_LEFT, "Password:");
  EXPECT_FALSE(InkOf(control).grey);
  EnableWindow(control, FALSE);
  // Lets the control repaint in its disabled look before it is measured again.
  RunUntilIdle();
  const Ink ink = InkOf(control);
  EXPECT_TRUE(ink.grey);
  EXPECT_TRUE(ink.white);
}

TEST_F(StaticControl, IconStaticShowsTheIconItIsGiven) {
  // Created with no size at all, yet expected to measure 32 x 32, so the control takes its size
  // from the icon style.
  const HWND control = Make(SS_ICON, "", 0, 0);
  RECT rect{};
  GetWindowRect(control, &rect);
  EXPECT_EQ(rect.right - rect.left, 32);
  EXPECT_EQ(rect.bottom - rect.top, 32);
  EXPECT_EQ(InkOf(control).count, 0);  // no icon yet
  const HICON hand = LoadIcon(0, IDI_HAND);
  // STM_SETICON answers the icon it replaces: 0 the first time, the hand when the exclamation icon
  // follows.
  EXPECT_EQ(SendMessage(control, STM_SETICON, hand, 0), 0);
  RunUntilIdle();
  EXPECT_GT(InkOf(control).count, 500);
  EXPECT_EQ(SendMessage(control, STM_GETICON, 0, 0), hand);
  EXPECT_EQ(SendMessage(control, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0), hand);
}

}  // namespace
