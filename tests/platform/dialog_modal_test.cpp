// The modal dialog loop: results, Enter and Esc, the default button, the
// owner disabled meanwhile, other windows' timers, WM_QUIT, the close
// request and the message-filter hook.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/module_resources.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"

namespace {

using dialog_test::CommandIds;
using dialog_test::Rec;
using dialog_test::RunDialog;
using gourdlight::testing::Probe;

// RunDialog blocks until the dialog ends, so each test queues its keys and probes beforehand, with
// later times for what must happen later. The recorder is shared between tests and is cleared
// before the owner is made.
class DialogModal : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dialog_test::ResetRecorder();
    Rec().showOnInit = true;
    owner_ = dialog_test::MakeOwner();
    ASSERT_NE(owner_, 0);
  }
  HWND owner_ = 0;
};

// DialogBox needs some procedure, and FALSE leaves each message to the default handling.
BOOL NoProcedureAtAll(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Three ways to find no template: an unknown number, an unknown name, and an existing dialog asked
// for through a different instance handle.
TEST_F(DialogModal, MissingOrMalformedTemplateGivesMinusOne) {
  EXPECT_EQ(DialogBox(platform::kProgramInstance, MAKEINTRESOURCE(9999), owner_, NoProcedureAtAll), -1);
  EXPECT_EQ(DialogBox(platform::kProgramInstance, "NOSUCH", 0, NoProcedureAtAll), -1);
  EXPECT_EQ(DialogBox(0x0200, MAKEINTRESOURCE(2001), owner_, NoProcedureAtAll), -1);
  // The owner is left enabled and nothing is left on the screen.
  EXPECT_TRUE(IsWindowEnabled(owner_));
  // First and last sibling being the same window means that the owner is alone at its level, with
  // no half-made dialog beside it.
  EXPECT_EQ(GetWindow(owner_, GW_HWNDFIRST), GetWindow(owner_, GW_HWNDLAST));
}

// Templates that parse but cannot be built, or do not parse: installed as
// the module's only dialogs for the length of the test.
TEST_F(DialogModal, TemplatesThatCannotBeBuiltGiveMinusOne) {
  // The first control is valid and the second names an unknown class, so the text parses and the
  // failure comes only when the controls are made.
  static const char kUnknownClass[] =
      "DIALOG 0 0 100 50\nSTYLE WS_POPUP|WS_CAPTION\nCAPTION \"x\"\n"
      "CONTROL 1 BUTTON \"OK\" WS_CHILD|WS_VISIBLE|BS_PUSHBUTTON 4 4 40 14\n"
      "CONTROL 2 NOSUCHCLASS \"\" WS_CHILD|WS_VISIBLE 4 20 40 14\n";
  // One of the four numbers of the rectangle is missing, so this one already fails in parsing.
  static const char kMalformed[] = "DIALOG 0 0 100\n";
  // The arrays' sizes include the terminating zero, which is not part of the template text, hence
  // the - 1.
  const platform::EmbeddedResource table[] = {
      {RT_DIALOG_ID, 1, "", reinterpret_cast<const std::byte*>(kUnknownClass), sizeof kUnknownClass - 1},
      {RT_DIALOG_ID, 2, "", reinterpret_cast<const std::byte*>(kMalformed), sizeof kMalformed - 1},
  };
  platform::InstallModuleResources(table);
  int initDialogs = 0;
  // Counts initialisations: a dialog that cannot be completed must fail before its procedure is
  // asked to initialise it.
  Rec().onInit = [&](HWND, HWND) {
    ++initDialogs;
    return TRUE;
  };
  const std::int16_t unknownClass = RunDialog(1, owner_);
  const std::int16_t malformed = RunDialog(2, owner_);
  // The table and the lambda's counter are local to this test, and other tests need the program's
  // dialogs, so the real resources go back before the results are judged.
  gourdlight::InstallProgramResources();
  EXPECT_EQ(unknownClass, -1);
  EXPECT_EQ(malformed, -1);
  EXPECT_EQ(initDialogs, 0);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(GetWindow(owner_, GW_HWNDFIRST), GetWindow(owner_, GW_HWNDLAST));
}

TEST_F(DialogModal, KeysEndTheDialogThroughItsCommands) {
  struct Case {
    WORD dialog;
    WPARAM key;
    std::int16_t result;
  };
  const Case cases[] = {
      {2001, VK_RETURN, IDOK},   // the focus is in the password field; OK is the default
      {2001, VK_ESCAPE, IDCANCEL},
      {2000, VK_RETURN, IDOK},
      {2000, VK_ESCAPE, IDCANCEL},
      {2002, VK_RETURN, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dialog) + " key " + std::to_string(c.key));
    // SetUp runs once per test and not per case, so the commands of the previous case are cleared
    // here and showOnInit is set again.
    dialog_test::ResetRecorder();
    Rec().showOnInit = true;
    Headless().PressKey(c.key, {}, 50);
    EXPECT_EQ(RunDialog(c.dialog, owner_), c.result);
    // The result alone would not show a command that was sent twice or a stray one before it. The
    // list must hold this single id.
    EXPECT_EQ(CommandIds(), std::vector<std::int16_t>{c.result});
    EXPECT_NE(Rec().commands.back().control, 0);  // the button itself, in the high word
  }
}

