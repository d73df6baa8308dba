// The F1 hook: which filtered messages it consumes, passes on or swallows,
// and where it posts HelpMessage.  The hook is installed as the entry
// procedure installs it, in front of a recording hook that stands for the
// rest of the chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kernel/module_resources.h"
#include "platform/user/user.h"
#include "shell/help_key_hook.h"
#include "shell/program_state.h"
#include "shell/saver_strings.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"

namespace gourdlight::testing {
namespace {

constexpr char kTopClass[] = "HelpHookTestWindow";

std::vector<std::int16_t> passedOnCodes;  // what reached the hook behind ours

LRESULT RecordingHook(std::int16_t code, WPARAM, LPARAM) {
  passedOnCodes.push_back(code);
  return 0;  // not consumed: the modal loops go on as without hooks
}

class HelpKeyHookTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    passedOnCodes.clear();
    instanceHandle = platform::kProgramInstance;
    LoadSectionName();
    HelpMessage = RegisterWindowMessage(SectionName);
    ASSERT_NE(HelpMessage, 0);
    SetWindowsHook(WH_MSGFILTER, &RecordingHook);
    nextHook = SetWindowsHook(WH_MSGFILTER, &HELPMESSAGEFILTERHOOKFUNCTION);

    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.hInstance = instanceHandle;
    windowClass.lpszClassName = kTopClass;
    ASSERT_NE(RegisterClass(&windowClass), 0);
    dialog_ = CreateWindow(kTopClass, "Top", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, 0, 0, instanceHandle, nullptr);
    group_ = CreateWindow(kTopClass, "Group", WS_CHILD | WS_VISIBLE, 5, 5, 150, 80, dialog_, 50,
                          instanceHandle, nullptr);
    control_ = CreateWindow(kTopClass, "Inner", WS_CHILD | WS_VISIBLE, 5, 20, 60, 20, group_, 51, instanceHandle,
                            nullptr);
    ASSERT_NE(dialog_, 0);
    ASSERT_NE(control_, 0);
    RunUntilIdle();
  }

  void TearDown() override {
    ForgetProbes();
    nextHook = nullptr;
    HelpMessage = 0;
    HeadlessTest::TearDown();
  }

  // Takes every HelpMessage out of the queue and returns the windows it was for.
  std::vector<HWND> TakeHelpMessages() {
    std::vector<HWND> targets;
    MSG message{};
    while (PeekMessage(&message, 0, HelpMessage, HelpMessage, PM_REMOVE)) targets.push_back(message.hwnd);
    return targets;
  }

  HWND dialog_ = 0;
  HWND group_ = 0;
  HWND control_ = 0;
};

struct FilterCase {
  const char* name;
  std::int16_t code;
  UINT message;
  WPARAM key;
  bool withWindow;
  LRESULT result;      // what the filter answers (the hook behind it answers 0)
  bool passedOn;       // whether the hook behind it saw the message
  bool helpPosted;     // whether HelpMessage went to the dialog
};

const FilterCase kFilterCases[] = {
    {"F1 in a dialog", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, true, 1, false, true},
    {"F1 released", MSGF_DIALOGBOX, WM_KEYUP, VK_F1, true, 0, true, false},
    {"Alt+F1", MSGF_DIALOGBOX, WM_SYSKEYDOWN, VK_F1, true, 0, true, false},
    {"another key", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F2, true, 0, true, false},
    {"F1 in a menu", MSGF_MENU, WM_KEYDOWN, VK_F1, true, 0, false, false},
    {"F1 in a scroll bar", MSGF_SCROLLBAR, WM_KEYDOWN, VK_F1, true, 0, false, false},
    {"any key in a message box", MSGF_MESSAGEBOX, WM_KEYDOWN, VK_F2, true, 0, false, false},
    {"negative code", -1, WM_KEYDOWN, VK_F1, true, 0, true, false},
    // No window to climb from: nothing is posted and the key goes on.
    {"F1 without a window", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, false, 0, true, false},
};

