// Runs the built program as a separate process, the way a user or a script
// starts it, and reports how it ended.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace gourdlight::testing {

// Runs the program with `arguments` (its environment is this process's),
// standard output thrown away and standard error written to `errorOutput`.
// Returns the exit code, or -1 when it could not run or a signal ended it.
int RunProgram(const std::vector<std::string>& arguments, const std::string& errorOutput = "/dev/null");

// The same, without waiting: the process id, or -1 when it could not start.
pid_t StartProgram(const std::vector<std::string>& arguments, const std::string& errorOutput = "/dev/null");
// Waits for a started program: its exit code, or -1 when a signal ended it
// (the signal's number then in `signal`, when given).
int WaitForProgram(pid_t pid, int* signal = nullptr);

}  // namespace gourdlight::testing
