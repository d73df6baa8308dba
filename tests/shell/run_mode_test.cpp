// The entry procedure on the headless screen: the set-up, the mode the
// command line chooses, the saver window it creates, the configuration
// dialog's owner, the previous-instance rule, and the F1 hook that lives
// exactly as long as the mode runs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/user_testing.h"
#include "shell/win_main.h"
#include "tests/shell/default_saver_fixture.h"

namespace {

// Each test calls WinMain, which returns only once the chosen mode is over, so whatever must be
// seen while it runs is scheduled beforehand with Probe. The probe copies the state into locals
// and presses a key that ends the mode; the expectations follow after WinMain returns. A false
// ScriptExhausted shows that the program ended by that key or by its own decision, not because the
// backend ran out of input. HelpMessage is shared with the program, so the fixture zeroes it
// around each test. This constant serves as a previous instance that is neither zero nor the
// program's own.
constexpr HINSTANCE kOtherInstance = platform::kProgramInstance + 1;

class RunModeTest : public SaverTest {
 protected:
  void SetUp() override {
    SaverTest::SetUp();
    WNDCLASS plain{};
    plain.lpfnWndProc = &DefWindowProc;
    plain.hInstance = platform::kProgramInstance;
    plain.lpszClassName = "PlainWindow";
    ASSERT_NE(RegisterClass(&plain), 0);
    HelpMessage = 0;
  }

  void TearDown() override {
    HelpMessage = 0;
    SaverTest::TearDown();
  }

  HWND MakePlainWindow() {
    return CreateWindowEx(0, "PlainWindow", "Desktop program", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, 0, 0,
                          platform::kProgramInstance, nullptr);
  }

  // Blocks until the mode ends, so probes and forced failures must be set up before the call.
  std::int16_t Run(const char* commandLine, HINSTANCE previous = 0) {
    return WinMain(platform::kProgramInstance, previous, commandLine, SW_SHOWNORMAL);
  }

  // Whether the F1 hook is in place: an F1 key-down addressed to `target`
  // is consumed and HelpMessage arrives there.
  static bool HookAnswersF1(HWND target) {
    MSG f1{target, WM_KEYDOWN, VK_F1, 1, 0, POINT{0, 0}};
    // The message goes straight to the filter and not through the queue, so the result depends on
    // the hook alone and no key is left for the running mode.
    const bool consumed = CallMsgFilter(&f1, MSGF_DIALOGBOX) != 0;
    MSG posted{};
    // The zero test must come first: PeekMessage with the range 0 to 0 does not filter, so any
    // waiting message would count as help. PM_REMOVE takes the posted message out, so a later
    // check cannot find it again.
    const bool helpPosted =
        HelpMessage != 0 && PeekMessage(&posted, target, HelpMessage, HelpMessage, PM_REMOVE) != 0;
    return consumed && helpPosted;
  }
};

TEST_F(RunModeTest, SaverSwitchCreatesTheFullScreenWindowAndEndsWithZero) {
  WNDCLASS saverClass{};
  BOOL classFound = FALSE;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};
  char title[16] = "x";
  HWND active = 0;
  Probe(100, [&] {
    classFound = GetClassInfo(platform::kProgramInstance, "WindowsScreenSaverClass", &saverClass);
    style = static_cast<DWORD>(GetWindowLong(SaverWindow, GWL_STYLE));
    exStyle = static_cast<DWORD>(GetWindowLong(SaverWindow, GWL_EXSTYLE));
    GetWindowRect(SaverWindow, &rect);
    GetWindowText(SaverWindow, title, sizeof title);
    active = GetActiveWindow();
    Headless().PressKey('Q');
  });
  EXPECT_EQ(Run("/s"), 0);
  EXPECT_FALSE(Headless().ScriptExhausted());
  ASSERT_TRUE(classFound);
  EXPECT_EQ(saverClass.style, 0x080B);
  EXPECT_EQ(saverClass.hCursor, 0);
  EXPECT_EQ(saverClass.hbrBackground, GetStockObject(BLACK_BRUSH));
  EXPECT_NE(saverClass.hIcon, 0);
  EXPECT_EQ(saverClass.hIcon, LoadIcon(platform::kProgramInstance, MAKEINTRESOURCE(100)));
  // WS_CAPTION is in the mask but not in the expected value, so the window must be a visible popup
  // with neither of the caption's two bits set.
  EXPECT_EQ(style & (WS_POPUP | WS_VISIBLE | WS_CAPTION), WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(exStyle & WS_EX_TOPMOST, WS_EX_TOPMOST);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 1024);
  EXPECT_EQ(rect.bottom, 768);
  EXPECT_STREQ(title, "");
  EXPECT_NE(active, 0);
  EXPECT_EQ(instanceHandle, platform::kProgramInstance);
  EXPECT_STREQ(SectionName, "ScreenSaver.Gourdlight");
  EXPECT_EQ(HelpMessage, RegisterWindowMessage("ScreenSaver.Gourdlight"));
}

