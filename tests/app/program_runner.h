// Runs the built program as a separate process, the way a user or a script
// starts it, and reports how it ended.
#pragma once

#include <string>
#include <vector>

namespace gourdlight::testing {

// Runs the program with `arguments` (its environment is this process's),
// standard output thrown away and standard error written to `errorOutput`.
// Returns the exit code, or -1 when it could not run or a signal ended it.
int RunProgram(const std::vector<std::string>& arguments, const std::string& errorOutput = "/dev/null");

}  // namespace gourdlight::testing
