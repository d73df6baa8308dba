// The configure modes: who owns the configuration dialog, what the mode
// returns, and what happens when the dialog procedure cannot be made
// callable.
#include <gtest/gtest.h>

#include "platform/kernel/module_resources.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"
#include "shell/configure_mode.h"
#include "shell/program_state.h"
#include "shell/saver_strings.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"
#include "tests/support/window_texts.h"

namespace gourdlight::testing {
namespace {

// RunConfigureDialog does not return until its dialog ends, so each test queues a Probe beforehand
// to look at the dialog, and to close it, from inside the modal loop. SetUp leaves a plain window
// active, which gives the dialog a possible owner.
class ConfigureModeTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    instanceHandle = platform::kProgramInstance;
    LoadSectionName();
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.hInstance = instanceHandle;
    windowClass.lpszClassName = "ActiveBeforehand";
    ASSERT_NE(RegisterClass(&windowClass), 0);
    active_ = CreateWindow("ActiveBeforehand", "Control Panel", WS_POPUP | WS_VISIBLE | WS_CAPTION, 50, 50, 300, 200,
                           0, 0, instanceHandle, nullptr);
    ASSERT_NE(active_, 0);
    SetActiveWindow(active_);
    RunUntilIdle();
    ASSERT_EQ(GetActiveWindow(), active_);
  }

  // A probe that never ran may still hold references to a finished test's locals, as probeRan
  // below, so probes are dropped before the platform is taken down.
  void TearDown() override {
    ForgetProbes();
    HeadlessTest::TearDown();
  }

  HWND active_ = 0;
};

TEST_F(ConfigureModeTest, TheOwnedModeIsOwnedByTheActiveWindowAndTheOtherByNone) {
  struct Case {
    std::int16_t ownedFlag;
    bool ownedByActive;
  };
  for (const Case c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.ownedFlag);
    // Repeated for each case, so that the second dialog has no owner because of its flag and not
    // because no window was active.
    SetActiveWindow(active_);
    SaverWindow = 0x1234;  // whatever it held, no saver window exists while configuring
    // Neither expected answer, so the owner check fails if the probe never runs.
    HWND owner = 0xFFFF;
    std::string caption;
    bool saverWindowCleared = false;
    Probe(10, [this, &owner, &caption, &saverWindowCleared] {
      const HWND dialog = GetActiveWindow();
      caption = WindowText(dialog);
      owner = GetWindow(dialog, GW_OWNER);
      saverWindowCleared = SaverWindow == 0;
      // Escape ends the modal loop. The mode still returns 1, so its result does not tell a
      // cancelled dialog from an accepted one.
      Headless().PressKey(VK_ESCAPE, {}, 5);
    });
    EXPECT_EQ(RunConfigureDialog(instanceHandle, c.ownedFlag), 1);
    EXPECT_EQ(caption, "Gourdlight");
    EXPECT_EQ(owner, c.ownedByActive ? active_ : static_cast<HWND>(0));
    EXPECT_TRUE(saverWindowCleared);
    EXPECT_FALSE(Headless().ScriptExhausted());
  }
}

TEST_F(ConfigureModeTest, NoDialogAndZeroWhenTheProcedureCannotBeMadeCallable) {
  bool probeRan = false;
  // Set before the call because it affects the next procedure instance made, which is the
  // dialog's.
  platform::user::FailNextMakeProcInstanceForTesting();
  Probe(10, [&probeRan] { probeRan = true; });
  EXPECT_EQ(RunConfigureDialog(instanceHandle, 1), 0);
  EXPECT_FALSE(probeRan);  // no modal loop ran at all
  EXPECT_EQ(GetActiveWindow(), active_);
}

TEST_F(ConfigureModeTest, ThePreparationAlwaysSucceeds) { EXPECT_EQ(PrepareConfigureDialog(instanceHandle), 1); }

}  // namespace
}  // namespace gourdlight::testing