TEST_F(RunModeTest, SaverWithAnotherInstanceRunningEndsAtOnceWithoutAWindow) {
  for (const char* commandLine : {"/s", "-S", "s"}) {
    // No probe is scheduled here. A saver that started anyway would wait with nothing scripted,
    // and the backend's exit code 3 and ScriptExhausted would both give it away.
    EXPECT_EQ(Run(commandLine, kOtherInstance), 0) << commandLine;
    EXPECT_EQ(SaverWindow, 0) << commandLine;
    EXPECT_TRUE(Headless().NativeWindows().empty()) << commandLine;
    EXPECT_FALSE(Headless().ScriptExhausted()) << commandLine << " waited for input";
  }
}

TEST_F(RunModeTest, SaverWhoseClassCannotBeRegisteredEndsWithZero) {
  // The class name is taken for the same instance before the program starts, so its own
  // registration of that name fails.
  WNDCLASS taken{};
  taken.lpfnWndProc = &DefWindowProc;
  taken.hInstance = platform::kProgramInstance;
  taken.lpszClassName = "WindowsScreenSaverClass";
  ASSERT_NE(RegisterClass(&taken), 0);
  EXPECT_EQ(Run("/s"), 0);
  EXPECT_EQ(SaverWindow, 0);
  EXPECT_FALSE(Headless().ScriptExhausted());
}

TEST_F(RunModeTest, SaverWhoseWindowCannotBeMadeEndsWithZeroAndRemovesTheHook) {
  // Armed directly before Run, with no other window made in between, so that the saver's window is
  // the one that fails.
  platform::user::FailNextCreateWindowForTesting();
  EXPECT_EQ(Run("/s"), 0);
  EXPECT_EQ(SaverWindow, 0);
  EXPECT_FALSE(Headless().ScriptExhausted()) << "the program waited for input it should not have";
  EXPECT_EQ(hookInstance, nullptr);
}

struct OwnerCase {
  const char* commandLine;
  HINSTANCE previous;
  bool owned;
};

class ConfigureModes : public RunModeTest, public testing::WithParamInterface<OwnerCase> {};

