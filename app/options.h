// The program's own command-line options, taken off before the rest of the
// arguments become the saver's command-line text.  Only the option words
// below are ours, each also with a single dash where the list says so; a
// word of two dashes and at least two more characters that is none of them
// is an error.  Every other argument ("--s", "-x", "/p 1234" included)
// belongs to the saver, which then decides the run mode from the whole text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gourdlight::app {

// Where the saver draws when a saver daemon (or the user) asks for a place
// other than its own full-screen window.
struct HackTarget {
  enum class Kind {
    None,       // the ordinary run modes of the switch text
    Root,       // --root: $XSCREENSAVER_WINDOW when set, else the root window
    WindowId,   // --window-id ID: an existing window
    OwnWindow,  // --window: a new resizable desktop window
    // --output-night N:WxH: a frame of W x H shared with the Wayland saver
    // that started this helper (descriptors 3 and 4), its night number N
    OutputNight,
  };
  Kind kind = Kind::None;
  std::uint32_t windowId = 0;  // for WindowId; the night's number for OutputNight
  int width = 0;               // for OutputNight
  int height = 0;
};

// One setting given for this run: the control.ini key and the text typed.
struct SettingOverride {
  std::string key;
  std::string text;
  bool operator==(const SettingOverride&) const = default;
};

struct ProgramOptions {
  bool showHelp = false;     // --help: print the usage and stop
  bool describe = false;     // --describe: print the module description and stop
  bool showVersion = false;  // --version: print the name and version and stop
  bool showFps = false;      // --fps: frames per second in a corner
  HackTarget target;
  std::vector<SettingOverride> settingOverrides;  // in command-line order
  // The backend's option words with their values (--headless, --scale N),
  // in command-line order, for ParseBackendOptions.
  std::vector<std::string> backendOptions;
  // The recording's option words with their values (--record FILE, --size
  // WxH, ...), in command-line order, for ParseRecordingOptions.
  std::vector<std::string> recordingOptions;
  // The option words (with their values) that the saver passes on to the
  // helpers drawing its other monitors: the settings, --scale and --fps.
  std::vector<std::string> passOn;
  // --helper-of PID: this process draws one monitor of the saver PID (see
  // app/monitor_helpers.h), given with --window-id or --output-night; 0
  // when not.
  int helperOf = 0;
  // The saver's command line: the remaining arguments joined with single blanks.
  std::string commandLine;
  // Set when an option is wrong (unknown, a missing or bad value); the
  // process then prints it and ends with exit code 2.
  std::string error;
};

ProgramOptions ParseOptions(int argc, const char* const* argv);

// A window id in decimal or, after 0x, in hex; never 0, at most 32 bits.
bool ParseWindowId(std::string_view text, std::uint32_t& id);
// Reads "N:WxH" (a night's number from 1 and a frame size, each side 1 to
// 16384); false when it is not that.
bool ParseOutputNight(std::string_view text, HackTarget& target);

// The usage text printed by --help.
std::string UsageText();

// "gourdlight 1.0": the program's name and the project's version.
std::string VersionText();

// The module description from the embedded module definition
// ("SCRNSAVE :Gourdlight"), or "" when it cannot be found.
std::string ModuleDescription();

}  // namespace gourdlight::app
