// Builds the four dialogs from their templates with empty procedures, on the
// headless screen, and writes each as a picture (tests/support/picture_path.h says where) (dialog-2000.png
// ...).  2000-2002 are owned by a plain full-screen window, so the platform
// draws their caption and frame; 2003 has no owner and becomes a desktop
// window of its own.  A few known pixels of each are checked as well.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/headless/png_file.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/user.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"
#include "tests/support/picture_path.h"

namespace {

using gourdlight::testing::Probe;

constexpr std::uint32_t kFace = 0x00C0C0C0;

bool showInInit = false;
bool setStates = false;

// The configuration dialog as the saver fills it: bars with ranges and
// positions, a checked Mixture box with its bar disabled, a moon size, and
// the password button disabled.
void SetStates(HWND dialog) {
  const std::int16_t bars[][4] = {{1008, 0, 1000, 250}, {1009, -660, 660, 0},  {1010, 0, 1000, 800},
                                  {1011, -660, 660, 330}, {1012, 0, 100, 10}, {1013, 1, 5000, 4900}};
  for (const auto& bar : bars) {
    SetScrollRange(GetDlgItem(dialog, bar[0]), SB_CTL, bar[1], bar[2], FALSE);
    SetScrollPos(GetDlgItem(dialog, bar[0]), SB_CTL, bar[3], TRUE);
  }
  CheckDlgButton(dialog, 1002, BST_CHECKED);
  EnableWindow(GetDlgItem(dialog, 1009), FALSE);
  CheckRadioButton(dialog, 1004, 1007, 1005);
  EnableWindow(GetDlgItem(dialog, 109), FALSE);
  SetDlgItemInt(dialog, 101, 50, TRUE);
  SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 1001), 1);
}

BOOL EmptyProcedure(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  if (showInInit) ShowWindow(dialog, SW_SHOWNORMAL);
  if (setStates) {
    SetStates(dialog);
    return FALSE;
  }
  return TRUE;
}

LRESULT OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client;
    GetClientRect(window, &client);
    const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 64));
    FillRect(static_cast<HDC>(wParam), &client, brush);
    DeleteObject(brush);
    return 1;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class DialogDemo : public HeadlessTest {
 protected:
  HWND MakeOwner() {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = OwnerProcedure;
    windowClass.hInstance = platform::kProgramInstance;
    windowClass.lpszClassName = "DemoOwner";
    RegisterClass(&windowClass);
    return CreateWindow("DemoOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, 0, 0, platform::kProgramInstance,
                        nullptr);
  }

  // Runs dialog `id`, and while it shows, crops the screen to `crop(dialog)`
  // and writes it as dialog-<id>.png; returns the cropped pixels.
  struct Picture {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    RECT client{};  // the dialog's client area within the picture
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  };

  Picture Shoot(WORD id, HWND owner, int titleStrip, const std::string& suffix = "") {
    Picture picture;
    Probe(200, [&] {
      const HWND dialog = GetActiveWindow();
      RECT rect{};
      GetWindowRect(dialog, &rect);
      rect.top = static_cast<std::int16_t>(rect.top - titleStrip);
      const std::vector<std::uint32_t> screen = Screenshot();
      picture.width = rect.right - rect.left;
      picture.height = rect.bottom - rect.top;
      for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
          picture.pixels.push_back(screen[static_cast<std::size_t>(y) * 1024 + x]);
      POINT origin{0, 0};
      ClientToScreen(dialog, &origin);
      RECT client{};
      GetClientRect(dialog, &client);
      picture.client = RECT{static_cast<std::int16_t>(origin.x - rect.left), static_cast<std::int16_t>(origin.y - rect.top),
                            static_cast<std::int16_t>(origin.x - rect.left + client.right),
                            static_cast<std::int16_t>(origin.y - rect.top + client.bottom)};
      const std::string path = test_pictures::PathFor("dialog-" + std::to_string(id) + suffix + ".png");
      platform::WritePng(path, picture.pixels.data(), picture.width, picture.height, picture.width);
      EndDialog(dialog, 1);
    });
    EXPECT_EQ(DialogBox(platform::kProgramInstance, MAKEINTRESOURCE(id), owner, EmptyProcedure), 1);
    return picture;
  }
};

TEST_F(DialogDemo, OwnedDialogsArePaintedWithCaptionAndControls) {
  const HWND owner = MakeOwner();
  ASSERT_NE(owner, 0);
  showInInit = true;
  for (WORD id : {2000, 2001, 2002}) {
    SCOPED_TRACE(id);
    const Picture picture = Shoot(id, owner, 0);
    ASSERT_GT(picture.width, 0);
    // The client area is the dialog face colour at its corners.
    EXPECT_EQ(picture.At(picture.client.left + 1, picture.client.bottom - 2), kFace);
    EXPECT_EQ(picture.At(picture.client.right - 2, picture.client.top + 1), kFace);
    // Dark caption or frame pixels above the client area.
    EXPECT_NE(picture.At(picture.width / 2, picture.client.top - 4), kFace);
  }
  showInInit = false;
}

TEST_F(DialogDemo, ConfigurationDialogIsADesktopWindow) {
  const Picture picture = Shoot(2003, 0, 0);
  ASSERT_GT(picture.width, 0);
  // 391 x 266 dialog units at 6 x 13: 586 x 432 pixels of client area.
  EXPECT_EQ(picture.client.right - picture.client.left, 586);
  EXPECT_EQ(picture.client.bottom - picture.client.top, 432);
  EXPECT_EQ(picture.At(picture.client.left + 2, picture.client.top + 2), kFace);
}

TEST_F(DialogDemo, ConfigurationDialogWithTheSaversSettings) {
  setStates = true;
  const Picture picture = Shoot(2003, 0, 0, "-filled");
  setStates = false;
  ASSERT_GT(picture.width, 0);
  // The checked radio button "Medium" at 307, 97 (dialog units) has its
  // black dot at the centre of its 11-pixel circle.
  const int dotX = picture.client.left + 307 * 6 / 4 + 5;
  const int dotY = picture.client.top + 97 * 13 / 8 + (10 * 13 / 8 - 11) / 2 + 5;
  EXPECT_EQ(picture.At(dotX, dotY), 0u);
  // "Small" at 268, 97 is not checked: white there.
  EXPECT_EQ(picture.At(picture.client.left + 268 * 6 / 4 + 5, dotY), 0x00FFFFFFu);
}

}  // namespace
