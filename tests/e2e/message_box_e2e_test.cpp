// A message box of the change-password dialog on a real X display, met as a
// user meets it: "/c", Set Password, two passwords that differ, Enter.  The
// box is centred over the change-password dialog and kept on the screen,
// which takes it past the configuration dialog's window; it must show whole
// (in a window of its own), take a key and a click, and leave the screen as
// it was when it goes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "program_on_display.h"
#include "xvfb_harness.h"

namespace gourdlight::e2e {
namespace {

constexpr int kTimeoutMs = 15000;
constexpr char kBoxTitle[] = "Change Password";
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kCaptionNavy = 0x000080;
constexpr std::uint32_t kIconRed = 0xFF0000;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MessageBoxOnDisplay : public ProgramOnDisplay {
 protected:
  // Two passwords that differ, then Enter: the mismatch box comes up.
  std::string BringUpTheBox(const std::string& dialog, ScreenBox* box) {
    EXPECT_TRUE(TypeText(*display_, dialog, "moon"));
    EXPECT_TRUE(SendKeys(*display_, dialog, {"Tab"}));
    EXPECT_TRUE(TypeText(*display_, dialog, "noon"));
    EXPECT_TRUE(SendKeys(*display_, dialog, {"Return"}));
    const std::string window = WaitForWindow(*display_, kBoxTitle, kTimeoutMs);
    EXPECT_FALSE(window.empty()) << "no message box in a window of its own";
    if (!window.empty()) {
      EXPECT_TRUE(WindowGeometry(*display_, window, &box->x, &box->y, &box->width, &box->height));
    }
    return window;
  }

  bool BoxGone() { return WaitUntil([&] { return WaitForWindow(*display_, kBoxTitle, 0).empty(); }, kTimeoutMs); }
};

TEST_F(MessageBoxOnDisplay, TheMismatchBoxShowsWholeAndGoesWithAKeyAndWithAClick) {
  {
    std::ofstream ini(home_ + "/control.ini", std::ios::binary);
    ini << "[ScreenSaver.Gourdlight]\r\nPWProtected=1\r\n";
  }
  const std::string before = ReadFile(home_ + "/control.ini");
  auto program = StartProgram({"/c"});
  ASSERT_TRUE(program);
  ScreenBox dialogBox;
  const std::string dialog = WaitForConfigurationDialog(*program, kTimeoutMs, &dialogBox);
  ASSERT_FALSE(dialog.empty());
  const int dialogX = dialogBox.x;
  ASSERT_TRUE(SendKeys(*display_, dialog, {"alt+s"}));  // Set Password, the focus on New
  Image without;
  ASSERT_TRUE(Shot("without-box", &without));

  ScreenBox box;
  std::string boxWindow = BringUpTheBox(dialog, &box);
  ASSERT_FALSE(boxWindow.empty()) << program->Errors();
  // The box reaches past the left edge of the configuration dialog's window
  // (centred over the change-password dialog, it would start left of the
  // screen, so it starts at the screen's edge), and lies on the screen.
  EXPECT_LT(box.x, dialogX);
  Image shot;
  ASSERT_TRUE(WaitUntil(
      [&] { return Shot("box", &shot) && shot.CountOf(kIconRed, box.x, box.y, box.x + box.width, box.y + box.height) > 200; },
      kTimeoutMs))
      << "the box was not drawn";
  ASSERT_GE(box.x, 0);
  ASSERT_GE(box.y, 0);
  ASSERT_LE(box.x + box.width, shot.width);
  ASSERT_LE(box.y + box.height, shot.height);
  // Whole: the black outline all round, the caption across the top, and
  // the hand icon, which sits in the part beyond the configuration dialog.
  const int right = box.x + box.width, bottom = box.y + box.height;
  EXPECT_EQ(shot.CountOf(kBlack, box.x, box.y, right, box.y + 1), box.width);
  EXPECT_EQ(shot.CountOf(kBlack, box.x, bottom - 1, right, bottom), box.width);
  EXPECT_EQ(shot.CountOf(kBlack, box.x, box.y, box.x + 1, bottom), box.height);
  EXPECT_EQ(shot.CountOf(kBlack, right - 1, box.y, right, bottom), box.height);
  EXPECT_GT(shot.CountOf(kCaptionNavy, box.x, box.y, right, box.y + 24), box.width * 8);
  EXPECT_GT(shot.CountOf(kIconRed, box.x, box.y, dialogX, bottom), 200);

  // Enter answers it; the screen beyond the dialog is as it was before (a
  // margin left for the frame a window manager draws round the dialog).
  ASSERT_TRUE(SendKeys(*display_, boxWindow, {"Return"}));
  ASSERT_TRUE(BoxGone()) << "Enter did not close the box";
  const int beyond = dialogX - 8;
  ASSERT_GT(beyond, box.x);
  Image after;
  auto changed = [&] {
    int count = 0;
    for (int y = box.y; y < bottom; ++y)
      for (int x = box.x; x < beyond; ++x) count += after.At(x, y) != without.At(x, y);
    return count;
  };
  ASSERT_TRUE(WaitUntil([&] { return Shot("after-key", &after) && changed() == 0; }, kTimeoutMs))
      << "the box left pixels behind";

  // Again, and a click on its OK button, centred at its bottom, answers it.
  boxWindow = BringUpTheBox(dialog, &box);
  ASSERT_FALSE(boxWindow.empty());
  ASSERT_TRUE(WaitUntil(
      [&] {
        return Shot("box-again", &shot) &&
               shot.CountOf(kIconRed, box.x, box.y, box.x + box.width, box.y + box.height) > 200;
      },
      kTimeoutMs));
  ASSERT_TRUE(MoveMouse(*display_, box.x + box.width / 2, box.y + box.height - 27));
  ASSERT_TRUE(Click(*display_, 1));
  ASSERT_TRUE(BoxGone()) << "the click did not close the box";

  // Escape leaves the change-password dialog, then the configuration dialog;
  // nothing was written.
  ASSERT_TRUE(SendKeys(*display_, dialog, {"Escape"}));
  ASSERT_TRUE(SendKeys(*display_, dialog, {"Escape"}));
  int code = -1;
  ASSERT_TRUE(program->WaitForExit(kTimeoutMs, &code)) << program->Errors();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(ReadFile(home_ + "/control.ini"), before);
}

}  // namespace
}  // namespace gourdlight::e2e
