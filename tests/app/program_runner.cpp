// posix_spawn with the two output streams redirected; no shell in between,
// so every argument, an empty one too, arrives as it was given.
#include "tests/app/program_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace gourdlight::testing {

pid_t StartProgram(const std::vector<std::string>& arguments, const std::string& errorOutput) {
  std::vector<std::string> words{GOURDLIGHT_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of words, so words must not change between here and the
  // spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Emptied at each start, so a path used again holds only the latest run's errors.
  posix_spawn_file_actions_addopen(&actions, 2, errorOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

int WaitForProgram(pid_t pid, int* signal) {
  int status = 0;
  // A failed start comes in as -1 and must be stopped before waitpid, which takes -1 to mean any
  // child.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  // Written only when a signal ended the program, so a caller sets its variable beforehand to tell
  // the two ends apart.
  if (WIFSIGNALED(status) && signal != nullptr) *signal = WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProgram(const std::vector<std::string>& arguments, const std::string& errorOutput) {
  return WaitForProgram(StartProgram(arguments, errorOutput));
}

}  // namespace gourdlight::testing
