// MessageBox and the icons: answers to Enter, Esc and mnemonics, the owner
// disabled meanwhile, centring, the MSGF_MESSAGEBOX filter code, LoadIcon
// and DrawIcon.  Writes dialog-message-box.png (see tests/support/picture_path.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backend/headless/png_file.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_target.h"
#include "platform/user/user.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"
#include "tests/support/window_texts.h"
#include "tests/support/picture_path.h"

namespace {

using gourdlight::testing::Probe;

// MessageBox does not return until the box is answered, so these tests queue their keys or a Probe
// first and only then open it. The owner is made anew for each test.
class MessageBoxTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    owner_ = dialog_test::MakeOwner();
  }
  HWND owner_ = 0;
};

TEST_F(MessageBoxTest, KeysGiveTheAnswers) {
  using Mods = platform::KeyModifiers;
  struct Case {
    UINT flags;
    std::vector<WPARAM> keys;
    Mods mods;
    std::int16_t answer;
  };
  // Esc answers OK when that is the only button and Cancel when there is one. With Yes and No it
  // gives no answer, so that case needs Enter as well to end the box.
  const Case cases[] = {
      {MB_OK, {VK_RETURN}, {}, IDOK},
      {MB_OK, {VK_ESCAPE}, {}, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, {VK_RETURN}, {}, IDOK},
      {MB_OKCANCEL, {VK_ESCAPE}, {}, IDCANCEL},
      {MB_OKCANCEL, {VK_TAB, VK_RETURN}, {}, IDCANCEL},
      {MB_YESNO, {VK_RETURN}, {}, IDYES},
      {MB_YESNO, {VK_ESCAPE, VK_RETURN}, {}, IDYES},  // Esc does nothing without Cancel
      {MB_YESNO, {'N'}, {true, false, false}, IDNO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    std::uint64_t at = 20;
    // The time is advanced before it is used, so the first key comes at 40 and a second at 60, in
    // the order listed.
    for (WPARAM key : c.keys) Headless().PressKey(static_cast<std::uint16_t>(key), c.mods, at += 20);
    EXPECT_EQ(MessageBox(owner_, "Question?", "Caption", c.flags), c.answer);
    EXPECT_TRUE(IsWindowEnabled(owner_));
  }
}

TEST_F(MessageBoxTest, CentredOverTheOwnerWhichWaitsDisabled) {
  RECT box{};
  // Starts as true so that the check after the box fails if the probe never ran.
  bool ownerEnabled = true;
  std::string caption;
  Probe(30, [&] {
    const HWND active = GetActiveWindow();
    GetWindowRect(active, &box);
    ownerEnabled = IsWindowEnabled(owner_) != FALSE;
    caption = gourdlight::testing::WindowText(active);
    // No key is queued in this test, so the probe has to end the box itself or MessageBox would
    // not return.
    EndDialog(active, IDOK);
  });
  EXPECT_EQ(MessageBox(owner_, "The values do not match.\n\nTry again.", "Change Password", MB_OK | MB_ICONHAND), IDOK);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_EQ(caption, "Change Password");
  // The midpoint is halved in whole pixels, so an odd width or height can put it one off.
  EXPECT_NEAR((box.left + box.right) / 2, 512, 1);
  EXPECT_NEAR((box.top + box.bottom) / 2, 384, 1);
}

TEST_F(MessageBoxTest, SizedToItsText) {
  // The box exists only while MessageBox runs, so the probe measures it from inside and then
  // closes it. Capturing the local by reference works because MessageBox returns before the lambda
  // does.
  auto sizeOf = [&](const char* text) {
    RECT box{};
    Probe(30, [&] {
      GetWindowRect(GetActiveWindow(), &box);
      EndDialog(GetActiveWindow(), IDOK);
    });
    MessageBox(owner_, text, "Size", MB_OK);
    return box;
  };
  const RECT small = sizeOf("Short.");
  const RECT tall = sizeOf("Not enough memory to start Help.\n\nQuit one or more applications to increase available "
                           "memory, and then try again.");
  // At least two more lines of 13 pixels: the blank one and the second paragraph.
  EXPECT_GE(tall.bottom - tall.top, small.bottom - small.top + 2 * 13);
  EXPECT_GT(tall.right - tall.left, small.right - small.left);
}

// The hook is a plain function that cannot capture anything, so its record lives at namespace
// scope and must be cleared before use.
std::vector<std::int16_t> filterCodes;
LRESULT RecordingFilter(std::int16_t code, WPARAM, LPARAM) {
  filterCodes.push_back(code);
  // Zero lets the message go on to the box. The Enter key has to get through, or the box would
  // stay open.
  return 0;
}

TEST_F(MessageBoxTest, ItsLoopCallsTheFilterWithMessageBoxCode) {
  filterCodes.clear();
  SetWindowsHook(WH_MSGFILTER, RecordingFilter);
  Headless().PressKey(VK_RETURN, {}, 30);
  EXPECT_EQ(MessageBox(0, "No owner: a desktop window.", "Alone", MB_OK), IDOK);
  // The hook comes off before the checks, because a failed ASSERT leaves the test at once and
  // would leave it installed for later tests.
  UnhookWindowsHook(WH_MSGFILTER, RecordingFilter);
  // The loop below would pass on an empty list, so at least one call is required first.
  ASSERT_FALSE(filterCodes.empty());
  for (std::int16_t code : filterCodes) EXPECT_EQ(code, MSGF_MESSAGEBOX);
}

TEST_F(MessageBoxTest, PictureOfABoxWithTheHandIcon) {
  Probe(30, [this] {
    RECT box{};
    GetWindowRect(GetActiveWindow(), &box);
    const std::vector<std::uint32_t> screen = Screenshot();
    std::vector<std::uint32_t> pixels;
    // The screenshot has rows of 1024 pixels. Copying only the box's part row by row leaves no
    // gaps, which is why its width also serves as the row length for WritePng.
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) pixels.push_back(screen[static_cast<std::size_t>(y) * 1024 + x]);
    const int width = box.right - box.left;
    EXPECT_TRUE(platform::WritePng(test_pictures::PathFor("dialog-message-box.png"), pixels.data(),
                                   width, box.bottom - box.top, width));
    // Somewhere in the box: the icon's pure red.
    int red = 0;
    for (std::uint32_t pixel : pixels) red += pixel == 0x00FF0000;
    EXPECT_GT(red, 200);
    // Ending the box comes last, since the screenshot needs it on the screen and no key is queued
    // to close it.
    EndDialog(GetActiveWindow(), IDOK);
  });
  MessageBox(owner_, "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again.",
             "Change Password", MB_OK | MB_ICONHAND);
}

