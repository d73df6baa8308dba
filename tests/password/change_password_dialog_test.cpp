// The change-password dialog on the headless backend: its two modes, the
// field rules, the checks on OK with their messages, what reaches
// control.ini, and help.  Input is typed as a user types it; probes look
// into the dialog while its modal loop runs.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "password/change_password_dialog.h"
#include "password/password_encoding.h"
#include "password/unlock_prompt.h"
#include "platform/kernel/module_resources.h"
#include "platform/kernel/profile_storage.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/user.h"
#include "shell/program_state.h"
#include "shell/saver_strings.h"
#include "shell/win_main.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/password_dialog_fixture.h"
#include "tests/support/modal_probe.h"
#include "tests/support/window_texts.h"

namespace gourdlight::testing {
namespace {

// Drives the real dialog through its modal loop and compares what the user would see with what
// ends up in control.ini. A test first prepares the file, since the password stored there decides
// the mode the dialog opens in. RunDialog then schedules a callback and enters the loop; the
// callback checks the controls, queues input with rising delays and nests further probes where a
// check must wait for that input. Every path has to end the dialog, because the call returns only
// then. Results and file contents are checked after it, and anything seen in a message box is
// copied out while the box is still up.
constexpr WORD kChangePasswordDialog = 2000;
const std::string kWrongOld =
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again.";
const std::string kMismatch = "The values for New Password and Retype New Password do not match.\n\nTry again.";
const std::string kNoHelp =
    "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, and then "
    "try again.";

// The password is encoded in place, so it is first copied into a buffer of the dialog's size;
// lstrcpyn cuts a longer one to fit and keeps the closing null. Callers often pass another letter
// case than the one typed, so their checks hold only if both encode alike.
std::string Encoded(const char* password) {
  char buffer[kPasswordBufferSize] = "";
  lstrcpyn(buffer, password, kPasswordBufferSize);
  EncodePassword(buffer);
  return buffer;
}

class ChangePasswordDialogTest : public PasswordDialogTest {
 protected:
  void WriteIni(const std::string& text) { Profile().WriteFile("control.ini", text); }
  std::string Ini() const { return Profile().ReadFile("control.ini"); }
  // Replaces the whole file, so other sections must be added after this call, and it must come
  // before RunDialog to affect the mode.
  void StorePassword(const char* password) {
    WriteIni("[ScreenSaver]\r\nPassword=" + Encoded(password) + "\r\n");
  }

  // Runs dialog 2000 as the configuration dialog does; `whileOpen` runs once
  // it is up and must end it, directly or through the input it scripts.
  std::int16_t RunDialog(std::function<void(HWND)> whileOpen) {
    // Scheduled before DialogBox, which does not return until the dialog has ended. By the time
    // the probe runs, the dialog is the active window.
    Probe(10, [whileOpen] { whileOpen(GetActiveWindow()); });
    return DialogBox(instanceHandle, MAKEINTRESOURCE(kChangePasswordDialog), 0, &DLGCHANGEPASSWORD);
  }

  // Types into a field after giving it the focus, as a click would.
  void TypeInto(HWND dialog, std::int16_t id, const std::string& text, std::uint64_t afterMs) {
    // The text follows the click by 5 ms, so the focus has moved before the first letter arrives.
    // An empty text makes this a plain click.
    const POINT centre = CentreOf(GetDlgItem(dialog, id));
    Headless().Click(centre.x, centre.y, 0, afterMs);
    Headless().TypeText(text, afterMs + 5);
  }

