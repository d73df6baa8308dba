// What the saver-mode tests share: a clean headless platform with the
// program's strings loaded and the saver's process-wide flags cleared, a way
// to write the saver's settings and turn protection on with a stored
// password, the real saver window, and a way to find the password prompt or
// its notice while their modal loops run.  The calendar clock is fixed, so
// every saver places its figures the same way: with the real clock, some
// seconds leave every figure off the screen for the first second of ticks.
#pragma once

#include <cstring>
#include <string>

#include "password/password_encoding.h"
#include "password/unlock_prompt.h"
#include "platform/kernel/calendar_clock.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/user.h"
#include "shell/default_saver_proc.h"
#include "shell/program_state.h"
#include "shell/run_modes.h"
#include "shell/saver_strings.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"
#include "tests/support/window_texts.h"

namespace gourdlight::testing {

class SaverTest : public HeadlessTest {
 protected:
  // A second at which figures are in view within the first ticks.
  static constexpr std::time_t kSceneClock = 1766400001;

  void SetUp() override {
    HeadlessTest::SetUp();
    platform::SetCalendarClockForTesting(kSceneClock);
    instanceHandle = platform::kProgramInstance;
    LoadSectionName();
    LoadSaverStrings();
    closing = 0;
    moveAnchorSet = 0;
    moveAnchor = POINT{0, 0};
    noticeShowing = 0;
    noticeClosing = 0;
    RememberProtectionAtStart(0);
  }

  void TearDown() override {
    ForgetProbes();
    platform::SetCalendarClockForTesting(std::nullopt);
    HeadlessTest::TearDown();
  }

  // control.ini with `settings` as the saver's section; with `password`,
  // protection on and that password stored in its encoded form.
  void WriteSaverSettings(const std::string& settings, const char* password = nullptr) {
    std::string text = "[ScreenSaver.Gourdlight]\n" + settings;
    if (password != nullptr) {
      char encoded[kPasswordBufferSize] = {};
      std::strncpy(encoded, password, kPasswordBufferSize - 1);
      EncodePassword(encoded);
      text += "PWProtected=1\n\n[ScreenSaver]\nPassword=" + std::string(encoded) + "\n";
    }
    Profile().WriteFile("control.ini", text);
  }

  // Protection on; `password` stored in its encoded form, or nothing stored
  // when it is null.
  void Protect(const char* password) { WriteSaverSettings(password != nullptr ? "" : "PWProtected=1\n", password); }

  // Creates the real saver window, as saver mode does, and lets its first
  // paint happen.
  HWND StartSaver() {
    EXPECT_EQ(CreateSaverWindow(platform::kProgramInstance, 0, SW_SHOWNORMAL, "/s"), 1);
    RunUntilIdle();
    return SaverWindow;
  }

  bool SaverAlive() { return SaverWindow != 0 && IsWindow(SaverWindow); }

  // The prompt or the notice: the active window, when it is one of them.
  static HWND ActiveLockDialog() {
    const HWND active = GetActiveWindow();
    if (active == 0 || active == SaverWindow) return 0;
    return WindowText(active) == "Gourdlight" ? active : 0;
  }

  // Whether `dialog` is the prompt (it has the password field) rather than
  // the notice.
  static bool IsPrompt(HWND dialog) { return dialog != 0 && GetDlgItem(dialog, 107) != 0; }
};

}  // namespace gourdlight::testing

using SaverTest = gourdlight::testing::SaverTest;
using gourdlight::testing::Probe;
using gourdlight::testing::WindowText;
