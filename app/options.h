// The program's own command-line options, taken off before the rest of the
// arguments become the saver's command-line text.  Only the exact option
// words below are ours; every other argument, "--s" included, belongs to the
// saver, which then decides the run mode from the whole text.
#pragma once

#include <string>
#include <vector>

namespace gourdlight::app {

struct ProgramOptions {
  bool showHelp = false;   // --help: print the usage and stop
  bool describe = false;   // --describe: print the module description and stop
  // The backend's option words with their values (--headless, --scale N),
  // in command-line order, for ParseBackendOptions.
  std::vector<std::string> backendOptions;
  // The saver's command line: the remaining arguments joined with single blanks.
  std::string commandLine;
  // Set when an option is malformed (a missing value); the process then
  // prints it and ends with a non-zero code.
  std::string error;
};

ProgramOptions ParseOptions(int argc, const char* const* argv);

// The usage text printed by --help.
std::string UsageText();

// The module description from the embedded module definition
// ("SCRNSAVE :Gourdlight"), or "" when it cannot be found.
std::string ModuleDescription();

}  // namespace gourdlight::app
