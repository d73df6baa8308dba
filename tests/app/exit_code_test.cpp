// The program's exit code, seen from outside: the run mode's own code, or
// the code of whatever ended the run first (a wrong option, the headless
// backend running out of input).  Runs the built program on the headless
// backend, so no display is needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/program_runner.h"
#include "tests/support/temp_profile.h"

namespace gourdlight::app {
namespace {

using testing::RunProgram;

TEST(ExitCode, IsTheModesOwnOrThatOfWhatEndedTheRun) {
  const testing::TempProfile profile;
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
  };
  const Case cases[] = {
      {{"--help"}, 0},
      {{"--describe"}, 0},
      {{"--scale", "0", "/s"}, 2},
      {{"/s", "--scale"}, 2},
      {{"--backend", "x11", "/s"}, 2},
      {{"/s", "--backend"}, 2},
      // The native Wayland backend shows only the saver, never a dialog.
      {{"--backend", "wayland", "/c"}, 2},
      // With no input to read, the headless backend ends the dialog itself:
      // that is not a dialog that ran to its end.
      {{"--headless", "/c"}, 3},
      {{"--headless", "", "/s"}, 3},
      {{"--version"}, 0},
      {{"-version"}, 0},
      {{"--no-such-option", "/s"}, 2},
      {{"/s", "--pumpkin", "5"}, 2},
      {{"--pumpkins", "many", "/s"}, 2},
      {{"/s", "-witches"}, 2},
      {{"--window-id", "0x", "/s"}, 2},
      {{"--headless", "--window"}, 2},
      // Options for this run only, then the saver, which ends by itself.
      {{"--headless", "--pumpkins", "5", "-harvest-moon", "3", "/s"}, 3},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& word : c.arguments) shown += "[" + word + "]";
    EXPECT_EQ(RunProgram(c.arguments), c.exitCode) << shown;
  }
  // No option, nor the saver that ran with some, wrote a profile.
  EXPECT_FALSE(profile.FileExists("control.ini"));
}

}  // namespace
}  // namespace gourdlight::app
