// PasswordDialogTest: the headless fixture with what the change-password
// dialog needs from the program around it, as the configure mode sets it
// up: the module handle, the section name, the saver's strings and the
// registered help message; help is not started, and probes left over from
// one test never run in the next.
#pragma once

#include "password/change_password_dialog.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/user.h"
#include "shell/program_state.h"
#include "shell/saver_strings.h"
#include "shell/win_main.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"

namespace gourdlight::testing {

class PasswordDialogTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    instanceHandle = platform::kProgramInstance;
    LoadSectionName();
    LoadSaverStrings();
    HelpMessage = RegisterWindowMessage(SectionName);
    helpStarted = 0;
  }

  void TearDown() override {
    ForgetProbes();
    HelpMessage = 0;
    helpStarted = 0;
    HeadlessTest::TearDown();
  }
};

}  // namespace gourdlight::testing
