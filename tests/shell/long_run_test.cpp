// A saver that runs all night, its password prompt refused again and again,
// and a configuration dialog opened over and over must give back every
// drawing object, device context, memory block, file and window they take.
// The tables behind those handles last for the whole process, so a handle
// kept by mistake is never reported at exit: only counting shows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kernel/file_table.h"
#include "platform/kernel/kernel.h"
#include "settings/configuration_dialog.h"
#include "tests/shell/default_saver_fixture.h"

namespace gourdlight::testing {
namespace {

struct LiveHandles {
  int drawingObjects = 0;
  int deviceContexts = 0;
  int memoryBlocks = 0;
  int openFiles = 0;
  int windows = 0;
};

LiveHandles CountLiveHandles() {
  LiveHandles live;
  for (int handle = 1; handle <= 0xFFFF; ++handle) {
    const auto word = static_cast<std::uint16_t>(handle);
    if (platform::gdi::KindOf(word) != platform::gdi::ObjectKind::None) ++live.drawingObjects;
    if (platform::gdi::LookupDC(word) != nullptr) ++live.deviceContexts;
    if (GlobalSize(word) != 0) ++live.memoryBlocks;
    if (IsWindow(word)) ++live.windows;
  }
  live.openFiles = platform::OpenFileCount();
  return live;
}

void ExpectNoneKept(const LiveHandles& before, const LiveHandles& after, bool countBlocks = true) {
  EXPECT_EQ(after.drawingObjects, before.drawingObjects) << "drawing objects kept";
  EXPECT_EQ(after.deviceContexts, before.deviceContexts) << "device contexts kept";
  if (countBlocks) {
    EXPECT_EQ(after.memoryBlocks, before.memoryBlocks) << "memory blocks kept";
  }
  EXPECT_EQ(after.openFiles, before.openFiles) << "files left open";
  EXPECT_EQ(after.windows, before.windows) << "windows left behind";
}

// Runs `round` three times: the first fills whatever the platform keeps for
// good (stock objects, the controls' brushes, the fonts), the others must
// end with exactly what the first ended with.
void ExpectRoundsKeepNothing(const std::function<void()>& round, bool countBlocks = true) {
  round();
  const LiveHandles afterFirst = CountLiveHandles();
  for (int again = 0; again < 2; ++again) {
    SCOPED_TRACE(again);
    round();
    ExpectNoneKept(afterFirst, CountLiveHandles(), countBlocks);
  }
}

// Throws away what is queued, the WM_QUIT a destroyed saver posts included,
// so that the next saver starts on an empty queue.
void DiscardQueuedMessages() {
  MSG message{};
  for (int i = 0; i < 1000 && PeekMessage(&message, 0, 0, 0, PM_REMOVE); ++i) {
  }
}

using LongRunTest = SaverTest;

// Every saver window reloads its sprite images, which the scene keeps until
// the process ends, so memory blocks are not counted here: the saver makes
// one window in its life.
TEST_F(LongRunTest, EachSaverWindowGivesBackItsSurfaceItsPaletteAndItsContexts) {
  Protect("secret");
  ExpectRoundsKeepNothing(
      [this] {
        ASSERT_NE(StartSaver(), 0);
        PumpMessagesFor(500);
        DestroyWindow(SaverWindow);
        DiscardQueuedMessages();
        // The saver registers its class afresh with every window it makes.
        UnregisterClass("WindowsScreenSaverClass", platform::kProgramInstance);
        SaverWindow = 0;
      },
      false);
}

TEST_F(LongRunTest, RefusedPromptsAndWrongPasswordNoticesKeepNothing) {
  Protect("secret");
  ASSERT_NE(StartSaver(), 0);
  ExpectRoundsKeepNothing([this] {
    // Refused with Escape.
    bool promptShown = false;
    Headless().PressKey('A', {}, 10);
    Probe(100, [&] {
      promptShown = IsPrompt(ActiveLockDialog());
      Headless().PressKey(VK_ESCAPE, {}, 10);
    });
    PumpMessagesFor(500);
    EXPECT_TRUE(promptShown);

    // A wrong password and its notice, dismissed.
    bool noticeShown = false;
    Headless().PressKey('A', {}, 10);
    Probe(100, [&] {
      Headless().TypeText("pumpkin");
      Headless().PressKey(VK_RETURN, {}, 10);
      Probe(200, [&] {
        const HWND notice = ActiveLockDialog();
        noticeShown = notice != 0 && !IsPrompt(notice);
        Headless().PressKey(VK_RETURN);
      });
    });
    PumpMessagesFor(1000);
    EXPECT_TRUE(noticeShown);
    ASSERT_TRUE(SaverAlive());
  });
}

// The configuration dialog with its help placeholder box, the change-password
// dialog and that dialog's help window, all opened and closed.
TEST_F(LongRunTest, ConfigurationDialogsOpenedAgainAndAgainKeepNothing) {
  constexpr WORD kConfigurationDialog = 2003;
  constexpr WPARAM kSetPassword = 109;
  constexpr WPARAM kHelpPlaceholder = 110;
  constexpr WPARAM kChangePasswordHelp = 109;
  HelpMessage = RegisterWindowMessage(SectionName);
  ExpectRoundsKeepNothing([this] {
    bool boxShown = false;
    bool changeShown = false;
    Probe(10, [&] {
      const HWND dialog = GetActiveWindow();
      PostMessage(dialog, WM_COMMAND, kHelpPlaceholder, 0);
      Probe(30, [&, dialog] {
        boxShown = GetActiveWindow() != dialog;
        Headless().PressKey(VK_RETURN, {}, 5);
        Probe(30, [&, dialog] {
          PostMessage(dialog, WM_COMMAND, kSetPassword, 0);
          Probe(30, [&, dialog] {
            const HWND change = GetActiveWindow();
            changeShown = change != dialog && GetDlgItem(change, kChangePasswordHelp) != 0;
            PostMessage(change, WM_COMMAND, kChangePasswordHelp, 0);
            Probe(30, [&, change, dialog] {
              PostMessage(change, WM_COMMAND, IDCANCEL, 0);
              Probe(30, [dialog] { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
            });
          });
        });
      });
    });
    EXPECT_EQ(DialogBox(instanceHandle, MAKEINTRESOURCE(kConfigurationDialog), 0, &SCREENSAVERCONFIGUREDIALOG), 0);
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(changeShown);
    RunUntilIdle();
  });
  HelpMessage = 0;
}

}  // namespace
}  // namespace gourdlight::testing
