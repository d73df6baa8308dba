// The program's exit code, seen from outside: the run mode's own code, or
// the code of whatever ended the run first (a wrong option, the headless
// backend running out of input).  Runs the built program on the headless
// backend, so no display is needed.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <string>
#include <vector>

#include "tests/support/temp_profile.h"

extern char** environ;

namespace gourdlight::app {
namespace {

// Runs the program with `arguments`, its output thrown away; the exit code,
// or -1 when it could not run or a signal ended it.
int RunProgram(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{GOURDLIGHT_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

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