TEST_F(HelpKeyHookTest, AnswersEachFilteredMessageByItsCode) {
  for (const FilterCase& c : kFilterCases) {
    SCOPED_TRACE(c.name);
    passedOnCodes.clear();
    MSG message{c.withWindow ? control_ : static_cast<HWND>(0), c.message, c.key, 0, 0, {0, 0}};
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(c.code, 0, reinterpret_cast<LPARAM>(&message)), c.result);
    EXPECT_EQ(!passedOnCodes.empty(), c.passedOn);
    if (c.passedOn) {
      EXPECT_EQ(passedOnCodes.front(), c.code);
    }
    const std::vector<HWND> posted = TakeHelpMessages();
    if (c.helpPosted) {
      EXPECT_EQ(posted, std::vector<HWND>{dialog_});
    } else {
      EXPECT_TRUE(posted.empty());
    }
  }
}

TEST_F(HelpKeyHookTest, ClimbsFromANestedControlToTheWindowThatIsNotAChild) {
  for (HWND start : {control_, group_, dialog_}) {
    MSG message{start, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, reinterpret_cast<LPARAM>(&message)), 1);
    EXPECT_EQ(TakeHelpMessages(), std::vector<HWND>{dialog_});
  }
}

TEST_F(HelpKeyHookTest, AChildWithoutAParentGetsTheMessageItself) {
  // A child style on a window with no parent: the climb stops there.
  const HWND orphan = CreateWindow(kTopClass, "Orphan", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, 0, 0, instanceHandle,
                                   nullptr);
  ASSERT_NE(orphan, 0);
  SetWindowLong(orphan, GWL_STYLE, static_cast<LONG>(GetWindowLong(orphan, GWL_STYLE) | WS_CHILD));
  ASSERT_EQ(GetWindowWord(orphan, GWW_HWNDPARENT), 0);
  MSG message{orphan, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
  EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, reinterpret_cast<LPARAM>(&message)), 1);
  EXPECT_EQ(TakeHelpMessages(), std::vector<HWND>{orphan});
}

TEST_F(HelpKeyHookTest, AWindowThatIsGoneGetsNothing) {
  const HWND gone = control_;
  ASSERT_TRUE(DestroyWindow(control_));
  ASSERT_FALSE(IsWindow(gone));
  MSG message{gone, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
  EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, reinterpret_cast<LPARAM>(&message)), 0);
  EXPECT_EQ(passedOnCodes, std::vector<std::int16_t>{MSGF_DIALOGBOX});
  EXPECT_TRUE(TakeHelpMessages().empty());
}

// The real path: a modal dialog reads scripted keys, its loop runs the
// filter, and the dialog procedure sees HelpMessage once per F1 key-down,
// repeats and Shift+F1 included, while the focused edit box never sees F1.
struct SeenByDialog {
  int helpMessages = 0;
};
SeenByDialog seen;

BOOL RecordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && wParam == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  if (HelpMessage != 0 && message == HelpMessage) ++seen.helpMessages;
  return FALSE;
}

std::vector<UINT> editKeys;
WNDPROC editProcedure = nullptr;
LRESULT RecordingEdit(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) editKeys.push_back(wParam);
  return CallWindowProc(editProcedure, window, message, wParam, lParam);
}

TEST_F(HelpKeyHookTest, F1InAModalDialogReachesTheDialogNotItsEditBox) {
  seen = {};
  editKeys.clear();
  Probe(10, [this] {
    const HWND dialog = GetActiveWindow();
    const HWND edit = GetDlgItem(dialog, 101);
    ASSERT_NE(edit, 0);
    editProcedure = SetWindowProc(edit, &RecordingEdit);
    ASSERT_EQ(GetFocus(), edit);
    Headless().KeyDown(VK_F1, {}, 5);
    Headless().KeyDown(VK_F1, {}, 10);  // held down: the repeat counts again
    Headless().KeyUp(VK_F1, {}, 15);
    Headless().PressKey(VK_F1, {.shift = true}, 20);
    Headless().PressKey(VK_F2, {}, 25);
    Headless().PressKey(VK_ESCAPE, {}, 40);
  });
  DialogBox(instanceHandle, MAKEINTRESOURCE(2003), 0, &RecordingDialog);
  EXPECT_EQ(seen.helpMessages, 3);
  EXPECT_EQ(std::count(editKeys.begin(), editKeys.end(), VK_F1), 0);
  EXPECT_EQ(std::count(editKeys.begin(), editKeys.end(), VK_F2), 1);
}

}  // namespace
}  // namespace gourdlight::testing
