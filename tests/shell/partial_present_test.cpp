// Presents of only what changed: tick after tick, the frame a native window
// shows, built from the changed boxes alone, is the whole frame the
// platform composed, with figures, the moon, the password prompt over the
// animation and the configuration dialogs; and far less than the whole
// frame is sent once the scene runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/user.h"
#include "shell/win_main.h"
#include "tests/shell/default_saver_fixture.h"

namespace {

class PartialPresentTest;

struct Scenario {
  const char* name;
  const char* settings;  // the saver's section of control.ini
  const char* password;  // protection on with this password, or null
  void (*run)(PartialPresentTest&);
  bool mostlyUnchanged;    // the frames sent should be a small part of the screen
  const char* dialogSeen;  // the caption of a dialog the run must have shown, or null
};

class PartialPresentTest : public SaverTest, public testing::WithParamInterface<Scenario> {
 public:
  void Pump(std::uint64_t ms) { PumpMessagesFor(ms); }
  void Start() { StartSaver(); }
  platform::HeadlessBackend& Screen() { return Headless(); }

  // From a probe: notes the active window's caption and takes a picture.
  void LookAt(const std::string& picture) {
    char caption[64] = "";
    GetWindowText(GetActiveWindow(), caption, sizeof caption);
    captions.push_back(caption);
    SaveScreenshot("partial-present-" + picture + ".png");
  }

  std::vector<std::string> captions;
};

void RunTheSaver(PartialPresentTest& t) {
  t.Start();
  t.Pump(3000);
}

// The prompt opens over the animation, takes some typing and a rubout,
// and closes again; the animation goes on behind it and after it.
void TypeIntoThePrompt(PartialPresentTest& t) {
  t.Start();
  t.Pump(500);
  platform::HeadlessBackend& screen = t.Screen();
  screen.PressKey('A');
  screen.TypeText("abc", 300);
  screen.PressKey(VK_BACK, {}, 500);
  screen.TypeText("d", 700);
  Probe(1000, [&t] { t.LookAt("prompt-open"); });
  screen.PressKey(VK_ESCAPE, {}, 1200);
  t.Pump(2500);
}

// The configuration dialog: protection checked, the change-password
// dialog opened over it and typed into, then scroll bars and boxes moved
// by the keyboard, and Cancel.
void WorkTheDialogs(PartialPresentTest& t) {
  platform::HeadlessBackend& screen = t.Screen();
  const platform::KeyModifiers alt{true, false, false};
  screen.PressKey('P', alt, 200);
  screen.PressKey('S', alt, 400);
  screen.TypeText("pumpkin", 700);
  screen.PressKey(VK_TAB, {}, 900);
  screen.TypeText("pumpkin", 1000);
  Probe(1200, [&t] { t.LookAt("change-password-open"); });
  screen.PressKey(VK_ESCAPE, {}, 1300);
  for (int i = 0; i < 6; ++i) screen.PressKey(VK_TAB, {}, 1500 + 100 * i);
  for (int i = 0; i < 8; ++i) screen.PressKey(VK_RIGHT, {}, 2200 + 50 * i);
  screen.PressKey(VK_SPACE, {}, 2700);
  Probe(2900, [&t] { t.LookAt("configuration-open"); });
  screen.PressKey(VK_ESCAPE, {}, 3000);
  WinMain(platform::kProgramInstance, 0, "/c", SW_SHOWNORMAL);
}

TEST_P(PartialPresentTest, TheScreenIsTheWholeFrameAfterEveryPresent) {
  const Scenario& scenario = GetParam();
  WriteSaverSettings(scenario.settings, scenario.password);
  Headless().CheckPartialPresents(true);
  scenario.run(*this);
  EXPECT_FALSE(Headless().ScriptExhausted());
  EXPECT_GT(Headless().PartialPresents(), 10);
  EXPECT_EQ(Headless().PresentMismatches(), 0) << "of " << Headless().PartialPresents() << " partial presents";
  if (scenario.mostlyUnchanged) {
    const std::uint64_t screen = static_cast<std::uint64_t>(Headless().ScreenWidth()) * Headless().ScreenHeight();
    EXPECT_LT(Headless().PartialPixels(), screen * Headless().PartialPresents() / 4)
        << "the partial presents sent most of the screen each time";
  }
  if (scenario.dialogSeen != nullptr) {
    EXPECT_NE(std::find(captions.begin(), captions.end(), scenario.dialogSeen), captions.end());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, PartialPresentTest,
    testing::Values(
        Scenario{"figures_and_moon", "Harvest Moon=3\n", nullptr, RunTheSaver, true, nullptr},
        Scenario{"largest_scene", "Jack-O-Lanterns=1000\nPumpkins=1000\nWitches=100\nHarvest Moon=2\n", nullptr,
                 RunTheSaver, false, nullptr},
        Scenario{"prompt", "Harvest Moon=1\nWitches=5\n", "secret", TypeIntoThePrompt, true, "Gourdlight"},
        Scenario{"dialogs", "", nullptr, WorkTheDialogs, false, "Change Password"}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
