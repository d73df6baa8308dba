// The password lock on the headless screen: AskForPassword with protection
// off and on, the prompt's look and its refusals, the check with right,
// wrong and missing passwords, the incorrect-password notice, and a
// protected saver outlasting whatever becomes of control.ini.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/user/user_testing.h"
#include "shell/help_key_hook.h"
#include "tests/shell/default_saver_fixture.h"

namespace {

// Exercises the password lock by running AskForPassword against a control.ini in a temporary
// profile, and by calling the prompt's and the notice's dialog procedures directly. AskForPassword
// does not return while its prompt is up, so a test schedules its typing and its look at the
// windows as timed probes first, then makes the call, then checks what the probes recorded. A
// result of 1 lets the saver close and 0 keeps it running. The flags noticeShowing and
// noticeClosing are globals shared with the dialog procedures, so a test that sets them by hand
// puts them back to 0.
class UnlockPromptTest : public SaverTest {
 protected:
  void SetUp() override {
    SaverTest::SetUp();
    // An ASSERT that fails in MakeOwner only leaves MakeOwner, but GoogleTest skips the test body
    // after a fatal failure during SetUp.
    MakeOwner();
  }

  // A plain window of the program, standing where the saver window would.
  void MakeOwner() {
    WNDCLASS ownerClass{};
    ownerClass.lpfnWndProc = &DefWindowProc;
    ownerClass.hInstance = platform::kProgramInstance;
    ownerClass.lpszClassName = "PromptOwner";
    // PromptPlacement calls MakeOwner a second time after changing the screen size, so registering
    // the class has to succeed then as well.
    ASSERT_NE(RegisterClass(&ownerClass), 0);
    owner_ = CreateWindowEx(0, "PromptOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, 0, 0,
                            platform::kProgramInstance, nullptr);
    ASSERT_NE(owner_, 0);
    // Code that goes by the global SaverWindow now finds the same window the tests hand to
    // AskForPassword.
    SaverWindow = owner_;
    RunUntilIdle();
  }

  // Runs AskForPassword with `probe` looking at the prompt 100 ms after it
  // opened; the probe is handed the prompt (0 when none is up).
  std::int16_t AskWithProbe(const std::function<void(HWND)>& probe) {
    // Scheduled before the call because nothing after AskForPassword runs until the prompt has
    // closed. ActiveLockDialog is evaluated when the probe fires, not when it is set up.
    gourdlight::testing::Probe(100, [probe] { probe(ActiveLockDialog()); });
    return AskForPassword(owner_);
  }

  // Types `text` into the prompt and presses Enter.
  std::int16_t AskAndType(const std::string& text) {
    // The text is captured by value since it is used only once the probe fires. Enter comes 10 ms
    // after the typing so that it follows the characters.
    return AskWithProbe([this, text](HWND) {
      Headless().TypeText(text);
      Headless().PressKey(VK_RETURN, {}, 10);
    });
  }