TEST_F(DialogModal, SetDefIdMovesTheDefaultButton) {
  Rec().onInit = [](HWND dialog, HWND) {
    SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
    return TRUE;
  };
  Probe(30, [] {
    const HWND dialog = GetActiveWindow();
    // The answer packs two values: the button's id in the low word and the DC_HASDEFID mark in the
    // high word.
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELPARAM(IDCANCEL, DC_HASDEFID));
    // The low four bits of the style hold the kind of button. OK must lose the default style when
    // Cancel gains it, so that one default button remains.
    EXPECT_EQ(GetWindowLong(GetDlgItem(dialog, IDOK), GWL_STYLE) & 0x0F, static_cast<LONG>(BS_PUSHBUTTON));
    EXPECT_EQ(GetWindowLong(GetDlgItem(dialog, IDCANCEL), GWL_STYLE) & 0x0F, static_cast<LONG>(BS_DEFPUSHBUTTON));
  });
  Headless().PressKey(VK_RETURN, {}, 50);
  EXPECT_EQ(RunDialog(2000, owner_), IDCANCEL);
  EXPECT_EQ(CommandIds(), std::vector<std::int16_t>{IDCANCEL});
}

TEST_F(DialogModal, EnterDoesNothingWhileTheDefaultButtonIsDisabled) {
  Rec().onInit = [](HWND dialog, HWND) {
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    return TRUE;
  };
  Headless().PressKey(VK_RETURN, {}, 50);
  // The Enter at 50 must leave the dialog running, so Esc follows at 100 to end it. Had Enter
  // worked, the result would be IDOK.
  Headless().PressKey(VK_ESCAPE, {}, 100);
  EXPECT_EQ(RunDialog(2001, owner_), IDCANCEL);
  EXPECT_EQ(CommandIds(), std::vector<std::int16_t>{IDCANCEL});
}

TEST_F(DialogModal, OwnerIsDisabledWhileTheDialogRuns) {
  // Starts as true so that a probe that never ran makes the test fail.
  bool ownerEnabledMeanwhile = true;
  Probe(30, [&] { ownerEnabledMeanwhile = IsWindowEnabled(owner_) != FALSE; });
  Headless().PressKey(VK_ESCAPE, {}, 60);
  EXPECT_EQ(RunDialog(2001, owner_), IDCANCEL);
  EXPECT_FALSE(ownerEnabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(GetActiveWindow(), owner_);
}

// A window with a timer, counting its ticks.
int ticks = 0;
// Ticks are counted in a global because a window procedure is a plain function. The message still
// goes on to DefWindowProc.
LRESULT TickingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) ++ticks;
  return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(DialogModal, OtherWindowsKeepTheirTimersBehindTheDialog) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = TickingProcedure;
  windowClass.hInstance = platform::kProgramInstance;
  windowClass.lpszClassName = "Ticking";
  ASSERT_NE(RegisterClass(&windowClass), 0);
  // The window has no parent or owner and is not the dialog's owner, so the dialog does not
  // disable it.
  const HWND ticking = CreateWindow("Ticking", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0,
                                    platform::kProgramInstance, nullptr);
  ASSERT_NE(SetTimer(ticking, 7, 100, nullptr), 0);
  ticks = 0;
  // Esc at 1050 leaves time for ticks at 100, 200 and so on up to 1000, ten in all. The checks
  // allow one more or less for timing.
  Headless().PressKey(VK_ESCAPE, {}, 1050);
  EXPECT_EQ(RunDialog(2001, owner_), IDCANCEL);
  EXPECT_GE(ticks, 9);
  EXPECT_LE(ticks, 11);
}

