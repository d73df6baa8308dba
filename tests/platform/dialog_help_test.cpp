// WinHelp: the help window for a known context, refusals for unknown
// contexts and files, HELP_QUIT, and closing with Esc or the Close button.
// Writes dialog-help.png (see tests/support/picture_path.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/png_file.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/user.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"
#include "tests/support/picture_path.h"

namespace {

using platform::user::HelpWindowForTesting;

class HelpWindow : public HeadlessTest {};

TEST_F(HelpWindow, ShowsTheTextOfAKnownContext) {
  EXPECT_NE(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000), FALSE);
  const HWND help = HelpWindowForTesting();
  ASSERT_NE(help, 0);
  EXPECT_TRUE(IsWindowVisible(help));
  char caption[64];
  GetWindowText(help, caption, sizeof caption);
  EXPECT_STREQ(caption, "Gourdlight Help");
  RunUntilIdle();
  // It is a desktop window of its own, and its text is drawn: dark pixels
  // inside its client area.
  RECT rect{};
  GetWindowRect(help, &rect);
  const std::vector<std::uint32_t> screen = Screenshot();
  std::vector<std::uint32_t> pixels;
  int dark = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const std::uint32_t pixel = screen[static_cast<std::size_t>(y) * 1024 + x];
      pixels.push_back(pixel);
      dark += (pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40;
    }
  EXPECT_GT(dark, 1000);
  const int width = rect.right - rect.left;
  platform::WritePng(test_pictures::PathFor("dialog-help.png"), pixels.data(), width,
                     rect.bottom - rect.top, width);
  // Asking again replaces the window rather than adding one.
  EXPECT_NE(WinHelp(0, "CONTROL.HLP", HELP_CONTEXT, 9000), FALSE);
  EXPECT_NE(HelpWindowForTesting(), 0);
  EXPECT_FALSE(IsWindow(help) && HelpWindowForTesting() != help && IsWindowVisible(help));
}

TEST_F(HelpWindow, RefusesWhatItCannotShow) {
  struct Case {
    LPCSTR file;
    UINT command;
    DWORD data;
  };
  const Case cases[] = {
      {"control.hlp", HELP_CONTEXT, 1234}, {"control.hlp", HELP_CONTEXT, 0}, {"control.hlp", HELP_CONTEXT, 70000},
      {"other.hlp", HELP_CONTEXT, 9000},   {nullptr, HELP_CONTEXT, 9000},    {"control.hlp", 0x77, 9000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(WinHelp(0, c.file, c.command, c.data), FALSE);
    EXPECT_EQ(HelpWindowForTesting(), 0);
  }
}

TEST_F(HelpWindow, QuitClosesIt) {
  ASSERT_NE(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000), FALSE);
  const HWND help = HelpWindowForTesting();
  EXPECT_NE(WinHelp(0, "control.hlp", HELP_QUIT, 0), FALSE);
  EXPECT_FALSE(IsWindow(help));
  EXPECT_EQ(HelpWindowForTesting(), 0);
  // Quitting with nothing shown is harmless.
  EXPECT_NE(WinHelp(0, "control.hlp", HELP_QUIT, 0), FALSE);
}

TEST_F(HelpWindow, EscapeOrTheCloseButtonClosesIt) {
  for (bool useButton : {false, true}) {
    SCOPED_TRACE(useButton);
    ASSERT_NE(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000), FALSE);
    const HWND help = HelpWindowForTesting();
    RunUntilIdle();
    if (useButton) {
      const POINT centre = gourdlight::testing::CentreOf(GetDlgItem(help, IDCANCEL));
      Headless().Click(centre.x, centre.y, 0, 10);
    } else {
      Headless().PressKey(VK_ESCAPE, {}, 10);
    }
    PumpMessagesFor(50);
    EXPECT_FALSE(IsWindow(help));
    EXPECT_EQ(HelpWindowForTesting(), 0);
  }
}

}  // namespace
