// The configuration dialog on the headless backend: what it shows for the
// settings in control.ini, what the scroll bars, boxes and buttons do, and
// exactly what OK writes (and Cancel does not).  The dialog runs modally, as
// in the configure mode; probes look into it while its loop runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "password/change_password_dialog.h"
#include "password/password_encoding.h"
#include "platform/kernel/module_resources.h"
#include "platform/kernel/profile_storage.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"
#include "settings/configuration_dialog.h"
#include "settings/settings_store.h"
#include "shell/program_state.h"
#include "shell/saver_strings.h"
#include "shell/win_main.h"
#include "tests/settings/control_ini_samples.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"
#include "tests/support/window_texts.h"

namespace gourdlight::testing {
namespace {

// The dialog template's resource number, which RunDialog turns into a name for DialogBox with
// MAKEINTRESOURCE.
constexpr WORD kConfigurationDialog = 2003;
// Two ways lead to the box with this text, command 110 and F1 through the hook. The tests for both
// compare with it.
constexpr char kPlaceholderText[] = "Insert your call to WinHelp() here.";

// Each test writes control.ini, runs the dialog and reads the file back. Because the dialog is
// modal, whatever happens in between has to be arranged beforehand as probes and scripted input.
class ConfigurationDialogTest : public HeadlessTest {
 protected:
  // RunDialog opens the dialog without going through WinMain, so the globals the dialog works with
  // are filled in here. The section name comes before RegisterWindowMessage, which takes it as the
  // message's name.
  void SetUp() override {
    HeadlessTest::SetUp();
    instanceHandle = platform::kProgramInstance;
    LoadSectionName();
    HelpMessage = RegisterWindowMessage(SectionName);
  }

  // The probes go first, since their closures hold the fixture and references to a test's local
  // variables. The base class is torn down last because the steps before it still belong to a live
  // fixture.
  void TearDown() override {
    ForgetProbes();
    HelpMessage = 0;
    HeadlessTest::TearDown();
  }

  // The tests that loop over cases call this at the start of each one, so that a case begins with
  // its own text and not with what the last OK wrote.
  void WriteIni(const std::string& text) { Profile().WriteFile("control.ini", text); }
  std::string Ini() const { return Profile().ReadFile("control.ini"); }

  // Runs dialog 2003 as the configure mode does; `whileOpen` runs once the
  // dialog is up and must end it, directly or through input it scripts.
  std::int16_t RunDialog(std::function<void(HWND)> whileOpen) {
    // The probe has to be set before DialogBox, which does not return until the dialog has ended.
    // By the time the probe runs, the dialog is the active window, and that is where its handle
    // comes from.
    Probe(10, [whileOpen] { whileOpen(GetActiveWindow()); });
    // The result is the number the dialog was ended with: the tests see 1 after OK, even when
    // saving failed, and 0 after Cancel.
    return DialogBox(instanceHandle, MAKEINTRESOURCE(kConfigurationDialog), 0, &SCREENSAVERCONFIGUREDIALOG);
  }

  // The centre is worked out now but the click comes `afterMs` later, so the call returns before
  // the dialog has reacted. Several clicks from one probe need rising delays, and a check of their
  // effect belongs in a later probe.
  void ClickOn(HWND dialog, std::int16_t id, std::uint64_t afterMs) {
    const POINT centre = CentreOf(GetDlgItem(dialog, id));
    Headless().Click(centre.x, centre.y, 0, afterMs);
  }

  static std::int16_t Position(HWND dialog, std::int16_t bar) { return GetScrollPos(GetDlgItem(dialog, bar), SB_CTL); }
  static bool Enabled(HWND dialog, std::int16_t id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  // Any check state other than zero counts as checked.
  static bool Checked(HWND dialog, std::int16_t id) { return IsDlgButtonChecked(dialog, id) != 0; }
};

// The text of a key in the saver's own section, whatever the line ends.
std::string ValueIn(const std::string& file, const std::string& key) {
  // Each header line sets this anew, so a key of the same name in another program's section is
  // passed over. The header must match exactly, capitals included.
  bool inSection = false;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find('\n', start);
    // A last line without a line end is read up to the end of the file. `start` then becomes one
    // more than the size, which ends the loop.
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') inSection = line == "[ScreenSaver.Gourdlight]";
    else if (inSection && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    start = end + 1;
  }
  // This differs from a key that is there with nothing after the equals sign, which gives an empty
  // string.
  return "<missing>";
}

// The caller ends each key line with its own \r\n; further sections can simply be appended to the
// result.
std::string Section(const std::string& keys) { return "[ScreenSaver.Gourdlight]\r\n" + keys; }

// Zero energy is how the file says Mixture, so a bar moved to zero by hand is saved as 0 and the
// next dialog shows the box checked and the bar disabled.
TEST_F(ConfigurationDialogTest, AnEnergyBarLeftAtZeroSavesZeroAndReopensAsMixture) {
  WriteIni(Section("Lanterns Energy=264\r\n"));
  const std::int16_t result = RunDialog([this](HWND dialog) {
    EXPECT_FALSE(Checked(dialog, 1002));
    EXPECT_TRUE(Enabled(dialog, 1009));
    EXPECT_EQ(Position(dialog, 1009), 264);
    // Two page steps of 132 to the left, from the keyboard.
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 1009), 1);
    // 264 - 132 - 132 = 0. Both keys fall due before the probe at 50 reads the bar.
    Headless().PressKey(VK_PRIOR, {}, 5);
    Headless().PressKey(VK_PRIOR, {}, 10);
    // Reaching zero does not check the Mixture box while the dialog is open; that happens when the
    // saved 0 is loaded again.
    Probe(50, [this, dialog] {
      EXPECT_EQ(Position(dialog, 1009), 0);
      EXPECT_FALSE(Checked(dialog, 1002));
      ClickOn(dialog, IDOK, 5);
    });
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ValueIn(Ini(), "Lanterns Energy"), "0") << Ini();