  static bool Enabled(HWND dialog, std::int16_t id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  static std::string FieldText(HWND dialog, std::int16_t id) { return WindowText(GetDlgItem(dialog, id)); }
  // DM_GETDEFID puts the identifier in the low word and a marker in the high word, so the high
  // word is cut off before comparing.
  static WORD DefaultId(HWND dialog) { return LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0)); }
};

TEST_F(ChangePasswordDialogTest, WithNoPasswordStoredOnlyNewAndRetypeAreOpenAndEnterMeansCancel) {
  const std::int16_t result = RunDialog([this](HWND dialog) {
    // Control 104 is the Old field, 105 New and 106 Retype; 100 opens and closes together with
    // 104, and 101 and 102 with the other two.
    EXPECT_FALSE(Enabled(dialog, 104));
    EXPECT_FALSE(Enabled(dialog, 100));
    for (std::int16_t id : {105, 101, 106, 102}) EXPECT_TRUE(Enabled(dialog, id)) << id;
    EXPECT_FALSE(Enabled(dialog, IDOK));
    EXPECT_EQ(DefaultId(dialog), IDCANCEL);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 105));
    // With Cancel as the default button, Enter ends the dialog with 0.
    Headless().PressKey(VK_RETURN, {}, 5);
  });
  EXPECT_EQ(result, 0);
  // The file was never there, so this also shows that opening and cancelling the dialog does not
  // create one.
  EXPECT_FALSE(Profile().FileExists("control.ini"));
}

TEST_F(ChangePasswordDialogTest, TypingInNewMakesOkTheEnabledDefaultAndEmptyingItUndoesThat) {
  RunDialog([this](HWND dialog) {
    // No click is needed, as New has the focus when no password is stored.
    Headless().TypeText("m", 5);
    Probe(30, [this, dialog] {
      EXPECT_TRUE(Enabled(dialog, IDOK));
      EXPECT_EQ(DefaultId(dialog), IDOK);
      // Takes away the only letter, so the field is empty again and the state must go back to that
      // of a fresh dialog.
      Headless().PressKey(VK_BACK, {}, 5);
      Probe(30, [this, dialog] {
        EXPECT_FALSE(Enabled(dialog, IDOK));
        EXPECT_EQ(DefaultId(dialog), IDCANCEL);
        Headless().PressKey(VK_ESCAPE, {}, 5);
      });
    });
  });
}

TEST_F(ChangePasswordDialogTest, AFirstPasswordTypedTwiceIsStoredEncodedAtOnce) {
  const std::int16_t result = RunDialog([this](HWND dialog) {
    Headless().TypeText("Pumpkin", 5);
    // The delays leave room for the keys before: the first word starts at 5 ms, Tab follows at 50,
    // the second word at 55 and Enter at 100.
    Headless().PressKey(VK_TAB, {}, 50);
    Headless().TypeText("PUMPKIN", 55);  // letter case is not looked at
    Headless().PressKey(VK_RETURN, {}, 100);
  });
  EXPECT_EQ(result, 1);
  // A file created by the dialog has plain line feeds, whereas the tests that start from a file
  // with \r\n expect those to be kept.
  EXPECT_EQ(Ini(), "[ScreenSaver]\nPassword=" + Encoded("pumpkin") + "\n");
  // The first letter is left off so that the search would find the plain word as `Pumpkin` and as
  // `pumpkin`.
  EXPECT_EQ(Ini().find("umpkin"), std::string::npos);
}

// A control.ini that others could read is left to its owner alone once it
// holds a password.
TEST_F(ChangePasswordDialogTest, AStoredPasswordLeavesControlIniToItsOwnerAlone) {
  // There is a section but no password, so the dialog opens as for a first password and the file
  // already exists with permissions of its own.
  WriteIni("[ScreenSaver.Gourdlight]\nWitches=3\n");
  ASSERT_EQ(chmod(Profile().PathOf("control.ini").c_str(), 0644), 0);
  const std::int16_t result = RunDialog([this](HWND) {
    Headless().TypeText("Pumpkin", 5);
    Headless().PressKey(VK_TAB, {}, 50);
    Headless().TypeText("pumpkin", 55);
    Headless().PressKey(VK_RETURN, {}, 100);
  });
  EXPECT_EQ(result, 1);
  struct stat info;
  ASSERT_EQ(stat(Profile().PathOf("control.ini").c_str(), &info), 0);
  // The mask drops the file type bits from the mode, leaving the permissions: 0644 before, 0600
  // now.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_NE(Ini().find("Password=" + Encoded("pumpkin")), std::string::npos);
}