TEST(Icons, SystemAndProgramIconsLoadOnce) {
  const HICON hand = LoadIcon(0, IDI_HAND);
  EXPECT_NE(hand, 0);
  // A second load must return the same handle and not make a new icon.
  EXPECT_EQ(LoadIcon(0, IDI_HAND), hand);
  for (LPCSTR id : {IDI_EXCLAMATION, IDI_QUESTION, IDI_ASTERISK, IDI_APPLICATION}) {
    EXPECT_NE(LoadIcon(0, id), 0);
    EXPECT_NE(LoadIcon(0, id), hand);
  }
  EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1234)), 0);
  EXPECT_EQ(LoadIcon(0, nullptr), 0);
  EXPECT_NE(LoadIcon(platform::kProgramInstance, MAKEINTRESOURCE(100)), 0);
  // "#100" is the text form of the numeric id 100, so both spellings must lead to the same handle.
  EXPECT_EQ(LoadIcon(platform::kProgramInstance, MAKEINTRESOURCE(100)),
            LoadIcon(platform::kProgramInstance, "#100"));
  EXPECT_EQ(LoadIcon(platform::kProgramInstance, MAKEINTRESOURCE(999)), 0);
}

TEST(Icons, DrawIconPaintsItsPixelsAndLeavesTheTransparentOnes) {
  // A backdrop colour that differs from the colours checked below, so an unpainted pixel can be
  // recognised.
  std::vector<std::uint32_t> pixels(48 * 48, 0x00123456);
  const platform::gdi::PixelTarget target{pixels.data(), 48, 48, 48};
  // The device context draws straight into the vector's storage, so the vector may be refilled but
  // not resized until the context is released.
  const HDC dc = platform::gdi::CreateTargetDC(target, 0, 0, platform::gdi::ClipBox{0, 0, 48, 48}, 0);
  struct Case {
    LPCSTR icon;
    int x, y;
    std::uint32_t colour;
  };
  // x and y count from the icon's own corner. Drawn at 8, 8, the point 16, 4 is found at column
  // 24, row 12, which is index 12 * 48 + 24 = 600.
  const Case cases[] = {
      {IDI_HAND, 16, 4, 0x00FF0000},        // the red disc
      {IDI_HAND, 16, 16, 0x00FFFFFF},       // the white cross
      {IDI_EXCLAMATION, 9, 26, 0x00FFFF00}, // the yellow triangle
      {IDI_ASTERISK, 6, 16, 0x000000FF},    // the blue disc
  };
  for (const Case& c : cases) {
    // Without a refill, the previous icon's pixels would show through the transparent corner.
    std::fill(pixels.begin(), pixels.end(), 0x00123456);
    ASSERT_TRUE(DrawIcon(dc, 8, 8, LoadIcon(0, c.icon)));
    EXPECT_EQ(pixels[static_cast<std::size_t>(8 + c.y) * 48 + 8 + c.x], c.colour);
    EXPECT_EQ(pixels[static_cast<std::size_t>(8) * 48 + 8], 0x00123456u);  // a transparent corner
    EXPECT_EQ(pixels[0], 0x00123456u);
  }
  // Partly outside the target: clipped, nothing else touched.
  std::fill(pixels.begin(), pixels.end(), 0x00123456);
  // At -20, 30 a 32-pixel icon spans columns -20 to 11 and rows 30 to 61, so only columns 0 to 11
  // and rows 30 to 47 are on the target.
  EXPECT_TRUE(DrawIcon(dc, -20, 30, LoadIcon(0, IDI_HAND)));
  // The icon's column 25 lands in column 5 and its row 16 in row 46.
  EXPECT_EQ(pixels[static_cast<std::size_t>(30 + 16) * 48 + (25 - 20)], 0x00FF0000u);  // the red disc
  int touchedOutside = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      if ((x >= 12 || y < 30) && pixels[static_cast<std::size_t>(y) * 48 + x] != 0x00123456u) ++touchedOutside;
  EXPECT_EQ(touchedOutside, 0);
  // A missing icon and a missing device context are both reported as FALSE.
  EXPECT_FALSE(DrawIcon(dc, 0, 0, 0));
  EXPECT_FALSE(DrawIcon(0, 0, 0, LoadIcon(0, IDI_HAND)));
  platform::gdi::ReleaseTargetDC(dc);
}

}  // namespace