  // The second run starts from the file the first one wrote. It is ended with EndDialog directly,
  // so no OK writes over it.
  RunDialog([](HWND dialog) {
    EXPECT_TRUE(Checked(dialog, 1002));
    EXPECT_FALSE(Enabled(dialog, 1009));
    EXPECT_EQ(Position(dialog, 1009), 0);
    EndDialog(dialog, 0);
  });
}

TEST_F(ConfigurationDialogTest, ACheckedMixtureSavesZeroAndUncheckingItFreesTheBarWhereItWas) {
  WriteIni(Section("Lanterns Energy=400\r\nPumpkins Energy=-300\r\n"));
  RunDialog([this](HWND dialog) {
    ClickOn(dialog, 1001, 5);  // pumpkins: Mixture on
    ClickOn(dialog, 1002, 10);  // jack-o-lanterns: on ...
    ClickOn(dialog, 1002, 15);  // ... and off again
    Probe(50, [this, dialog] {
      EXPECT_TRUE(Checked(dialog, 1001));
      EXPECT_FALSE(Enabled(dialog, 1011));
      EXPECT_EQ(Position(dialog, 1011), -300);  // a parked bar keeps showing its position
      EXPECT_FALSE(Checked(dialog, 1002));
      EXPECT_TRUE(Enabled(dialog, 1009));
      EXPECT_EQ(Position(dialog, 1009), 400);
      ClickOn(dialog, IDOK, 5);
    });
  });
  // The box outranks the bar: 0 is saved though the bar still stood at -300. The other box was
  // checked and cleared again, so its bar's 400 is saved.
  EXPECT_EQ(ValueIn(Ini(), "Pumpkins Energy"), "0") << Ini();
  EXPECT_EQ(ValueIn(Ini(), "Lanterns Energy"), "400") << Ini();
}

TEST_F(ConfigurationDialogTest, TheRefreshTextIsSavedAsASigned16BitNumberOrZero) {
  // `saved` is the text OK writes for what was typed, and `loadedNextTime` is what LoadSettings
  // then makes of that text.
  struct Case {
    const char* typed;
    const char* saved;
    std::int16_t loadedNextTime;
  };
  // The range is applied on loading, not on saving: 900 goes into the file as 900 and loads as 50,
  // while 500 is kept both times. Text that is no number, or none at all, is written as 0, which
  // loads as 50 too.
  const Case cases[] = {
      {"abc", "0", 50}, {"", "0", 50}, {"-5", "-5", 50}, {"75", "75", 75}, {"900", "900", 50}, {"500", "500", 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteIni("");
    // The OK command is sent straight to the dialog, so the text is read and saved before this
    // callback returns, with no mouse input to wait for.
    RunDialog([&c](HWND dialog) {
      SetDlgItemText(dialog, 101, c.typed);
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(ValueIn(Ini(), "Refresh Speed"), c.saved) << Ini();
    // Loading again here reads what OK has just written, as the saver's next start would.
    LoadSaverStrings();
    LoadSettings();
    EXPECT_EQ(saverSettings.refreshMs, c.loadedNextTime);
  }
}

// One scroll message on one bar: where it starts, the code and the position
// word the platform gives with it, and where the bar ends up.
struct ScrollCase {
  const char* name;
  std::int16_t bar;
  std::int16_t start;
  WPARAM code;
  // Signed, because an energy bar's position may be negative.
  std::int16_t positionWord;
  std::int16_t expected;
  // What the dialog procedure itself returns. In the table TRUE goes with SB_THUMBTRACK and
  // SB_ENDSCROLL, which leave the bar alone; the other codes give FALSE, even where the bar ends
  // where it began.
  BOOL result;
};

// The steps are a hundredth and a tenth of the bar's span, cut to whole numbers: an energy bar
// spans 1320, giving 13 and 132, and the frequency bar 4999, giving 49 and 499. A step past an end
// stops there: 4900 + 499 = 5399 becomes 5000. A released thumb with position word 0 leaves the
// bar where it was, even on an energy bar, where 0 is the middle.
const ScrollCase kScrollCases[] = {
    // Count bars, 0 ... 1000: steps 10 and 100.
    {"count line up from 5 stops at 0", 1008, 5, SB_LINEUP, 0, 0, FALSE},
    {"count line down", 1008, 20, SB_LINEDOWN, 0, 30, FALSE},
    {"count page up", 1010, 250, SB_PAGEUP, 0, 150, FALSE},
    {"count page down stops at 1000", 1010, 950, SB_PAGEDOWN, 0, 1000, FALSE},
    {"count thumb released", 1008, 20, SB_THUMBPOSITION, 640, 640, FALSE},
    {"count thumb released at the left end snaps back", 1008, 20, SB_THUMBPOSITION, 0, 20, FALSE},
    {"count thumb dragged", 1008, 20, SB_THUMBTRACK, 640, 20, TRUE},
    {"count home", 1008, 20, SB_TOP, 0, 0, FALSE},
    {"count end", 1008, 20, SB_BOTTOM, 0, 1000, FALSE},
    {"count end of scroll", 1008, 20, SB_ENDSCROLL, 0, 20, TRUE},
    // Energy bars, -660 ... 660: steps 13 and 132.
    {"energy line up below the middle", 1009, 0, SB_LINEUP, 0, -13, FALSE},
    {"energy line down", 1011, -13, SB_LINEDOWN, 0, 0, FALSE},
    {"energy page up stops at -660", 1009, -600, SB_PAGEUP, 0, -660, FALSE},
    {"energy page down", 1011, 100, SB_PAGEDOWN, 0, 232, FALSE},
    {"energy thumb released in the middle snaps back", 1009, 300, SB_THUMBPOSITION, 0, 300, FALSE},
    {"energy thumb released left of the middle", 1009, 300, SB_THUMBPOSITION, -400, -400, FALSE},
    {"energy home", 1011, 300, SB_TOP, 0, -660, FALSE},
    // Witch count, 0 ... 100: steps 1 and 10.
    {"witches line down", 1012, 50, SB_LINEDOWN, 0, 51, FALSE},
    {"witches page up", 1012, 50, SB_PAGEUP, 0, 40, FALSE},
    // Frequency, 1 ... 5000: span 4999, steps 49 and 499.
    {"frequency line down", 1013, 1000, SB_LINEDOWN, 0, 1049, FALSE},
    {"frequency line up", 1013, 1000, SB_LINEUP, 0, 951, FALSE},
    {"frequency page up", 1013, 1000, SB_PAGEUP, 0, 501, FALSE},
    {"frequency page down from 4900 stops at 5000", 1013, 4900, SB_PAGEDOWN, 0, 5000, FALSE},
    {"frequency home", 1013, 1000, SB_TOP, 0, 1, FALSE},
    // Codes past SB_ENDSCROLL take the position word as it is.
    {"unknown code without a position", 1013, 1000, 9, 0, 1000, FALSE},
    {"unknown code with a position", 1013, 1000, 12, 77, 77, FALSE},
};

// The procedure is called directly, not through the message loop, because its return value is part
// of what each case checks.
TEST_F(ConfigurationDialogTest, EachScrollCodeMovesEachKindOfBarByItsOwnSteps) {
  RunDialog([](HWND dialog) {
    for (const ScrollCase& c : kScrollCases) {
      SCOPED_TRACE(c.name);
      const HWND bar = GetDlgItem(dialog, c.bar);
      // All cases share one open dialog, so each puts its bar at a known start first; otherwise it
      // would begin where an earlier case left it.
      SetScrollPos(bar, SB_CTL, c.start, TRUE);
      ASSERT_EQ(GetScrollPos(bar, SB_CTL), c.start);
      // The low word carries the position and the high word the bar's handle. The cast keeps the
      // 16 bits of a negative position: -400 travels as 65136 and must be read back as signed.
      const LPARAM lParam = MAKELPARAM(static_cast<WORD>(c.positionWord), bar);
      EXPECT_EQ(SCREENSAVERCONFIGUREDIALOG(dialog, WM_HSCROLL, c.code, lParam), c.result);
      EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.expected);
    }
    EndDialog(dialog, 0);
  });
}

TEST_F(ConfigurationDialogTest, KeysOnAFocusedCountBarStepItAndOkSavesWhereItStands) {
  WriteIni(Section("Jack-O-Lanterns=20\r\n"));
  RunDialog([this](HWND dialog) {
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 1008), 1);
    // Two line steps and one page step: 20 + 10 + 10 + 100 = 140. The rising delays keep the keys
    // in order and ahead of the probe at 50.
    Headless().PressKey(VK_RIGHT, {}, 5);
    Headless().PressKey(VK_RIGHT, {}, 10);
    Headless().PressKey(VK_NEXT, {}, 15);
    Probe(50, [this, dialog] {
      EXPECT_EQ(Position(dialog, 1008), 140);
      Headless().PressKey(VK_RETURN, {}, 5);  // OK is the default button
    });
  });
  EXPECT_EQ(ValueIn(Ini(), "Jack-O-Lanterns"), "140") << Ini();
}

TEST_F(ConfigurationDialogTest, HoldingTheMouseInACountTrackPagesUntilTheThumbReachesThePointer) {
  WriteIni(Section("Jack-O-Lanterns=20\r\n"));
  RunDialog([this](HWND dialog) {
    const HWND bar = GetDlgItem(dialog, 1008);
    const POINT middle = CentreOf(bar);
    // The button goes down at the bar's centre, right of the thumb at 20, so the press lands in
    // the track and pages instead of starting a drag.
    Headless().ButtonDown(middle.x, middle.y, 0, 5);
    Headless().ButtonUp(middle.x, middle.y, 0, 5 + 5000);  // long enough to page from one end to the other
    Probe(5100, [this, dialog, bar, middle] {
      // The thumb is a square as high as the bar; it stopped under the pointer.
      RECT rect{};
      GetWindowRect(bar, &rect);
      // The arrows are as wide as the bar is high, so its height serves for the arrows and the
      // thumb alike.
      const int arrow = rect.bottom - rect.top, width = rect.right - rect.left;
      // The thumb's left edge can travel the width less two arrows and the thumb itself. For a bar
      // 200 wide and 16 high that is 152: position 520 puts the thumb at 16 + 79 = 95, reaching to
      // 111, which covers the middle at 100. At 420 it would reach only to 95, so one more page is
      // due.
      const int thumbLeft = rect.left + arrow + Position(dialog, 1008) * (width - 3 * arrow) / 1000;
      EXPECT_LE(thumbLeft, middle.x);
      EXPECT_GT(thumbLeft + arrow, middle.x);
      EXPECT_EQ(Position(dialog, 1008), 520);  // 20 and five pages of 100
      Headless().PressKey(VK_RETURN, {}, 5);
    });
  });
  EXPECT_EQ(ValueIn(Ini(), "Jack-O-Lanterns"), "520") << Ini();
}

// The value is brought into range for the bar, and OK saves the bar's position. Opening the dialog
// and pressing OK is therefore enough to turn a stored frequency of 9000 into 5000.
TEST_F(ConfigurationDialogTest, ValuesBeyondABarShowAtTheNearerEndAndAreSavedThatWay) {
  struct Case {
    const char* key;
    const char* stored;
    std::int16_t bar;
    std::int16_t shown;
  };
  const Case cases[] = {
      {"Lanterns Energy", "900", 1009, 660},
      {"Pumpkins Energy", "-2000", 1011, -660},
      {"Witch Frequency", "9000", 1013, 5000},
      {"Jack-O-Lanterns", "5000", 1008, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    WriteIni(Section(std::string(c.key) + "=" + c.stored + "\r\n"));
    RunDialog([&c](HWND dialog) {
      EXPECT_EQ(Position(dialog, c.bar), c.shown);
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(ValueIn(Ini(), c.key), std::to_string(c.shown)) << Ini();
  }
}

TEST_F(ConfigurationDialogTest, TheMoonSizeChecksItsOneButtonAndAnotherChoiceIsSaved) {
  // Each case clicks a button other than the one checked at first, so the saved number shows that
  // the click counted.
  struct Case {
    const char* stored;
    std::int16_t checked;
    std::int16_t clicked;
    const char* saved;
  };
  // 1007 None, 1004 Small, 1005 Medium, 1006 Large; sizes beyond load at the nearer end.
  const Case cases[] = {{"0", 1007, 1006, "3"}, {"1", 1004, 1007, "0"}, {"2", 1005, 1004, "1"},
                        {"3", 1006, 1005, "2"}, {"-4", 1007, 1005, "2"}, {"12", 1006, 1004, "1"}};
  const std::int16_t buttons[] = {1004, 1005, 1006, 1007};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteIni(Section(std::string("Harvest Moon=") + c.stored + "\r\n"));
    RunDialog([this, &c, &buttons](HWND dialog) {
      // The comparison covers all four buttons, so a second checked button fails the test as
      // surely as a missing one.
      for (std::int16_t button : buttons) EXPECT_EQ(Checked(dialog, button), button == c.checked) << button;
      ClickOn(dialog, c.clicked, 5);
      ClickOn(dialog, IDOK, 10);
    });
    EXPECT_EQ(ValueIn(Ini(), "Harvest Moon"), c.saved) << Ini();
  }
}

// The box is clicked three times in all, which ends in the same state as one click. A stored 2
// goes from checked to off, on and off again, and is saved as 0.
TEST_F(ConfigurationDialogTest, SetPasswordFollowsTheProtectionBox) {
  struct Case {
    const char* stored;
    bool checkedAtFirst;
    const char* savedAfterOneClick;
  };
  // A stored 2 means protected too; one click must still turn it off.
  const Case cases[] = {{"0", false, "1"}, {"1", true, "0"}, {"2", true, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteIni(Section(std::string("PWProtected=") + c.stored + "\r\n"));
    RunDialog([this, &c](HWND dialog) {
      EXPECT_EQ(Checked(dialog, 108), c.checkedAtFirst);
      EXPECT_EQ(Enabled(dialog, 109), c.checkedAtFirst);
      // The dialog keeps this button's handle in a global, which must belong to the dialog now
      // open and not to the one from the case before.
      EXPECT_EQ(setPasswordButton, GetDlgItem(dialog, 109));
      ClickOn(dialog, 108, 5);
      // The probes are nested so that each looks at the box after the click before it was handled
      // and before the next one is made.
      Probe(30, [this, dialog, &c] {
        EXPECT_EQ(Checked(dialog, 108), !c.checkedAtFirst);
        EXPECT_EQ(Enabled(dialog, 109), !c.checkedAtFirst);
        ClickOn(dialog, 108, 5);
        Probe(30, [this, dialog, &c] {
          EXPECT_EQ(Checked(dialog, 108), c.checkedAtFirst);
          EXPECT_EQ(Enabled(dialog, 109), c.checkedAtFirst);
          ClickOn(dialog, 108, 5);
          ClickOn(dialog, IDOK, 10);
        });
      });
    });
    EXPECT_EQ(ValueIn(Ini(), "PWProtected"), c.savedAfterOneClick) << Ini();
  }
}

TEST_F(ConfigurationDialogTest, TheFocusIsOnOkAfterTheChangePasswordDialogHoweverItEnded) {
  struct Case {
    const char* name;
    std::function<void(platform::HeadlessBackend&)> end;
  };
  const Case cases[] = {
      {"Escape", [](platform::HeadlessBackend& h) { h.PressKey(VK_ESCAPE, {}, 5); }},
      {"Enter while New is empty presses Cancel", [](platform::HeadlessBackend& h) { h.PressKey(VK_RETURN, {}, 5); }},
      {"a password typed twice and Enter",
       [](platform::HeadlessBackend& h) {
         // The Tab between the two words moves the focus from New to the second field. The starts
         // are spaced out so that one word is in before the next key comes.
         h.TypeText("lantern", 5);
         h.PressKey(VK_TAB, {}, 40);
         h.TypeText("lantern", 45);
         h.PressKey(VK_RETURN, {}, 90);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni(Section("PWProtected=1\r\n"));
    RunDialog([this, &c](HWND dialog) {
      ClickOn(dialog, 109, 5);
      Probe(30, [this, dialog, &c] {
        EXPECT_EQ(ActiveWindowNow().caption, "Change Password");
        c.end(Headless());
        // Set well after the last scripted key at 90, so the change-password dialog has closed by
        // now in each of the three cases.
        Probe(200, [this, dialog] {
          EXPECT_EQ(GetActiveWindow(), dialog);
          EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
          EXPECT_EQ(okButton, GetDlgItem(dialog, IDOK));
          Headless().PressKey(VK_ESCAPE, {}, 5);
        });
      });
    });
  }
}

TEST_F(ConfigurationDialogTest, CommandHundredTenShowsTheHelpPlaceholderAndTheDialogStays) {
  RunDialog([this](HWND dialog) {
    // Posted, not sent: the placeholder is a modal box, and a send would not return until it was
    // closed, so the probe that looks at it would be set too late.
    PostMessage(dialog, WM_COMMAND, 110, 0);
    Probe(20, [this, dialog] {
      const ShownWindow box = ActiveWindowNow();
      EXPECT_NE(box.window, dialog);
      EXPECT_EQ(box.caption, "Gourdlight");
      EXPECT_TRUE(box.Has(kPlaceholderText));
      EXPECT_TRUE(box.Has("OK"));
      EXPECT_FALSE(box.Has("Cancel"));
      Headless().PressKey(VK_RETURN, {}, 5);
      Probe(30, [this, dialog] {
        EXPECT_EQ(GetActiveWindow(), dialog);
        Headless().PressKey(VK_ESCAPE, {}, 5);
      });
    });
  });
}

// The real path: the entry procedure installs the hook and runs the
// configure mode; F1 in the refresh box reaches the dialog as HelpMessage.
TEST_F(ConfigurationDialogTest, F1ThroughTheInstalledHookShowsThePlaceholder) {
  // Filled in by the inner probe and checked after WinMain has returned, when the box itself is
  // long gone.
  ShownWindow box;
  bool boxSeen = false;
  // WinMain runs the whole configure mode before it returns, so the script has to be in place
  // first.
  Probe(10, [this, &box, &boxSeen] {
    const HWND dialog = GetActiveWindow();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
    Headless().PressKey(VK_F1, {}, 5);
    Probe(30, [this, dialog, &box, &boxSeen] {
      box = ActiveWindowNow();
      boxSeen = box.window != dialog;
      // Enter closes the placeholder and the later Escape closes the dialog, which lets WinMain
      // return.
      Headless().PressKey(VK_RETURN, {}, 5);
      Headless().PressKey(VK_ESCAPE, {}, 30);
    });
  });
  EXPECT_EQ(WinMain(platform::kProgramInstance, 0, "/c", 1), 1);
  ASSERT_TRUE(boxSeen);
  EXPECT_EQ(box.caption, "Gourdlight");
  EXPECT_TRUE(box.Has(kPlaceholderText));
  EXPECT_FALSE(Headless().ScriptExhausted());
}

// Inside the scroll bar's own drag loop the hook answers 0 and posts
// nothing: F1 pressed while the thumb is held shows no placeholder.
TEST_F(ConfigurationDialogTest, F1WhileAThumbIsDraggedPostsNothing) {
  WriteIni(Section("Jack-O-Lanterns=20\r\n"));
  bool placeholderSeen = false;
  // No count bar can stand at -1, so if the probe never runs the last check fails.
  std::int16_t positionAfterDrag = -1;
  Probe(10, [this, &placeholderSeen, &positionAfterDrag] {
    const HWND dialog = GetActiveWindow();
    RECT bar{};
    GetWindowRect(GetDlgItem(dialog, 1008), &bar);
    const int height = bar.bottom - bar.top;
    const int y = (bar.top + bar.bottom) / 2;
    // The thumb stands just right of the left arrow at position 20 of 1000.
    const int thumbX = bar.left + height + height / 2 + 1;
    // The order matters: F1 goes down and up at 10 and 15, between the button press at 5 and its
    // release at 25, so the key arrives inside the bar's drag loop.
    Headless().ButtonDown(thumbX, y, 0, 5);
    Headless().KeyDown(VK_F1, {}, 10);
    Headless().KeyUp(VK_F1, {}, 15);
    Headless().MoveMouse(thumbX + 60, y, 20);
    Headless().ButtonUp(thumbX + 60, y, 0, 25);
    Probe(80, [this, dialog, &placeholderSeen, &positionAfterDrag] {
      placeholderSeen = GetActiveWindow() != dialog;
      positionAfterDrag = Position(dialog, 1008);
      // A box that did come up is closed first, so that the Escape reaches the dialog and the run
      // ends even when the test is about to fail.
      if (placeholderSeen) Headless().PressKey(VK_RETURN, {}, 5);
      Headless().PressKey(VK_ESCAPE, {}, 30);
    });
  });
  EXPECT_EQ(WinMain(platform::kProgramInstance, 0, "/c", 1), 1);
  EXPECT_FALSE(placeholderSeen);
  EXPECT_GT(positionAfterDrag, 20);  // the drag really ran
}

TEST_F(ConfigurationDialogTest, OkWritesTheNineKeysInOrderAndLeavesEveryOtherLine) {
  // The file has other programs' sections but none for the saver, so OK has to add one at the end,
  // after an empty line.
  WriteIni(std::string(kForeignLines) + "[ScreenSaver.Marquee]\r\nSpeed=7\r\n");
  RunDialog([](HWND dialog) {
    SetDlgItemText(dialog, 101, "120");
    SetScrollPos(GetDlgItem(dialog, 1012), SB_CTL, 7, TRUE);
    SendDlgItemMessage(dialog, 1005, BM_SETCHECK, 1, 0);
    // BM_SETCHECK changes just the button it is sent to, unlike a click, so None is cleared by
    // hand to leave Medium as the one choice.
    SendDlgItemMessage(dialog, 1007, BM_SETCHECK, 0, 0);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  // The whole file is compared, so a lost line, a changed order or a different line end shows up.
  // Refresh, moon and witches come from the dialog; the other six are what it shows when the file
  // gives no value.
  EXPECT_EQ(Ini(), std::string(kForeignLines) +
                       "[ScreenSaver.Marquee]\r\nSpeed=7\r\n"
                       "\r\n"
                       "[ScreenSaver.Gourdlight]\r\n"
                       "Refresh Speed=120\r\n"
                       "Jack-O-Lanterns=20\r\n"
                       "Lanterns Energy=0\r\n"
                       "Pumpkins=20\r\n"
                       "Pumpkins Energy=0\r\n"
                       "Harvest Moon=2\r\n"
                       "Witches=7\r\n"
                       "Witch Frequency=1000\r\n"
                       "PWProtected=0\r\n");
}

TEST_F(ConfigurationDialogTest, OkReplacesTheValuesInPlaceWhereTheSectionExists) {
  // A section follows the saver's own, so that a key written past the end of its section would be
  // noticed.
  const std::string before = std::string(kForeignLines) + kTunedSection +
                             "[After]\r\n"
                             "Kept=yes\r\n";
  WriteIni(before);
  RunDialog([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDOK, 0); });
  // Nothing changed in the dialog: every line reads as it did.
  EXPECT_EQ(Ini(), before);
}

// Settings given on the command line are for the saver's run: the dialog
// shows what the file holds, and OK writes that back, not the overrides.
TEST_F(ConfigurationDialogTest, ShowsAndWritesTheFilesValuesWhateverThisRunOverrides) {
  const std::string before = kTunedSection;
  WriteIni(before);
  for (const char* key : {kRefreshSpeedKey, kLanternCountKey, kLanternEnergyKey, kPumpkinCountKey, kPumpkinEnergyKey,
                          kMoonSizeKey, kWitchCountKey, kWitchFrequencyKey}) {
    // The eight overrides share one value that differs from what the file should give for the
    // refresh text and the moon, the two the dialog is asked about.
    OverrideSetting(key, "3");
  }
  UINT shownRefresh = 0;
  bool smallMoonChecked = false;
  RunDialog([&](HWND dialog) {
    shownRefresh = GetDlgItemInt(dialog, 101, nullptr, TRUE);
    // The file's moon checks Small; the override of 3 would have checked Large, button 1006.
    smallMoonChecked = Checked(dialog, 1004);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  ClearSettingOverrides();
  EXPECT_EQ(shownRefresh, 30u);
  EXPECT_TRUE(smallMoonChecked);
  EXPECT_EQ(Ini(), before);
}

TEST_F(ConfigurationDialogTest, CancelWritesNothingAndAPasswordSetMeanwhileStays) {
  const std::string before = std::string(kForeignLines) + "[ScreenSaver.Gourdlight]\r\nPWProtected=0\r\n";
  WriteIni(before);
  const std::int16_t result = RunDialog([this](HWND dialog) {
    ClickOn(dialog, 108, 5);   // protection on: Set Password opens up
    ClickOn(dialog, 109, 20);  // the change-password dialog, first password
    Probe(60, [this, dialog] {
      // The two entries differ in their capital. They are still accepted as the same password, and
      // what gets stored is the encoded form of GOURD.
      Headless().TypeText("Gourd", 5);
      Headless().PressKey(VK_TAB, {}, 30);
      Headless().TypeText("gourd", 35);
      Headless().PressKey(VK_RETURN, {}, 70);
      Probe(150, [this, dialog] {
        ClickOn(dialog, IDCANCEL, 5);
      });
    });
  });
  EXPECT_EQ(result, 0);
  char expected[kPasswordBufferSize] = "GOURD";
  // The password is encoded in place, so the buffer has the full password size and not just room
  // for the five letters.
  EncodePassword(expected);
  std::string after = before;
  // The 11 characters are `Password=` and its \r\n, the empty entry in the foreign lines.
  // PWProtected stays 0, since Cancel dropped the checked box but not the password already
  // written.
  after.replace(after.find("Password=\r\n"), 11, std::string("Password=") + expected + "\r\n");
  EXPECT_EQ(Ini(), after);
}

// Settings that could not be written are reported in a box the dialog
// owns, with the reason; the file is as it was.
TEST_F(ConfigurationDialogTest, OkThatCannotWriteTellsWhy) {
  const std::string before = Section("Witches=3\r\n");
  WriteIni(before);
  platform::profile::SetWriteFaultForTesting(platform::profile::WriteFault::kShortWrite);
  ShownWindow box;
  HWND boxOwner = 0;
  HWND configuration = 0;
  const std::int16_t result = RunDialog([&](HWND dialog) {
    configuration = dialog;
    // Set before the click is scripted but due after it, at 40 against 5, so it runs while the
    // report is on the screen.
    Probe(40, [&] {
      box = ActiveWindowNow();
      boxOwner = GetWindow(box.window, GW_OWNER);
      Headless().PressKey(VK_RETURN, {}, 5);
    });
    ClickOn(dialog, IDOK, 5);
  });
  // Switched off before the checks so that the fault does not reach into later tests.
  platform::profile::SetWriteFaultForTesting(platform::profile::WriteFault::kNone);
  // The dialog still ends as it does after a good OK; closing the report needs no second try or
  // Cancel.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(box.caption, "Gourdlight");
  EXPECT_TRUE(box.Has("Your settings could not be saved.\n\nThe disk is full."));
  EXPECT_EQ(boxOwner, configuration);
  EXPECT_EQ(Ini(), before);
}

// A first password whose write failed must not leave protection on over
// no password: the box is cleared and OK writes protection off.  With a
// password already stored, protection stays on over that one; what counts
// is the file after the failure, so a password another program removed
// meanwhile leaves none to protect with.
TEST_F(ConfigurationDialogTest, AFailedPasswordWriteNeverLeavesProtectionOnOverNoPassword) {
  struct Case {
    const char* name;
    const char* storedPassword;  // null: none stored
    bool removedMeanwhile;       // another program empties the key before OK
    bool protectedAfter;
  };
  const Case cases[] = {{"first password", nullptr, false, false},
                        {"changing it", "secret", false, true},
                        {"changing one removed meanwhile", "secret", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string ini = Section("PWProtected=0\r\n");
    if (c.storedPassword != nullptr) {
      // lstrcpyn stops one short of the buffer size and ends the text with a null, which keeps the
      // copy within the buffer that EncodePassword then works on.
      char encoded[kPasswordBufferSize] = {};
      lstrcpyn(encoded, c.storedPassword, kPasswordBufferSize);
      EncodePassword(encoded);
      ini += "[ScreenSaver]\r\nPassword=" + std::string(encoded) + "\r\n";
    }
    WriteIni(ini);
    // Both start as true, so a probe that never ran fails the two cases that expect protection to
    // be off.
    bool checkedAfter = true;
    bool setPasswordOpenAfter = true;
    RunDialog([&](HWND dialog) {
      ClickOn(dialog, 108, 5);  // protection on: Set Password opens up
      ClickOn(dialog, 109, 20);
      // The handle is captured by value because it is a parameter of a callback that has returned
      // by the time this runs. The rest are locals of the loop, which live until RunDialog is
      // done.
      Probe(60, [&, dialog] {
        const HWND change = GetActiveWindow();
        if (c.storedPassword != nullptr) {
          SetDlgItemText(change, 104, c.storedPassword);
          // Runs the procedure's handling of field 104 on the text just set, before the new
          // password is filled in.
          SendMessage(change, WM_COMMAND, 104, 0);
        }
        SetDlgItemText(change, 105, "lantern");
        SetDlgItemText(change, 106, "lantern");
        // The stored password disappears after it was typed as the old one but before the new one
        // is saved, so the failed write leaves the file with none.
        if (c.removedMeanwhile) WriteIni(Section("PWProtected=0\r\n") + "[ScreenSaver]\r\nPassword=\r\n");
        // Switched on only now, so that the case's own changes to the file are made before writes
        // start to fail.
        platform::profile::SetWriteFaultForTesting(platform::profile::WriteFault::kShortWrite);
        Probe(40, [this] { Headless().PressKey(VK_RETURN, {}, 5); });  // the box that tells why
        // Posted so that this probe can finish first; the box reporting the failure then comes up
        // from the dialog's loop and not from inside the probe.
        PostMessage(change, WM_COMMAND, IDOK, 0);
        Probe(200, [&, dialog] {
          // The fault must be gone before OK is clicked, or the PWProtected value the case checks
          // could not be written either.
          platform::profile::SetWriteFaultForTesting(platform::profile::WriteFault::kNone);
          checkedAfter = Checked(dialog, 108);
          setPasswordOpenAfter = Enabled(dialog, 109);
          ClickOn(dialog, IDOK, 5);
        });
      });
    });
    // Repeated in case the inner probe never ran, so that the next case can write its file.
    platform::profile::SetWriteFaultForTesting(platform::profile::WriteFault::kNone);
    EXPECT_EQ(checkedAfter, c.protectedAfter);
    EXPECT_EQ(setPasswordOpenAfter, c.protectedAfter);
    EXPECT_EQ(ValueIn(Ini(), "PWProtected"), c.protectedAfter ? "1" : "0");
  }
}

TEST_F(ConfigurationDialogTest, TheSetPasswordStepDoesNothingWhenItsProcedureCannotBeMadeCallable) {
  WriteIni(Section("PWProtected=1\r\n"));
  RunDialog([this](HWND dialog) {
    // The fault is for the next call alone, so it is set once the configuration dialog is already
    // open and nothing in opening that one can use it up.
    platform::user::FailNextMakeProcInstanceForTesting();
    // Sent, not clicked, so the step is over by the time the next line asks for the active window.
    SendMessage(dialog, WM_COMMAND, 109, 0);
    EXPECT_EQ(GetActiveWindow(), dialog);  // no change-password dialog came up
    Headless().PressKey(VK_ESCAPE, {}, 5);
  });
}

}  // namespace
}  // namespace gourdlight::testing