TEST_F(ChangePasswordDialogTest, WithAPasswordStoredOldComesFirstAndOkIsOpenFromTheStart) {
  StorePassword("secret");
  RunDialog([this](HWND dialog) {
    EXPECT_TRUE(Enabled(dialog, 104));
    EXPECT_TRUE(Enabled(dialog, 100));
    for (std::int16_t id : {105, 101, 106, 102}) EXPECT_FALSE(Enabled(dialog, id)) << id;
    // OK is open even with Old empty, so an empty old password gets as far as the check and its
    // message.
    EXPECT_TRUE(Enabled(dialog, IDOK));
    EXPECT_EQ(DefaultId(dialog), IDOK);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 104));
    EXPECT_EQ(storedPassword, Encoded("secret"));
    Headless().PressKey(VK_ESCAPE, {}, 5);
  });
}

TEST_F(ChangePasswordDialogTest, EmptyingOldClosesNewAndRetypeButKeepsWhatTheyHold) {
  StorePassword("secret");
  RunDialog([this](HWND dialog) {
    // One letter in Old is enough to open New and Retype; whether it is the right password is not
    // looked at before OK.
    Headless().TypeText("s", 5);
    Probe(30, [this, dialog] {
      for (std::int16_t id : {105, 101, 106, 102}) EXPECT_TRUE(Enabled(dialog, id)) << id;
      TypeInto(dialog, 105, "kept", 5);
      // Only puts the focus back on Old, so that the Backspace at 80 ms removes its single letter.
      TypeInto(dialog, 104, "", 60);
      Headless().PressKey(VK_BACK, {}, 80);
      Probe(120, [this, dialog] {
        EXPECT_EQ(FieldText(dialog, 104), "");
        for (std::int16_t id : {105, 101, 106, 102}) EXPECT_FALSE(Enabled(dialog, id)) << id;
        EXPECT_EQ(FieldText(dialog, 105), "kept");
        Headless().PressKey(VK_ESCAPE, {}, 5);
      });
    });
  });
}

// A wrong old password, typed or left empty: message 1006, every field
// emptied, the focus back on Old, nothing written.
TEST_F(ChangePasswordDialogTest, AWrongOldPasswordEmptiesAllThreeFields) {
  for (const char* old : {"wrong", ""}) {
    SCOPED_TRACE(old);
    // Stored afresh in each turn, so the second case does not depend on what the first left
    // behind.
    StorePassword("secret");
    const std::string before = Ini();
    ShownWindow box;
    const std::int16_t result = RunDialog([this, old, &box](HWND dialog) {
      if (*old != '\0') Headless().TypeText(old, 5);
      Probe(60, [this, dialog, &box] {
        // Set directly and not typed: with Old empty these fields are disabled and would take no
        // keys, but their text can still be set.
        SetDlgItemText(dialog, 105, "new");
        SetDlgItemText(dialog, 106, "new");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);  // returns once the box is answered
        for (std::int16_t id : {104, 105, 106}) EXPECT_EQ(FieldText(dialog, id), "") << id;
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 104));
        Headless().PressKey(VK_ESCAPE, {}, 5);
      });
      // Must fall after the probe at 60 ms. That one sits inside its SendMessage while the message
      // box runs its own loop; this one runs in that loop, records the box and answers it, which
      // lets the SendMessage return.
      Probe(80, [this, &box] {
        box = ActiveWindowNow();
        Headless().PressKey(VK_RETURN, {}, 5);
      });
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(box.caption, "Change Password");
    EXPECT_TRUE(box.Has(kWrongOld));
    EXPECT_EQ(Ini(), before);
  }
}

