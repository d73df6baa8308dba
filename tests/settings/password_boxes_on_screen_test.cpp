// The change-password dialog's message boxes over the configuration dialog,
// as a user meets them: each box sits where the old screen put it (centred
// over the change-password dialog, kept on the screen), which reaches past
// the configuration dialog's desktop window, and must still be seen whole on
// the headless desktop, take the keyboard and the mouse, and leave nothing
// behind when it goes.  Writes config-help-box.png (see
// tests/support/picture_path.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "password/change_password_dialog.h"
#include "password/password_encoding.h"
#include "platform/backend/headless/png_file.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/user.h"
#include "platform/user/windows/window_manager.h"
#include "settings/configuration_dialog.h"
#include "shell/program_state.h"
#include "shell/saver_strings.h"
#include "shell/win_main.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/password_dialog_fixture.h"
#include "tests/support/modal_probe.h"
#include "tests/support/picture_path.h"
#include "tests/support/window_texts.h"

namespace gourdlight::testing {
namespace {

constexpr WORD kConfigurationDialog = 2003;
constexpr std::int16_t kSetPassword = 109;
constexpr std::int16_t kHelpButton = 109;  // in the change-password dialog

std::string Encoded(const char* password) {
  char buffer[kPasswordBufferSize] = "";
  lstrcpyn(buffer, password, kPasswordBufferSize);
  EncodePassword(buffer);
  return buffer;
}

// A picture of the whole headless desktop.
struct Desktop {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class PasswordBoxesOnScreen : public PasswordDialogTest {
 protected:
  Desktop Shoot() {
    Desktop desktop;
    desktop.pixels = Screenshot();
    desktop.width = Headless().ScreenWidth();
    desktop.height = Headless().ScreenHeight();
    return desktop;
  }

  // Opens the configuration dialog and its change-password dialog; `inside`
  // runs with the change-password dialog active and must bring up one box;
  // `onBox` runs while that box is up and must script its answer.  Both
  // dialogs are then left with Escape.
  void RunToBox(const std::function<void(HWND change)>& inside, const std::function<void(HWND box)>& onBox) {
    Probe(10, [this, inside, onBox] {
      configuration_ = GetActiveWindow();
      const POINT button = CentreOf(GetDlgItem(configuration_, kSetPassword));
      Headless().Click(button.x, button.y, 0, 5);
      Probe(40, [this, inside, onBox] {
        change_ = GetActiveWindow();
        ASSERT_EQ(WindowText(change_), "Change Password");
        inside(change_);
        Probe(200, [this, onBox] {
          const HWND box = GetActiveWindow();
          ASSERT_NE(box, change_);
          ASSERT_NE(box, configuration_);
          onBox(box);
          Probe(100, [this] {
            afterBox_ = Shoot();
            nativesAfterBox_ = Headless().NativeWindows().size();
            boxGoneToChange_ = GetActiveWindow() == change_;
            Headless().PressKey(VK_ESCAPE, {}, 5);
            Headless().PressKey(VK_ESCAPE, {}, 50);
          });
        });
      });
    });
    EXPECT_EQ(DialogBox(instanceHandle, MAKEINTRESOURCE(kConfigurationDialog), 0, &SCREENSAVERCONFIGUREDIALOG), 0);
  }

  // Everything a user must see of `box`: its window rectangle on the screen,
  // every pixel of it on the desktop exactly as the box drew it, its outer
  // frame black all round, and the box where the old screen put it.
  void ExpectShownWhole(HWND box, const Desktop& desktop) {
    RECT rect{};
    GetWindowRect(box, &rect);
    ASSERT_GE(rect.left, 0);
    ASSERT_GE(rect.top, 0);
    ASSERT_LE(rect.right, desktop.width);
    ASSERT_LE(rect.bottom, desktop.height);
    const platform::user::Window* record = platform::user::LookupWindow(box);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->pixelWidth, rect.right - rect.left);
    ASSERT_EQ(record->pixelHeight, rect.bottom - rect.top);
    int wrong = 0, firstWrongX = -1, firstWrongY = -1;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) {
        const std::uint32_t drawn =
            record->pixels[static_cast<std::size_t>(y - rect.top) * record->pixelWidth + (x - rect.left)];
        if (desktop.At(x, y) == drawn) continue;
        if (wrong++ == 0) firstWrongX = x, firstWrongY = y;
      }
    EXPECT_EQ(wrong, 0) << "first at " << firstWrongX << ", " << firstWrongY;
    int notBlack = 0;
    for (int x = rect.left; x < rect.right; ++x)
      notBlack += (desktop.At(x, rect.top) != 0) + (desktop.At(x, rect.bottom - 1) != 0);
    for (int y = rect.top; y < rect.bottom; ++y)
      notBlack += (desktop.At(rect.left, y) != 0) + (desktop.At(rect.right - 1, y) != 0);
    EXPECT_EQ(notBlack, 0);
    // Centred over the change-password dialog, unless that would take it
    // off the screen, where it stops at the edge.
    RECT owner{};
    GetWindowRect(change_, &owner);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int centredX = (owner.left + owner.right - width) / 2, centredY = (owner.top + owner.bottom - height) / 2;
    EXPECT_EQ(rect.left, std::clamp(centredX, 0, desktop.width - width));
    EXPECT_EQ(rect.top, std::clamp(centredY, 0, desktop.height - height));
  }