TEST_P(ConfigureModes, DialogRunsOwnedOrUnownedAndEndsWithOne) {
  const OwnerCase c = GetParam();
  const HWND program = MakePlainWindow();
  ASSERT_NE(program, 0);
  // An owned dialog is expected to belong to the window that was active at the start, so the plain
  // window is activated and the resulting messages are handled before Run.
  SetActiveWindow(program);
  RunUntilIdle();
  HWND dialog = 0;
  // The starting values expose a probe that never ran: dialog stays 0 and fails its assertion,
  // owner is wrong for the unowned cases, and saverDuring is not the expected 0.
  HWND owner = program;
  HWND saverDuring = 1;
  Probe(200, [&] {
    dialog = GetActiveWindow();
    owner = GetWindow(dialog, GW_OWNER);
    saverDuring = SaverWindow;
    Headless().PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(Run(c.commandLine, c.previous), 1) << "\"" << c.commandLine << "\"";
  EXPECT_FALSE(Headless().ScriptExhausted());
  ASSERT_NE(dialog, 0);
  EXPECT_NE(dialog, program);
  EXPECT_EQ(owner, c.owned ? program : 0) << "\"" << c.commandLine << "\"";
  EXPECT_EQ(saverDuring, 0);
}

// The two rows with another instance show that the previous-instance rule stops only the saver:
// the dialog still opens, and the result is 1, not 0.
INSTANTIATE_TEST_SUITE_P(Switches, ConfigureModes,
                         testing::Values(OwnerCase{"/c", 0, true}, OwnerCase{"-C", 0, true},
                                         OwnerCase{"c", 0, true}, OwnerCase{"/c", kOtherInstance, true},
                                         OwnerCase{"", 0, false}, OwnerCase{" /s", 0, false},
                                         OwnerCase{"/s ", 0, false}, OwnerCase{"/s x", 0, false},
                                         OwnerCase{"/x", 0, false}, OwnerCase{"--s", 0, false},
                                         OwnerCase{"", kOtherInstance, false}));

struct HookCase {
  const char* commandLine;
  WPARAM endingKey;
  std::int16_t exitCode;
};

class HookLifetime : public RunModeTest, public testing::WithParamInterface<HookCase> {};

TEST_P(HookLifetime, InstalledBeforeTheModeRunsAndRemovedAfter) {
  const HookCase c = GetParam();
  const HWND target = MakePlainWindow();
  ASSERT_NE(target, 0);
  // Registering the same text gives the same message number the program will get. The number is
  // needed before the run because HookAnswersF1 is false whenever HelpMessage is 0, whether or not
  // a hook exists.
  HelpMessage = RegisterWindowMessage("ScreenSaver.Gourdlight");
  EXPECT_FALSE(HookAnswersF1(target)) << "a hook was there before the program started";
  // Back to zero, so that a positive answer during the run depends on the program having
  // registered the message itself.
  HelpMessage = 0;

  bool hookedDuring = false;
  Probe(200, [&] {
    hookedDuring = HookAnswersF1(target);
    Headless().PressKey(c.endingKey);
  });
  EXPECT_EQ(Run(c.commandLine), c.exitCode);
  EXPECT_FALSE(Headless().ScriptExhausted());
  EXPECT_TRUE(hookedDuring) << "\"" << c.commandLine << "\"";
  EXPECT_FALSE(HookAnswersF1(target)) << "the hook outlived the mode";
  EXPECT_EQ(hookInstance, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, HookLifetime,
                         testing::Values(HookCase{"/s", 'A', 0}, HookCase{"/c", VK_ESCAPE, 1},
                                         HookCase{"", VK_ESCAPE, 1}));

TEST_F(RunModeTest, WithoutARegisteredHelpMessageNoHookIsInstalledAndF1IsAnOrdinaryKey) {
  const HWND target = MakePlainWindow();
  ASSERT_NE(target, 0);
  // Both locals start with the values the expectations reject, so a probe that never runs fails
  // the test.
  bool consumedDuring = true;
  UINT helpMessageDuring = 1;
  Probe(200, [&] {
    MSG f1{target, WM_KEYDOWN, VK_F1, 1, 0, POINT{0, 0}};
    consumedDuring = CallMsgFilter(&f1, MSGF_DIALOGBOX) != 0;
    helpMessageDuring = HelpMessage;
    Headless().PressKey(VK_ESCAPE);
  });
  // Comes after the fixture's and the test's own set-up, so the registration that fails is the
  // program's.
  platform::user::FailNextRegisterWindowMessageForTesting();
  EXPECT_EQ(Run("/c"), 1);
  EXPECT_FALSE(Headless().ScriptExhausted());
  EXPECT_EQ(helpMessageDuring, 0u);
  EXPECT_FALSE(consumedDuring) << "a hook took F1";
  EXPECT_EQ(hookInstance, nullptr);
}

}  // namespace