TEST_F(DialogModal, QuitEndsTheLoopAndIsPostedAgain) {
  Probe(40, [] { PostQuitMessage(5); });
  // Quitting ends the dialog with 0 and without a command, unlike Esc or a close request, which go
  // through IDCANCEL.
  EXPECT_EQ(RunDialog(2001, owner_), 0);
  EXPECT_TRUE(CommandIds().empty());
  MSG message{};
  // The loop took WM_QUIT out of the queue to end itself, so finding it here shows that it was put
  // back for the caller's loop. The exit code 5 must survive, and PM_REMOVE leaves the queue
  // without it.
  ASSERT_TRUE(PeekMessage(&message, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 5);
}

TEST_F(DialogModal, ClosingTheDesktopWindowIsCancel) {
  // Dialog 2003 has no owner: it is a desktop window of its own.
  Probe(40, [this] {
    const std::vector<platform::NativeWindowId> natives = Headless().NativeWindows();
    ASSERT_FALSE(natives.empty());
    // The request is made from outside the dialog, yet it must reach the procedure as an ordinary
    // IDCANCEL command.
    Headless().RequestClose(natives.back(), 10);
  });
  EXPECT_EQ(RunDialog(2003, 0), IDCANCEL);
  EXPECT_EQ(CommandIds(), std::vector<std::int16_t>{IDCANCEL});
}

// A modal dialog shows even when its template is not WS_VISIBLE and its
// procedure does not show it (the change-password dialog does not).
TEST_F(DialogModal, ModalDialogsAlwaysShow) {
  // Overrides what SetUp chose, so the procedure does not show the window and only the dialog
  // manager can.
  Rec().showOnInit = false;
  bool visible = false;
  HWND active = 0;
  std::int16_t focus = 0;
  Probe(30, [&] {
    active = GetActiveWindow();
    visible = IsWindowVisible(active) != FALSE;
    focus = GetDlgCtrlID(GetFocus());
    EndDialog(active, 1);
  });
  EXPECT_EQ(RunDialog(2000, owner_), 1);
  EXPECT_NE(active, owner_);
  EXPECT_TRUE(visible);
  // 104 is the first tab stop of dialog 2000, so the focus was set as well as the window shown.
  EXPECT_EQ(focus, 104);
}

TEST_F(DialogModal, CloseFromTheSystemMenuIsCancel) {
  // The system command is sent and handled inside the probe, while WM_CLOSE is posted and arrives
  // through the dialog's own loop. Both must end as one IDCANCEL.
  for (UINT message : {WM_SYSCOMMAND, WM_CLOSE}) {
    SCOPED_TRACE(message);
    dialog_test::ResetRecorder();
    Rec().showOnInit = true;
    Probe(30, [message] {
      const HWND dialog = GetActiveWindow();
      if (message == WM_SYSCOMMAND) SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      else PostMessage(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(RunDialog(2000, owner_), IDCANCEL);
    EXPECT_EQ(CommandIds(), std::vector<std::int16_t>{IDCANCEL});
  }
}

// The message-filter hook: sees dialog messages with MSGF_DIALOGBOX and
// swallows Esc key-downs.
std::vector<std::int16_t> filterCodes;
int swallowed = 0;
LRESULT FilterHook(std::int16_t code, WPARAM wParam, LPARAM lParam) {
  // For this hook, lParam carries a pointer to the message that the loop is about to handle.
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  filterCodes.push_back(code);
  if (code == MSGF_DIALOGBOX && message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) {
    ++swallowed;
    // A nonzero answer tells the loop to drop the message, so the dialog never sees this key.
    return 1;
  }
  return 0;
}

TEST_F(DialogModal, FilterHookSeesDialogMessagesAndCanSwallowThem) {
  filterCodes.clear();
  swallowed = 0;
  SetWindowsHook(WH_MSGFILTER, FilterHook);
  // Esc comes before Enter on purpose: if the hook let it through, the dialog would end with
  // IDCANCEL before Enter arrived.
  Headless().PressKey(VK_ESCAPE, {}, 30);
  Headless().PressKey(VK_RETURN, {}, 60);
  EXPECT_EQ(RunDialog(2001, owner_), IDOK);
  // Removed before the ASSERT below, which could otherwise leave the test with the hook still
  // installed.
  UnhookWindowsHook(WH_MSGFILTER, FilterHook);
  EXPECT_EQ(swallowed, 1);
  EXPECT_EQ(CommandIds(), std::vector<std::int16_t>{IDOK});  // the Esc never arrived
  ASSERT_FALSE(filterCodes.empty());
  for (std::int16_t code : filterCodes) EXPECT_EQ(code, MSGF_DIALOGBOX);
}

TEST_F(DialogModal, InitDialogTrueFocusesTheFirstTabStopAndFalseLeavesIt) {
  struct Case {
    BOOL answer;
    std::int16_t expectedFocus;
  };
  // The handler puts the focus on 106 itself. Answering TRUE lets the dialog manager move it to
  // the first tab stop, 104, while FALSE keeps the handler's choice.
  for (const Case& c : {Case{TRUE, 104}, Case{FALSE, 106}}) {
    dialog_test::ResetRecorder();
    Rec().showOnInit = true;
    std::int16_t firstTab = 0;
    // The second argument is the control that the dialog manager proposes to focus. It is 104 in
    // both cases, since it is chosen before the answer is known.
    Rec().onInit = [&](HWND dialog, HWND first) {
      firstTab = GetDlgCtrlID(first);
      SetFocus(GetDlgItem(dialog, 106));
      return c.answer;
    };
    std::int16_t focused = 0;
    // Read at 30, after initialisation and before the Esc at 60 closes the dialog.
    Probe(30, [&] { focused = GetDlgCtrlID(GetFocus()); });
    Headless().PressKey(VK_ESCAPE, {}, 60);
    EXPECT_EQ(RunDialog(2000, owner_), IDCANCEL);
    EXPECT_EQ(firstTab, 104);
    EXPECT_EQ(focused, c.expectedFocus) << c.answer;
  }
}

}  // namespace