  // What the configuration dialog's desktop window shows: its client area,
  // with the headless desktop's 20-pixel title strip above it.
  RECT ConfigurationOnDesktop() const {
    RECT client{};
    GetClientRect(configuration_, &client);
    POINT corner{0, 0};
    ClientToScreen(configuration_, &corner);
    return RECT{static_cast<std::int16_t>(corner.x), static_cast<std::int16_t>(corner.y - 20),
                static_cast<std::int16_t>(corner.x + client.right), static_cast<std::int16_t>(corner.y + client.bottom)};
  }

  // The box over the configuration dialog, with a little of the desktop
  // round both.
  void SavePicture(HWND box, const Desktop& desktop) {
    RECT boxRect{};
    GetWindowRect(box, &boxRect);
    const RECT dialog = ConfigurationOnDesktop();
    const int left = std::max(0, std::min<int>(boxRect.left, dialog.left) - 8);
    const int top = std::max(0, std::min<int>(boxRect.top, dialog.top) - 8);
    const int right = std::min(desktop.width, std::max<int>(boxRect.right, dialog.right) + 8);
    const int bottom = std::min(desktop.height, std::max<int>(boxRect.bottom, dialog.bottom) + 8);
    std::vector<std::uint32_t> crop;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) crop.push_back(desktop.At(x, y));
    EXPECT_TRUE(platform::WritePng(test_pictures::PathFor("config-help-box.png"), crop.data(), right - left,
                                   bottom - top, right - left));
  }

  HWND configuration_ = 0, change_ = 0;
  Desktop afterBox_;
  std::size_t nativesAfterBox_ = 0;
  bool boxGoneToChange_ = false;
};

TEST_F(PasswordBoxesOnScreen, EachBoxIsShownWholeTakesItsAnswerAndLeavesNothingBehind) {
  struct Case {
    const char* name;
    const char* storedPassword;  // empty: none
    const char* text;            // the first line of the box
    std::function<void(platform::HeadlessBackend&, HWND change)> bringUp;
    bool answerWithAClick;       // else Enter
  };
  const Case cases[] = {
      {"1004, New and Retype differ", "", "The values for New Password and Retype New Password do not match.",
       [](platform::HeadlessBackend& h, HWND) {
         h.TypeText("moon", 5);
         h.PressKey(VK_TAB, {}, 40);
         h.TypeText("noon", 45);
         h.PressKey(VK_RETURN, {}, 90);
       },
       false},
      {"1006, a wrong old password", "secret", "The value for Old Password is not correct.",
       [](platform::HeadlessBackend& h, HWND) {
         h.TypeText("wrong", 5);
         h.PressKey(VK_RETURN, {}, 60);
       },
       true},
      {"1008, help cannot start", "", "Not enough memory to start Help.",
       [](platform::HeadlessBackend& h, HWND change) {
         lstrcpy(saverStrings.helpFileName, "absent.hlp");  // no such help file
         const POINT help = CentreOf(GetDlgItem(change, kHelpButton));
         h.Click(help.x, help.y, 0, 5);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string ini = "[ScreenSaver.Gourdlight]\r\nPWProtected=1\r\n";
    if (*c.storedPassword != '\0') ini += "[ScreenSaver]\r\nPassword=" + Encoded(c.storedPassword) + "\r\n";
    Profile().WriteFile("control.ini", ini);
    std::string boxText;
    RECT boxRect{}, dialog{};
    std::size_t nativesWithBox = 0;
    HWND boxSeen = 0;
    RunToBox([&](HWND change) { c.bringUp(Headless(), change); },
             [&](HWND box) {
               boxSeen = box;
               const ShownWindow shown = ActiveWindowNow();
               for (const std::string& text : shown.texts)
                 if (text.rfind(c.text, 0) == 0) boxText = text;
               GetWindowRect(box, &boxRect);
               dialog = ConfigurationOnDesktop();
               nativesWithBox = Headless().NativeWindows().size();
               const Desktop desktop = Shoot();
               ExpectShownWhole(box, desktop);
               if (std::strncmp(c.name, "1008", 4) == 0) SavePicture(box, desktop);
               if (c.answerWithAClick) {
                 const POINT ok = CentreOf(GetDlgItem(box, IDOK));
                 Headless().Click(ok.x, ok.y, 0, 5);
               } else {
                 Headless().PressKey(VK_RETURN, {}, 5);
               }
             });
    EXPECT_FALSE(boxText.empty());
    // The box reaches past the configuration dialog's window, which is what
    // this is about: it needs a native window of its own.
    RECT inside{};
    IntersectRect(&inside, &boxRect, &dialog);
    EXPECT_FALSE(EqualRect(&inside, &boxRect));
    EXPECT_EQ(nativesWithBox, 2u);
    // Answered: the box is gone with its native window, the change-password
    // dialog is active again, and the desktop shows again where the box
    // reached past the configuration dialog.
    EXPECT_FALSE(IsWindow(boxSeen));
    EXPECT_TRUE(boxGoneToChange_);
    EXPECT_EQ(nativesAfterBox_, 1u);
    ASSERT_FALSE(afterBox_.pixels.empty());
    int leftOver = 0;
    for (int y = boxRect.top; y < boxRect.bottom; ++y)
      for (int x = boxRect.left; x < boxRect.right; ++x) {
        const POINT point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        if (!PtInRect(&dialog, point) && afterBox_.At(x, y) != 0x008080u) ++leftOver;
      }
    EXPECT_EQ(leftOver, 0);
    EXPECT_EQ(Headless().NativeWindows().size(), 0u);  // both dialogs have ended by now
  }
}

}  // namespace
}  // namespace gourdlight::testing