// A password that could not be written is reported in a box the dialog
// owns, with the reason, and the dialog ends with kPasswordNotSaved; the
// stored password is the one there was.
TEST_F(ChangePasswordDialogTest, APasswordThatCannotBeWrittenIsReportedWithTheReason) {
  struct Case {
    const char* name;
    const char* stored;  // null: none, the first password is being set
    // Runs once the stored password is in place, and brings about the failure the case is named
    // for.
    void (*spoil)(const TempProfile& profile);
    const char* reason;
  };
  const Case cases[] = {
      {"disk full, first password", nullptr,
       [](const TempProfile&) { platform::profile::SetWriteFaultForTesting(platform::profile::WriteFault::kShortWrite); },
       "The disk is full."},
      {"disk full, changing it", "secret",
       [](const TempProfile&) { platform::profile::SetWriteFaultForTesting(platform::profile::WriteFault::kShortWrite); },
       "The disk is full."},
      {"grown past 1 MiB", "secret",
       [](const TempProfile& profile) {
         // 1 MiB is 1,048,576 bytes, so 1,100,000 semicolons take the file over it whatever it
         // held before.
         profile.WriteFile("control.ini", profile.ReadFile("control.ini") + std::string(1100000, ';') + "\n");
       },
       "control.ini has grown larger than 1 MB."},
      {"a directory", nullptr,
       [](const TempProfile& profile) { std::filesystem::create_directory(profile.PathOf("control.ini")); },
       "control.ini could not be written."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left a file or, where it made one, a directory under this name;
    // remove_all clears either.
    std::filesystem::remove_all(Profile().PathOf("control.ini"));
    if (c.stored != nullptr) StorePassword(c.stored);
    c.spoil(Profile());
    // In the directory case there is no text to read, so the comparison at the end is made only
    // where a file stood.
    const bool wasFile = std::filesystem::is_regular_file(Profile().PathOf("control.ini"));
    const std::string before = wasFile ? Ini() : "";
    ShownWindow box;
    HWND boxOwner = 0;
    HWND changeDialog = 0;
    const std::int16_t result = RunDialog([&](HWND dialog) {
      changeDialog = dialog;
      if (c.stored != nullptr) {
        SetDlgItemText(dialog, 104, c.stored);
        SendMessage(dialog, WM_COMMAND, 104, 0);
      }
      SetDlgItemText(dialog, 105, "lantern");
      SetDlgItemText(dialog, 106, "lantern");
      // Has to be scheduled before the OK below, which does not return until the box has been
      // answered.
      Probe(60, [&] {
        box = ActiveWindowNow();
        // Read before Enter closes the box, since a window that is gone has no owner to ask for.
        boxOwner = GetWindow(box.window, GW_OWNER);
        Headless().PressKey(VK_RETURN, {}, 5);
      });
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    // Clears the fault for every case, also those that set none, so the next one starts with
    // writing intact.
    platform::profile::SetWriteFaultForTesting(platform::profile::WriteFault::kNone);
    // A failed write has a result of its own, apart from 0 for a cancelled dialog and 1 for a
    // stored change.
    EXPECT_EQ(result, kPasswordNotSaved);
    EXPECT_EQ(box.caption, "Change Password");
    EXPECT_TRUE(box.Has(std::string("Your new password could not be saved; the password stays as it was.\n\n") +
                        c.reason));
    EXPECT_EQ(boxOwner, changeDialog);
    if (wasFile) {
      EXPECT_EQ(Ini(), before);
    }
  }
}

TEST_F(ChangePasswordDialogTest, NewAndRetypeThatDifferEmptyBothAndOldKeepsItsText) {
  StorePassword("secret");
  const std::string before = Ini();
  ShownWindow box;
  RunDialog([this, &box](HWND dialog) {
    Headless().TypeText("SECRET", 5);  // the old password in other letter case is right
    Probe(80, [this, dialog, &box] {
      TypeInto(dialog, 105, "moon", 5);
      TypeInto(dialog, 106, "noon", 60);
      Probe(150, [this, dialog, &box] {
        // The delay counts inside the box's loop: the OK sent below opens the box, and this probe
        // answers it from within.
        Probe(20, [this, &box] {
          box = ActiveWindowNow();
          Headless().PressKey(VK_RETURN, {}, 5);
        });
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(FieldText(dialog, 105), "");
        EXPECT_EQ(FieldText(dialog, 106), "");
        // Six is the length of `SECRET`: Old was right and is not emptied, and the focus goes to
        // New, the first field to be typed again.
        EXPECT_EQ(GetWindowTextLength(GetDlgItem(dialog, 104)), 6);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 105));
        Headless().PressKey(VK_ESCAPE, {}, 5);
      });
    });
  });
  EXPECT_EQ(box.caption, "Change Password");
  EXPECT_TRUE(box.Has(kMismatch));
  EXPECT_EQ(Ini(), before);
}

TEST_F(ChangePasswordDialogTest, ARightOldPasswordWithNewAndRetypeEmptyRemovesThePassword) {
  StorePassword("secret");
  // A second section is added so that the check below also shows the rest of the file unchanged.
  Profile().WriteFile("control.ini", Ini() + "[ScreenSaver.Gourdlight]\r\nPWProtected=1\r\n");
  const std::int16_t result = RunDialog([this](HWND dialog) {
    Headless().TypeText("secret", 5);
    Headless().PressKey(VK_RETURN, {}, 60);
  });
  EXPECT_EQ(result, 1);
  // Removing the password empties its value but leaves the key and its section standing.
  EXPECT_EQ(Ini(), "[ScreenSaver]\r\nPassword=\r\n[ScreenSaver.Gourdlight]\r\nPWProtected=1\r\n");

  // The saver's prompt, over a window of the program as over the saver's,
  // now takes an empty field.
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = &DefWindowProc;
  windowClass.hInstance = instanceHandle;
  windowClass.lpszClassName = "PromptOwner";
  ASSERT_NE(RegisterClass(&windowClass), 0);
  const HWND owner =
      CreateWindow("PromptOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, instanceHandle, nullptr);
  ASSERT_NE(owner, 0);
  // Scheduled ahead of AskForPassword, which is modal like the dialog. Enter is pressed with
  // nothing typed, and the 1 returned means the empty entry was accepted.
  Probe(50, [this] {
    EXPECT_EQ(ActiveWindowNow().caption, "Gourdlight");  // the prompt is up
    Headless().PressKey(VK_RETURN, {}, 5);
  });
  EXPECT_EQ(AskForPassword(owner), 1);
}

TEST_F(ChangePasswordDialogTest, AChangedPasswordIsStoredAsTheNewOneEncoded) {
  StorePassword("secret");
  const std::int16_t result = RunDialog([this](HWND dialog) {
    Headless().TypeText("secret", 5);
    Probe(80, [this, dialog] {
      TypeInto(dialog, 105, "Lantern", 5);
      // Typed in another letter case than New, so this also shows the two fields being compared
      // without regard to case.
      TypeInto(dialog, 106, "lantern", 70);
      Headless().PressKey(VK_RETURN, {}, 150);
    });
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Ini(), "[ScreenSaver]\r\nPassword=" + Encoded("LANTERN") + "\r\n");
}

TEST_F(ChangePasswordDialogTest, EachFieldRefusesTheTwentyFirstCharacter) {
  StorePassword("secret");
  // Five more than a field holds, so 20 letters stay and 5 are refused.
  const std::string typed(25, 'x');
  RunDialog([this, typed](HWND dialog) {
    Headless().TypeText(typed, 5);
    // The long delays let all 25 letters go through before the next field is clicked or the
    // lengths are read.
    Probe(200, [this, dialog, typed] {
      TypeInto(dialog, 105, typed, 5);
      TypeInto(dialog, 106, typed, 200);
      Probe(400, [this, dialog] {
        for (std::int16_t id : {104, 105, 106}) EXPECT_EQ(GetWindowTextLength(GetDlgItem(dialog, id)), 20) << id;
        Headless().PressKey(VK_ESCAPE, {}, 5);
      });
    });
  });
}

TEST_F(ChangePasswordDialogTest, HelpOpensTopic9000AndEveryEndTellsHelpToQuit) {
  RunDialog([this](HWND dialog) {
    // In this dialog 109 is the Help button; the configuration dialog uses the same number for its
    // Set Password button.
    const POINT help = CentreOf(GetDlgItem(dialog, 109));
    Headless().Click(help.x, help.y, 0, 5);
    Probe(40, [dialog] {
      EXPECT_NE(helpStarted, 0);
      EXPECT_NE(platform::user::HelpWindowForTesting(), 0);
      EXPECT_TRUE(IsWindow(dialog));  // the dialog stays open
      // The first run ends by Cancel and the second by OK, so both ways out are seen to close
      // help.
      SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
  });
  EXPECT_EQ(platform::user::HelpWindowForTesting(), 0);

  // A later run ends help too, though it never started it itself: the flag
  // is still up from the run before.
  ASSERT_NE(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000), 0);
  ASSERT_NE(platform::user::HelpWindowForTesting(), 0);
  RunDialog([this](HWND dialog) {
    Headless().TypeText("gourd", 5);
    Headless().PressKey(VK_TAB, {}, 40);
    Headless().TypeText("gourd", 45);
    Probe(100, [dialog] { SendMessage(dialog, WM_COMMAND, IDOK, 0); });
  });
  EXPECT_EQ(platform::user::HelpWindowForTesting(), 0);
}

TEST_F(ChangePasswordDialogTest, HelpThatCannotStartSaysSoUnderTheDisplayName) {
  // Set before the dialog runs, so the name is in place when help is asked for.
  lstrcpy(saverStrings.helpFileName, "absent.hlp");  // no such help file
  ShownWindow box;
  RunDialog([this, &box](HWND dialog) {
    // Posted and not sent, so this callback returns and the probe below is scheduled before the
    // message box opens.
    PostMessage(dialog, HelpMessage, 0, 0);  // what F1 posts
    Probe(30, [this, dialog, &box] {
      box = ActiveWindowNow();
      Headless().PressKey(VK_RETURN, {}, 5);
      Probe(30, [dialog] {
        // Once the box is answered the dialog must be active again and still open, as failing help
        // does not end it.
        EXPECT_EQ(GetActiveWindow(), dialog);
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      });
    });
  });
  EXPECT_EQ(helpStarted, 0);
  EXPECT_EQ(box.caption, "Gourdlight");
  EXPECT_TRUE(box.Has(kNoHelp));
}

// The real path: the entry procedure's hook, the configuration dialog, its
// Set Password button, and F1 typed in the change-password dialog.
TEST_F(ChangePasswordDialogTest, F1InItReachesItAndNotTheConfigurationDialog) {
  WriteIni("[ScreenSaver.Gourdlight]\r\nPWProtected=1\r\n");
  // Filled in by the innermost probe and checked after WinMain returns, when the windows they
  // describe are gone.
  std::string activeAfterF1;
  bool helpShown = false;
  Probe(10, [this, &activeAfterF1, &helpShown] {
    const HWND configuration = GetActiveWindow();
    const POINT button = CentreOf(GetDlgItem(configuration, 109));
    Headless().Click(button.x, button.y, 0, 5);
    Probe(40, [this, configuration, &activeAfterF1, &helpShown] {
      const HWND change = GetActiveWindow();
      ASSERT_EQ(WindowText(change), "Change Password");
      Headless().PressKey(VK_F1, {}, 5);
      Probe(40, [configuration, change, &activeAfterF1, &helpShown] {
        activeAfterF1 = WindowText(GetActiveWindow());
        helpShown = platform::user::HelpWindowForTesting() != 0 && helpStarted != 0;
        SendMessage(change, WM_COMMAND, IDCANCEL, 0);
        // The inner dialog is cancelled first. The command for the outer one is only posted, so it
        // waits in the queue instead of running inside this probe.
        PostMessage(configuration, WM_COMMAND, IDCANCEL, 0);
      });
    });
  });
  // Blocks until both dialogs have ended, so the whole chain of probes has to be scheduled before
  // it.
  EXPECT_EQ(WinMain(platform::kProgramInstance, 0, "/c", 1), 1);
  EXPECT_TRUE(helpShown);
  EXPECT_NE(activeAfterF1, "Gourdlight");  // no placeholder box from the configuration dialog
  EXPECT_EQ(platform::user::HelpWindowForTesting(), 0);
}

}  // namespace
}  // namespace gourdlight::testing