  HWND owner_ = 0;
};

TEST_F(UnlockPromptTest, WithoutProtectionTheSaverMayCloseAndNothingShows) {
  // Four ways to be unprotected: an empty file, the flag at 0, the section without the flag, and
  // the flag at 0 although a password is stored.
  const char* const files[] = {"", "[ScreenSaver.Gourdlight]\nPWProtected=0\n",
                               "[ScreenSaver.Gourdlight]\nRefresh Speed=50\n",
                               "[ScreenSaver.Gourdlight]\nPWProtected=0\n[ScreenSaver]\nPassword=ABC\n"};
  for (const char* file : files) {
    Profile().WriteFile("control.ini", file);
    // Starts as a non-zero handle, so the check for 0 below passes only if the probe really ran
    // and found no lock dialog.
    HWND seen = owner_;
    gourdlight::testing::Probe(1, [&] { seen = ActiveLockDialog(); });
    EXPECT_EQ(AskForPassword(owner_), 1) << file;
    // AskForPassword returns at once here, so the 1 ms probe still needs messages pumped before it
    // can fire.
    PumpMessagesFor(20);
    EXPECT_EQ(seen, 0) << file;
    EXPECT_FALSE(Headless().ScriptExhausted()) << "something waited for input with: " << file;
  }
}

TEST_F(UnlockPromptTest, AnyNonZeroFlagTurnsProtectionOn) {
  for (const char* value : {"1", "2", "-1", "400"}) {
    Profile().WriteFile("control.ini", std::string("[ScreenSaver.Gourdlight]\nPWProtected=") + value + "\n");
    bool prompted = false;
    const std::int16_t result = AskWithProbe([&](HWND prompt) {
      prompted = IsPrompt(prompt);
      // Escape ends the prompt with 0. The separate `prompted` flag shows that this 0 came from a
      // prompt the user left.
      Headless().PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(result, 0) << value;
    EXPECT_TRUE(prompted) << value;
  }
}

TEST_F(UnlockPromptTest, ProtectionTurnedOnInTheFileIsHonouredAtTheNextAttempt) {
  Profile().WriteFile("control.ini", "[ScreenSaver.Gourdlight]\nPWProtected=0\n");
  // The flag remembered at start is 0 and stays so; only the file changes afterwards, which shows
  // that the flag is read again at each attempt.
  RememberProtectionAtStart(0);
  EXPECT_EQ(AskForPassword(owner_), 1);
  Protect("secret");
  bool prompted = false;
  EXPECT_EQ(AskWithProbe([&](HWND prompt) {
              prompted = IsPrompt(prompt);
              Headless().PressKey(VK_ESCAPE);
            }),
            0);
  EXPECT_TRUE(prompted);
}

// The control.ini cases a protected saver must outlast: whatever becomes of
// the file, only the password last read (or a new one the file holds) ends
// the saver.
class ProtectedFileTest : public UnlockPromptTest {
 protected:
  // One attempt with `typed`; a notice after a wrong password is dismissed.
  std::int16_t Attempt(const std::string& typed, bool* prompted) {
    *prompted = false;
    // By 400 ms a wrong password, typed at about 100 ms, has brought up its notice. The IsPrompt
    // test keeps Enter away from a prompt, which matters if this probe outlives a quick attempt
    // and fires during the next one.
    gourdlight::testing::Probe(400, [this] {
      if (ActiveLockDialog() != 0 && !IsPrompt(ActiveLockDialog())) Headless().PressKey(VK_RETURN);
    });
    // `prompted` is a pointer copied into the probe, so the write reaches the caller's variable,
    // which is still alive because the caller is waiting for this call to return.
    return AskWithProbe([this, typed, prompted](HWND prompt) {
      *prompted = IsPrompt(prompt);
      Headless().TypeText(typed);
      Headless().PressKey(VK_RETURN, {}, 10);
    });
  }

  // A sibling of the profile directory rather than something inside it, since the directory itself
  // is what gets renamed.
  std::string Moved() const { return Profile().Directory() + "-moved"; }

  // One way to damage control.ini. The name goes into failure messages; the damage is done only
  // when `spoil` is called, so a test can read the file intact first.
  struct Spoiler {
    const char* name;
    std::function<void()> spoil;
  };
  // The returned actions refer to the fixture's profile and, for the rename, to the fixture
  // itself, so they must not outlive the test. The path is copied because `ini` is a local.
  std::vector<Spoiler> Spoilers() {
    const gourdlight::testing::TempProfile& profile = Profile();
    const std::string ini = profile.PathOf("control.ini");
    // The garbage entry gives its length, 10, explicitly: its first byte is NUL, and without the
    // length the string would come out empty.
    std::vector<Spoiler> spoilers = {
        {"gone", [ini] { std::filesystem::remove(ini); }},
        {"emptied", [&profile] { profile.WriteFile("control.ini", ""); }},
        {"truncated", [&profile] { profile.WriteFile("control.ini", profile.ReadFile("control.ini").substr(0, 30)); }},
        {"garbage", [&profile] { profile.WriteFile("control.ini", std::string("\0\xff\x13=[[]\n\x80\x81", 10)); }},
        {"lost its keys", [&profile] { profile.WriteFile("control.ini", "[ScreenSaver.Gourdlight]\n[ScreenSaver]\n"); }},
        {"protection off, password emptied",
         [&profile] {
           // A well-formed file that, taken at its word, would lift the protection. A saver that
           // started protected must not follow it.
           profile.WriteFile("control.ini", "[ScreenSaver.Gourdlight]\nPWProtected=0\n[ScreenSaver]\nPassword=\n");
         }},
        {"grown past 1 MiB",
         [&profile] {
           const std::string text = profile.ReadFile("control.ini");
           // 1,100,000 semicolons exceed the 1,048,576 bytes of 1 MiB. They are appended, so the
           // original keys are still there at the front and only the size spoils the file.
           profile.WriteFile("control.ini", text + std::string(1100000, ';') + "\n");
         }},
        {"a directory now",
         [ini] {
           // The file has to go first, because create_directory does not replace a regular file.
           std::filesystem::remove(ini);
           std::filesystem::create_directory(ini);
         }},
        {"profile directory removed", [&profile] { std::filesystem::remove_all(profile.Directory()); }},
        {"profile directory renamed",
         [this, &profile] { std::filesystem::rename(profile.Directory(), Moved()); }},
    };
    // The superuser reads files of any mode, but not one that belongs to
    // another user: that is refused as a place someone else controls.
    if (geteuid() != 0) {
      spoilers.push_back({"mode 000", [ini] { chmod(ini.c_str(), 0); }});
    } else {
      spoilers.push_back({"another user's", [ini] { EXPECT_EQ(chown(ini.c_str(), 65534, 65534), 0); }});
    }
    return spoilers;
  }

  // Undoes whichever spoiler ran: the renamed copy is deleted, the profile directory exists again,
  // and control.ini is removed whether it is a file, a directory or already gone. Each round then
  // starts by writing a new file.
  void Restore() {
    std::filesystem::remove_all(Moved());
    std::filesystem::create_directories(Profile().Directory());
    std::filesystem::remove_all(Profile().PathOf("control.ini"));
  }
};

TEST_F(ProtectedFileTest, KeepsTheFlagAndThePasswordLastRead) {
  for (const Spoiler& spoiler : Spoilers()) {
    Protect("secret");
    RememberProtectionAtStart(1);
    bool prompted = false;
    // A wrong attempt while the file is intact, so that the password last read comes from an
    // attempt and not just from the start.
    EXPECT_EQ(Attempt("pumpkin", &prompted), 0) << spoiler.name;
    spoiler.spoil();
    // With no password stored the empty text is a match, so a saver that took the spoiled file as
    // "no password" would return 1 here.
    EXPECT_EQ(Attempt("", &prompted), 0) << spoiler.name << ": the empty password opened the saver";
    EXPECT_TRUE(prompted) << spoiler.name << ": no prompt, protection was lowered";
    EXPECT_EQ(Attempt("pumpkin", &prompted), 0) << spoiler.name;
    EXPECT_EQ(Attempt("secret", &prompted), 1) << spoiler.name << ": the password last read no longer opens it";
    Restore();
  }
}

// The read at start is the last read: a file spoiled before the first
// attempt still leaves the password it held then.
TEST_F(ProtectedFileTest, ThePasswordReadAtStartOpensTheSaverWhenTheFileIsSpoiledBeforeAnyAttempt) {
  for (const Spoiler& spoiler : Spoilers()) {
    Protect("secret");
    // Must come after Protect and before the spoiling: this is the one moment at which the
    // password can still be read from the file.
    RememberProtectionAtStart(1);
    spoiler.spoil();
    bool prompted = false;
    EXPECT_EQ(Attempt("", &prompted), 0) << spoiler.name;
    EXPECT_TRUE(prompted) << spoiler.name;
    EXPECT_EQ(Attempt("secret", &prompted), 1) << spoiler.name;
    EXPECT_TRUE(prompted) << spoiler.name;
    Restore();
  }
}

TEST_F(ProtectedFileTest, AnUnprotectedStartStaysUnprotected) {
  for (const Spoiler& spoiler : Spoilers()) {
    Profile().WriteFile("control.ini", "[ScreenSaver.Gourdlight]\nPWProtected=0\n");
    RememberProtectionAtStart(0);
    spoiler.spoil();
    // Called without a probe, since no prompt may appear; one that did would have no scripted
    // input to answer it.
    EXPECT_EQ(AskForPassword(owner_), 1) << spoiler.name;
    Restore();
  }
}

// A password changed in the file while the saver runs is the one that
// opens it, whatever the file now says of protection.
TEST_F(ProtectedFileTest, APasswordChangedInTheFileIsTheOneHonoured) {
  // Flag "0" is the harder case: the new password counts, yet the protection remembered from the
  // start still makes the prompt appear.
  for (const char* flag : {"1", "0"}) {
    Protect("secret");
    RememberProtectionAtStart(1);
    // EncodePassword works in place on this buffer. Its result can be pasted into the file as it
    // is, because the storable bytes exclude control characters, the space, '=', '[' and ']'.
    char encoded[kPasswordBufferSize] = "LANTERN";
    EncodePassword(encoded);
    Profile().WriteFile("control.ini", std::string("[ScreenSaver.Gourdlight]\nPWProtected=") + flag +
                                           "\n[ScreenSaver]\nPassword=" + encoded + "\n");
    bool prompted = false;
    // The file is read again for this attempt, so the password known from the start no longer
    // counts once a new one can be read.
    EXPECT_EQ(Attempt("secret", &prompted), 0) << "flag " << flag << ": the old password still opened it";
    EXPECT_TRUE(prompted) << "flag " << flag;
    EXPECT_EQ(Attempt("lantern", &prompted), 1) << "flag " << flag;
    Restore();
  }
}

// One stored and typed pair, with the value AskForPassword must return for it.
struct CheckCase {
  const char* stored;  // null: no password stored
  const char* typed;
  std::int16_t expected;
};

// UnlockPromptTest is not itself parameterized, so WithParamInterface is mixed in to provide
// GetParam.
class PasswordCheck : public UnlockPromptTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(PasswordCheck, ComparesTheEncodedForms) {
  const CheckCase c = GetParam();
  Protect(c.stored);
  // A wrong password brings up the notice; Enter dismisses it.
  gourdlight::testing::Probe(400, [this] {
    // After a right password no lock dialog is left by now, and no key is pressed.
    if (ActiveLockDialog() != 0 && !IsPrompt(ActiveLockDialog())) Headless().PressKey(VK_RETURN);
  });
  EXPECT_EQ(AskAndType(c.typed), c.expected) << "stored " << (c.stored ? c.stored : "(none)") << ", typed "
                                            << c.typed;
  EXPECT_FALSE(Headless().ScriptExhausted());
  EXPECT_EQ(noticeShowing, 0);
}

// Null and "" both count as no password, which only the empty text matches. Typing "x" gives 'X'
// 0x58, ^1 = 0x59, ^0x2A = 0x73, so "s" is compared with "" and refused.
INSTANTIATE_TEST_SUITE_P(
    Passwords, PasswordCheck,
    testing::Values(CheckCase{"secret", "secret", 1}, CheckCase{"secret", "SeCrEt", 1},
                    CheckCase{"Secret", "sECRET", 1}, CheckCase{"secret", "secre", 0},
                    CheckCase{"secret", "secrets", 0}, CheckCase{"secret", "", 0}, CheckCase{nullptr, "", 1},
                    CheckCase{nullptr, "x", 0}, CheckCase{"", "", 1},
                    // The field keeps twenty characters, so the rest of a
                    // longer text never reaches the check.
                    CheckCase{"abcdefghijklmnopqrst", "abcdefghijklmnopqrstuvwxyz", 1},
                    CheckCase{"abcdefghijklmnopqrst", "abcdefghijklmnopqrs", 0}));

TEST_F(UnlockPromptTest, TwentyFirstCharacterIsRefused) {
  Protect("secret");
  // Starts at -1 so that a probe that never ran cannot pass for a measured length.
  int length = -1;
  const std::int16_t result = AskWithProbe([&](HWND prompt) {
    Headless().TypeText("123456789012345678901234");
    // A second probe, 200 ms on, reads the field after the 24 typed characters have been handled.
    // It copies `prompt`, a parameter of the outer probe that is gone by then, while the test's
    // own locals can be held by reference.
    gourdlight::testing::Probe(200, [&, prompt] {
      length = GetWindowTextLength(GetDlgItem(prompt, 107));
      Headless().PressKey(VK_ESCAPE);
    });
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(length, 20);
}

TEST_F(UnlockPromptTest, WrongPasswordShowsTheNoticeThenClosesThePromptToo) {
  Protect("secret");
  HWND prompt = 0;
  HWND notice = 0;
  HWND noticeOwner = 0;
  HICON noticeIcon = 0;
  std::string noticeCaption;
  // This and the next variable start at values the checks below reject, so they pass only if the
  // probe saw the notice.
  std::int16_t showingDuringNotice = -1;
  bool promptEnabledDuringNotice = true;
  const std::int16_t result = AskWithProbe([&](HWND shown) {
    // Kept in a local of the test because the inner probe and the checks after the call need the
    // handle once `shown` has gone.
    prompt = shown;
    Headless().TypeText("pumpkin");
    Headless().PressKey(VK_RETURN, {}, 10);
    gourdlight::testing::Probe(200, [&] {
      notice = ActiveLockDialog();
      // Without a separate notice nothing is recorded and no Enter is sent, so it cannot land in
      // the prompt by mistake.
      if (notice == 0 || notice == prompt) return;
      noticeOwner = GetWindow(notice, GW_OWNER);
      noticeIcon = static_cast<HICON>(SendDlgItemMessage(notice, 108, STM_GETICON, 0, 0));
      noticeCaption = WindowText(notice);
      showingDuringNotice = noticeShowing;
      // The notice is modal to the prompt, so its owner has to be disabled for as long as it
      // shows.
      promptEnabledDuringNotice = IsWindowEnabled(prompt) != 0;
      Headless().PressKey(VK_RETURN);
    });
  });
  EXPECT_EQ(result, 0);
  ASSERT_NE(notice, 0);
  EXPECT_NE(notice, prompt);
  EXPECT_EQ(noticeOwner, prompt);
  EXPECT_EQ(noticeIcon, LoadIcon(0, IDI_HAND));
  EXPECT_EQ(noticeCaption, "Gourdlight");
  EXPECT_EQ(showingDuringNotice, 1);
  EXPECT_FALSE(promptEnabledDuringNotice);
  EXPECT_EQ(noticeShowing, 0);
  // Stays 1 after the notice has closed. While it is 1 the notice no longer refuses deactivation,
  // which would otherwise hinder its own closing.
  EXPECT_EQ(noticeClosing, 1);
  EXPECT_FALSE(IsWindow(prompt)) << "the prompt stayed open after the notice";
}

TEST_F(UnlockPromptTest, CancelAndEscapeGiveNoWithoutTheNotice) {
  Protect("secret");
  enum class Way { Escape, CancelButton, CancelCommand };
  for (Way way : {Way::Escape, Way::CancelButton, Way::CancelCommand}) {
    HWND noticeSeen = 0;
    const std::int16_t result = AskWithProbe([&](HWND prompt) {
      // A wrong password is typed on purpose: if cancelling ran the check after all, the notice
      // would come up.
      Headless().TypeText("pumpkin");
      if (way == Way::Escape) {
        Headless().PressKey(VK_ESCAPE, {}, 10);
      } else if (way == Way::CancelButton) {
        const POINT centre = gourdlight::testing::CentreOf(GetDlgItem(prompt, IDCANCEL));
        Headless().Click(centre.x, centre.y, 0, 10);
      } else {
        PostMessage(prompt, WM_COMMAND, IDCANCEL, 0);
      }
      gourdlight::testing::Probe(300, [&] { noticeSeen = ActiveLockDialog(); });
    });
    // The 300 ms probe can still be due when AskForPassword returns, and it writes to this round's
    // noticeSeen by reference, so messages are run before the variable goes out of scope.
    RunUntilIdle();
    EXPECT_EQ(result, 0) << static_cast<int>(way);
    EXPECT_EQ(noticeSeen, 0) << static_cast<int>(way);
    EXPECT_FALSE(Headless().ScriptExhausted()) << "a notice waited for input";
  }
}

struct ScreenCase {
  int width;
  int height;
};

class PromptPlacement : public UnlockPromptTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(PromptPlacement, CentredOnTheScreenWithIconCaptionAndGreyClose) {
  const ScreenCase screen = GetParam();
  UseScreenSize(screen.width, screen.height);
  // Makes owner_ and SaverWindow name a window created on the resized screen instead of the one
  // from SetUp.
  MakeOwner();
  Protect("secret");
  RECT rect{};
  HICON icon = 0;
  std::string caption;
  UINT closeState = 0;
  HWND focus = 0;
  HWND field = 0;
  // Everything is read inside the probe, since the prompt and its controls no longer exist once
  // the call returns.
  AskWithProbe([&](HWND prompt) {
    GetWindowRect(prompt, &rect);
    icon = static_cast<HICON>(SendDlgItemMessage(prompt, 108, STM_GETICON, 0, 0));
    caption = WindowText(prompt);
    closeState = GetMenuState(GetSystemMenu(prompt, FALSE), SC_CLOSE, MF_BYCOMMAND);
    focus = GetFocus();
    field = GetDlgItem(prompt, 107);
    Headless().PressKey(VK_ESCAPE);
  });
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  EXPECT_GT(width, 0);
  // Both halves are rounded down separately, which is not the same as halving the difference: on a
  // 1024 screen a prompt 301 wide would start at 512 - 150 = 362, whereas (1024 - 301) / 2 is 361.
  EXPECT_EQ(rect.left, screen.width / 2 - width / 2);
  EXPECT_EQ(rect.top, screen.height / 2 - height / 2);
  EXPECT_EQ(icon, LoadIcon(0, IDI_EXCLAMATION));
  EXPECT_EQ(caption, "Gourdlight");
  // Comparing with the full mask requires both bits; a test for non-zero would accept either one
  // alone.
  EXPECT_EQ(closeState & (MF_GRAYED | MF_DISABLED), MF_GRAYED | MF_DISABLED);
  EXPECT_EQ(focus, field);
}

INSTANTIATE_TEST_SUITE_P(Screens, PromptPlacement,
                         testing::Values(ScreenCase{1024, 768}, ScreenCase{801, 601}, ScreenCase{640, 480},
                                         ScreenCase{1920, 1080}));

TEST_F(UnlockPromptTest, RefusedCommandsLeaveThePromptWaiting) {
  Protect("secret");
  const WPARAM refused[] = {SC_CLOSE, SC_NEXTWINDOW, SC_PREVWINDOW, SC_TASKLIST, SC_HOTKEY};
  bool stillUp = false;
  HWND activeAfter = 0;
  HWND promptSeen = 0;
  const std::int16_t result = AskWithProbe([&](HWND prompt) {
    promptSeen = prompt;
    for (WPARAM command : refused) {
      // Sent through the window to show that the prompt survives the command, then passed straight
      // to the procedure to see its own answer. TRUE means handled, which keeps the default
      // processing from acting on it.
      SendMessage(prompt, WM_SYSCOMMAND, command, 0);
      EXPECT_EQ(DLGGETPASSWORD(prompt, WM_SYSCOMMAND, command, 0), TRUE) << std::hex << command;
    }
    // The desktop's close button goes the same way as SC_CLOSE.
    Headless().RequestClose(Headless().NativeWindows().front());
    // Looks 100 ms later, when the close request has had time to take effect, and only then ends
    // the prompt with Escape.
    gourdlight::testing::Probe(100, [&, prompt] {
      stillUp = IsWindowVisible(prompt) != 0;
      activeAfter = GetActiveWindow();
      Headless().PressKey(VK_ESCAPE);
    });
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(stillUp);
  EXPECT_EQ(activeAfter, promptSeen);
}

TEST_F(UnlockPromptTest, OtherCommandsGetTheDefaultProcessing) {
  EXPECT_EQ(DLGGETPASSWORD(owner_, WM_SYSCOMMAND, SC_MOVE, 0), FALSE);
  EXPECT_EQ(DLGGETPASSWORD(owner_, WM_SYSCOMMAND, SC_MINIMIZE, 0), FALSE);
  // 3 is neither IDOK (1) nor IDCANCEL (2), so the procedure leaves the command alone.
  EXPECT_EQ(DLGGETPASSWORD(owner_, WM_COMMAND, 3, 0), FALSE);
  // While the notice shows, the prompt lets the window switches through.
  noticeShowing = 1;
  EXPECT_EQ(DLGGETPASSWORD(owner_, WM_SYSCOMMAND, SC_NEXTWINDOW, 0), FALSE);
  EXPECT_EQ(DLGGETPASSWORD(owner_, WM_SYSCOMMAND, SC_PREVWINDOW, 0), FALSE);
  // Closing stays refused even while the notice shows; only the window switches are let through.
  EXPECT_EQ(DLGGETPASSWORD(owner_, WM_SYSCOMMAND, SC_CLOSE, 0), TRUE);
  noticeShowing = 0;
}

struct ActivationCase {
  UINT message;
  WPARAM wParam;
  std::int16_t showing;
  BOOL expected;
};

TEST_F(UnlockPromptTest, DeactivationIsRefusedOnlyWhileWaitingForInput) {
  // A wParam of 0 means deactivation in all three messages. TRUE is expected only in the first
  // row, where wParam and the notice flag are both 0; activation, or a notice taking over from the
  // prompt, must pass.
  const ActivationCase cases[] = {
      {WM_ACTIVATE, 0, 0, TRUE},     {WM_ACTIVATEAPP, 0, 0, TRUE},  {WM_NCACTIVATE, 0, 0, TRUE},
      {WM_ACTIVATE, 1, 0, FALSE},    {WM_ACTIVATEAPP, 1, 0, FALSE}, {WM_NCACTIVATE, 1, 0, FALSE},
      {WM_ACTIVATE, 0, 1, FALSE},    {WM_ACTIVATEAPP, 0, 1, FALSE}, {WM_NCACTIVATE, 0, 1, FALSE},
  };
  for (const ActivationCase& c : cases) {
    noticeShowing = c.showing;
    EXPECT_EQ(DLGGETPASSWORD(owner_, c.message, c.wParam, 0), c.expected)
        << "message 0x" << std::hex << c.message << " wParam " << c.wParam << " notice " << c.showing;
  }
  noticeShowing = 0;
}

TEST_F(UnlockPromptTest, NoticeRefusalsAndItsClose) {
  const WPARAM swallowed[] = {SC_NEXTWINDOW, SC_PREVWINDOW, SC_TASKLIST, SC_HOTKEY};
  for (WPARAM command : swallowed) EXPECT_EQ(DLGINVALIDPASSWORD(owner_, WM_SYSCOMMAND, command, 0), TRUE);
  // Unlike the prompt, the notice may be closed from its system menu, so SC_CLOSE goes on to the
  // default processing.
  EXPECT_EQ(DLGINVALIDPASSWORD(owner_, WM_SYSCOMMAND, SC_CLOSE, 0), FALSE);
  EXPECT_EQ(DLGINVALIDPASSWORD(owner_, WM_SYSCOMMAND, SC_MOVE, 0), FALSE);
  noticeClosing = 0;
  // Deactivation is refused until the notice is closing; with noticeClosing at 1 the same message
  // is let through.
  EXPECT_EQ(DLGINVALIDPASSWORD(owner_, WM_NCACTIVATE, 0, 0), TRUE);
  EXPECT_EQ(DLGINVALIDPASSWORD(owner_, WM_NCACTIVATE, 1, 0), FALSE);
  noticeClosing = 1;
  EXPECT_EQ(DLGINVALIDPASSWORD(owner_, WM_NCACTIVATE, 0, 0), FALSE);
  noticeClosing = 0;
}

TEST_F(UnlockPromptTest, F1OnThePromptDoesNothing) {
  // As the entry procedure sets it up: the help message and the F1 hook.
  HelpMessage = RegisterWindowMessage(SectionName);
  ASSERT_NE(HelpMessage, 0);
  // Installed before the prompt opens, because a WH_MSGFILTER hook is called from the dialog's own
  // message loop.
  nextHook = SetWindowsHook(WH_MSGFILTER, &HELPMESSAGEFILTERHOOKFUNCTION);
  Protect("secret");
  bool stillUp = false;
  std::string fieldText;
  // Starts as TRUE, the opposite of what is expected, so the direct call has to have happened.
  BOOL helpResult = TRUE;
  const std::int16_t result = AskWithProbe([&](HWND prompt) {
    Headless().TypeText("ab");
    Headless().PressKey(VK_F1, {}, 10);
    helpResult = DLGGETPASSWORD(prompt, HelpMessage, 0, 0);
    gourdlight::testing::Probe(200, [&, prompt] {
      // Being visible is not enough: a help window opened by F1 would leave the prompt visible but
      // no longer the active lock dialog.
      stillUp = IsWindowVisible(prompt) != 0 && ActiveLockDialog() == prompt;
      char text[32] = {};
      GetDlgItemText(prompt, 107, text, sizeof text);
      fieldText = text;
      Headless().PressKey(VK_ESCAPE);
    });
  });
  // The hook and the message number are global, so both are undone before they can affect a later
  // test.
  UnhookWindowsHook(WH_MSGFILTER, &HELPMESSAGEFILTERHOOKFUNCTION);
  HelpMessage = 0;
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(stillUp);
  EXPECT_EQ(fieldText, "ab");
  EXPECT_EQ(helpResult, FALSE);
}

TEST_F(UnlockPromptTest, PromptThatCannotBeMadeKeepsTheSaverRunning) {
  Protect("secret");
  const struct {
    const char* what;
    void (*fail)();
  } cases[] = {
      {"its procedure instance", &platform::user::FailNextMakeProcInstanceForTesting},
      {"its window (DialogBox gives -1)", &platform::user::FailNextCreateWindowForTesting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Arms a single failure, so it has to come right before the call it is meant for.
    c.fail();
    // DialogBox reports failure as -1, which is non-zero; it must come back as 0 and not pass for
    // permission to close.
    EXPECT_EQ(AskForPassword(owner_), 0);
    EXPECT_EQ(ActiveLockDialog(), 0);
    EXPECT_TRUE(IsWindow(owner_));
  }
}

TEST_F(UnlockPromptTest, ANoticeThatCannotBeMadeStillClosesThePromptWithNo) {
  Protect("secret");
  HWND prompt = 0;
  const std::int16_t result = AskWithProbe([&](HWND shown) {
    prompt = shown;
    Headless().TypeText("pumpkin");
    // Armed from inside the probe, when the prompt already has its own instance, so the failure
    // falls on the one requested for the notice.
    platform::user::FailNextMakeProcInstanceForTesting();  // the notice's instance
    Headless().PressKey(VK_RETURN, {}, 10);
  });
  EXPECT_EQ(result, 0);
  // A non-zero handle proves that the prompt did open; otherwise the IsWindow check would pass
  // without testing anything.
  ASSERT_NE(prompt, 0);
  EXPECT_FALSE(IsWindow(prompt)) << "the prompt stayed open";
  EXPECT_EQ(noticeClosing, 0) << "a notice ran";
  EXPECT_EQ(noticeShowing, 0);
}

}  // namespace
