// Splits the process arguments into the program's own options and the
// saver's command-line text, and answers --help, --version and --describe.
// The saver's text is the remaining arguments joined with single blanks, so
// "gourdlight /s x" hands "/s x" on and runs the configuration dialog, as the
// old launcher's rule of comparing the whole text demands.
#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/backend_option_words.h"
#include "app/number_text.h"
#include "app/recording_options.h"
#include "platform/kernel/module_resources.h"
#include "settings/settings_store.h"

#ifndef GOURDLIGHT_VERSION
#error "GOURDLIGHT_VERSION must be the project's version"
#endif

namespace gourdlight::app {
namespace {

// The integer id under which ModuleDescription looks up the embedded definition; it goes through
// MAKEINTRESOURCE because the resource is found by number, not by name.
constexpr WORD kModuleDefinition = 1;

// The settings that can be given for one run, by option name.
struct SettingOption {
  std::string_view name;
  const char* key;
};
// Names stand here without dashes because OptionName strips them first, so one entry serves both
// "--pumpkins" and "-pumpkins". No name may be empty: an empty name is what OptionName returns for
// a word that is no option.
constexpr SettingOption kSettingOptions[] = {
    {"refresh-speed", kRefreshSpeedKey}, {"jack-o-lanterns", kLanternCountKey},
    {"lanterns-energy", kLanternEnergyKey}, {"pumpkins", kPumpkinCountKey},
    {"pumpkins-energy", kPumpkinEnergyKey}, {"harvest-moon", kMoonSizeKey},
    {"witches", kWitchCountKey},          {"witch-frequency", kWitchFrequencyKey},
};

// The option name in `word` when it is written as an option: two dashes and
// at least two more characters, or (`oneDash`) a single dash and a name.
// Shorter words ("--s", "-s", "--") stay the saver's text.
std::string_view OptionName(std::string_view word, bool& twoDashes) {
  // The length test keeps "--s" (three characters) out, so ParseOptions does not reject it as an
  // unknown option. `twoDashes` is written on every call and later decides whether an unmatched
  // word is an error or saver text.
  twoDashes = word.size() >= 4 && word.starts_with("--");
  if (twoDashes) return word.substr(2);
  // This also yields "s" for "-s"; the word still reaches the saver because no option has that
  // name and `twoDashes` is false. "--" and "--s" fail the second-character test and give an empty
  // name.
  if (word.size() >= 2 && word[0] == '-' && word[1] != '-') return word.substr(1);
  return {};
}

const SettingOption* FindSettingOption(std::string_view name) {
  // The loop variable has to be a reference: the returned pointer then points into the static
  // table and stays valid, where a copy would be gone on return.
  for (const SettingOption& option : kSettingOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// An optional minus sign and decimal digits, nothing else: the form a
// setting has in control.ini.
bool IsWholeNumber(std::string_view text) {
  // One sign at most is removed, so "-5" passes, while "-" leaves nothing and "--5" leaves "-5",
  // both of which IsDigits refuses.
  if (text.starts_with('-')) text.remove_prefix(1);
  return IsDigits(text);
}

// A daemon's settings program previews a saver by adding --window-id to
// the command the saver is configured with, which already says --root: the
// window named outright counts, then --root, then a window of our own.
int TargetRank(HackTarget::Kind kind) {
  switch (kind) {
    case HackTarget::Kind::None: return 0;
    case HackTarget::Kind::OwnWindow: return 1;
    case HackTarget::Kind::Root: return 2;
    case HackTarget::Kind::WindowId: return 3;
    case HackTarget::Kind::OutputNight: return 4;
  }
  // Reached only by a value outside the enumerators. A new kind needs its own case above, or it
  // would rank with None and lose to every place already chosen.
  return 0;
}

void SetTarget(ProgramOptions& options, HackTarget::Kind kind, std::uint32_t windowId = 0) {
  // Only a lower rank is turned away, so the order of different kinds does not matter:
  // "--window-id 7 --root" and "--root --window-id 7" both end at window 7. Between equal ranks
  // the later one wins, so a second --window-id replaces the first.
  if (TargetRank(kind) < TargetRank(options.target.kind)) return;
  options.target.kind = kind;
  options.target.windowId = windowId;
}

// A whole number of 1 to 9 digits, no sign.
bool ParseSmallNumber(std::string_view text, int& number) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the atoi below cannot
  // overflow. `number` is left alone on failure.
  if (text.empty() || text.size() > 9 || !IsDigits(text)) return false;
  // The copy supplies the terminating null that atoi needs; a string_view cut from the middle of
  // "N:WxH" has none at its end.
  number = std::atoi(std::string(text).c_str());
  return true;
}

}  // namespace

// Splits at the first colon and the first "x" after it. For "2:1920x1080" the colon is at 1 and
// the "x" at 6, so the width is the 6 - 1 - 1 = 4 characters from index 2, and the height is
// everything from index 7. A further "x" lands in the height text and fails the digit check.
// `target` is written only once all three numbers have passed.
bool ParseOutputNight(std::string_view text, HackTarget& target) {
  const std::size_t colon = text.find(':');
  const std::size_t by = text.find('x', colon == std::string_view::npos ? 0 : colon);
  if (colon == std::string_view::npos || by == std::string_view::npos) return false;
  int number = 0;
  int width = 0;
  int height = 0;
  if (!ParseSmallNumber(text.substr(0, colon), number) || !ParseSmallNumber(text.substr(colon + 1, by - colon - 1), width) ||
      !ParseSmallNumber(text.substr(by + 1), height)) {
    return false;
  }
  constexpr int kLargestSide = 16384;
  // Zero is refused for the night's number as well as the sides. At the upper limit a frame has
  // 16384 * 16384 = 268435456 pixels, a count that still fits a 32-bit int.
  if (number < 1 || width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return false;
  target.kind = HackTarget::Kind::OutputNight;
  target.windowId = static_cast<std::uint32_t>(number);
  target.width = width;
  target.height = height;
  return true;
}

bool ParseWindowId(std::string_view text, std::uint32_t& id) {
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  const std::string_view digits = hex ? text.substr(2) : text;
  // Ten characters are enough for the largest decimal id, 4294967295, and ten hex digits stay far
  // below the 64-bit limit of the conversion. The digit checks come first because strtoull itself
  // would accept leading blanks and a sign; they also refuse a bare "0x", whose digits are empty.
  if (digits.size() > 10 || !(hex ? IsHexDigits(digits) : IsDigits(digits))) return false;
  errno = 0;
  const std::string copy(digits);
  const unsigned long long value = std::strtoull(copy.c_str(), nullptr, hex ? 16 : 10);
  // Ten digits can still exceed 32 bits, as 4294967296 does, so the range is tested before the
  // narrowing cast. `id` keeps its old value on failure.
  if (errno != 0 || value == 0 || value > 0xFFFFFFFFull) return false;
  id = static_cast<std::uint32_t>(value);
  return true;
}

// Walks the arguments once from index 1, past the program's name. "-root --pumpkins 5 /s" gives
// the Root target, one setting override and the command line "/s". A wrong option returns at once,
// so the first such error is the one reported and the result holds only what came before it;
// callers must look at `error` before using the rest.
ProgramOptions ParseOptions(int argc, const char* const* argv) {
  ProgramOptions options;
  bool firstSaverArgument = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    bool twoDashes = false;
    const std::string_view name = OptionName(argument, twoDashes);
    // The value of an option that takes one, or null when it is missing.
    const auto value = [&]() -> const char* {
      // Whatever follows is taken as the value, even with a leading dash, which is how "--pumpkins
      // -5" works. Taking it moves `i` on, so the loop does not read the value again as an
      // argument; `argument` was fetched earlier and still names the option in error messages.
      if (i + 1 >= argc) {
        options.error = std::string(argument) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    // Tests on `argument` accept the two-dash spelling only, so "-help" falls through to the
    // saver's text; tests on `name` accept either spelling.
    if (argument == "--help") {
      options.showHelp = true;
    } else if (argument == "--describe") {
      options.describe = true;
    } else if (name == "version") {
      options.showVersion = true;
    } else if (name == "fps") {
      options.showFps = true;
      options.passOn.emplace_back(argument);
    } else if (name == "root") {
      SetTarget(options, HackTarget::Kind::Root);
    } else if (name == "window") {
      SetTarget(options, HackTarget::Kind::OwnWindow);
    } else if (name == "window-id") {
      const char* text = value();
      if (text == nullptr) return options;
      std::uint32_t id = 0;
      if (!ParseWindowId(text, id)) {
        options.error = std::string(argument) + " needs a window id (decimal, or hex after 0x), not \"" + text + "\"";
        return options;
      }
      SetTarget(options, HackTarget::Kind::WindowId, id);
    } else if (argument == "--output-night") {
      const char* text = value();
      if (text == nullptr) return options;
      HackTarget night;
      if (!ParseOutputNight(text, night)) {
        options.error = "--output-night needs a night's number and a size (N:WIDTHxHEIGHT), not \"" +
                        std::string(text) + "\"";
        return options;
      }
      // Assigned whole, because SetTarget carries no width or height. No rank test is needed:
      // OutputNight ranks highest, and SetTarget then keeps the other places from replacing it.
      options.target = night;
    } else if (const SettingOption* setting = FindSettingOption(name)) {
      const char* text = value();
      if (text == nullptr) return options;
      // Only the form is checked here, not the range, so a number of any length passes as text.
      if (!IsWholeNumber(text)) {
        options.error = std::string(argument) + " needs a whole number, not \"" + text + "\"";
        return options;
      }
      // Repeated settings are all kept, in the order typed; nothing is merged here.
      options.settingOverrides.push_back(SettingOverride{setting->key, text});
      options.passOn.emplace_back(argument);
      options.passOn.emplace_back(text);
    } else if (const int values = BackendOptionValueCount(argument); values >= 0) {
      // With `values` at 1 and the option as the last argument, i + 1 equals argc and the value is
      // missing. An option without values always passes this test.
      if (i + values >= argc) {
        options.error = std::string(argument) + " needs a value";
        return options;
      }
      // Starts at 0 so that the option word itself is stored ahead of its values.
      for (int k = 0; k <= values; ++k) options.backendOptions.emplace_back(argv[i + k]);
      // The range ends before argv + i + 2, so it copies the word and one value; it relies on
      // --scale taking exactly one.
      if (argument == "--scale") options.passOn.insert(options.passOn.end(), argv + i, argv + i + 2);
      i += values;
    } else if (argument == "--helper-of") {
      const char* text = value();
      if (text == nullptr) return options;
      // The length limit keeps atoi within int. Process id 0 must be refused because `helperOf`
      // uses 0 for "not a helper"; 1 is refused too.
      if (!IsDigits(text) || std::strlen(text) > 9 || std::atoi(text) < 2) {
        options.error = "--helper-of needs a process id, not \"" + std::string(text) + "\"";
        return options;
      }
      options.helperOf = std::atoi(text);
    } else if (RecordingOptionValueCount(argument) == 1) {
      const char* text = value();
      if (text == nullptr) return options;
      options.recordingOptions.emplace_back(argument);
      options.recordingOptions.emplace_back(text);
    } else if (twoDashes) {
      options.error = "unknown option " + std::string(argument);
      return options;
    } else {
      // Every argument counts, an empty one too: "" "/s" is the text " /s".
      if (!firstSaverArgument) options.commandLine += ' ';
      options.commandLine += argument;
      firstSaverArgument = false;
    }
  }
  // These checks wait until the loop is over because --helper-of and the place to draw may come in
  // either order. One needs `helperOf` set and the other needs it 0, so they never overwrite each
  // other's message.
  const bool drawsForSaver =
      options.target.kind == HackTarget::Kind::WindowId || options.target.kind == HackTarget::Kind::OutputNight;
  if (options.helperOf != 0 && !drawsForSaver) {
    options.error = "--helper-of draws into a window of that saver: it needs --window-id or --output-night";
  }
  if (options.helperOf == 0 && options.target.kind == HackTarget::Kind::OutputNight) {
    options.error = "--output-night draws one output of a Wayland saver: it needs --helper-of";
  }
  return options;
}

// The names and limits in this text are typed by hand. A change to kSettingOptions, or to the
// recording sizes in app/recording_options.h, has to be repeated here.
std::string UsageText() {
  return "usage: gourdlight [OPTION]... [SWITCH]\n"
         "A Halloween screen saver.\n"
         "\n"
         "The switch is the whole rest of the command line, letter case ignored:\n"
         "  /s, -s, s     run the full-screen saver\n"
         "  /c, -c, c     show the configuration dialog, owned by the active window\n"
         "  anything else show the configuration dialog without an owner\n"
         "\n"
         "Options:\n"
         "  --help        print this text and exit\n"
         "  --version     print the version and exit\n"
         "  --describe    print the module description and exit\n"
         "  --headless    run on a virtual screen, without a display; with no input\n"
         "                to read, the program soon ends by itself\n"
         "  --scale N     show every pixel as N x N display pixels (1 to 8); by\n"
         "                default 2 on a monitor at least 3000 pixels wide, else 1,\n"
         "                chosen for each monitor by its own width\n"
         "  --backend B   show the saver with B: \"wayland\" (the native Wayland\n"
         "                backend, chosen by itself when WAYLAND_DISPLAY answers)\n"
         "                or \"sdl\" (SDL2: X11, or what SDL_VIDEODRIVER names)\n"
         "\n"
         "Places to draw, for saver daemons (the saver runs whatever the switch;\n"
         "no input ends it, nothing is grabbed, no password is asked):\n"
         "  --root           into $XSCREENSAVER_WINDOW when set, else the root window\n"
         "  --window-id ID   into an existing window (decimal, or hex after 0x)\n"
         "  --window         into a new resizable window of its own\n"
         "  --fps            show the frames per second in a corner\n"
         "  --helper-of PID  with --window-id: draw one monitor of the saver PID\n"
         "                   and end with it (the saver starts these itself)\n"
         "  --output-night N:WxH  with --helper-of: draw one further output of the\n"
         "                   Wayland saver PID into the frame it shares (the\n"
         "                   saver starts these itself)\n"
         "\n"
         "Settings for this run only, read as control.ini's values are (the same\n"
         "limits) and never saved:\n"
         "  --refresh-speed MS   --jack-o-lanterns N   --lanterns-energy N\n"
         "  --pumpkins N         --pumpkins-energy N   --harvest-moon 0..3\n"
         "  --witches N          --witch-frequency N\n"
         "--version, --fps, the places to draw and the settings may also be written\n"
         "with one dash (-root, -pumpkins 5).\n"
         "\n"
         "Recording the saver on a virtual screen, faster than real time:\n"
         "  --record FILE.gif      write an animated GIF of the saver\n"
         "  --seconds N            of N seconds (default 10; decimals allowed)\n"
         "  --frames N             or of N frame periods\n"
         "  --screenshot FILE.png  write one frame as a PNG picture instead\n"
         "  --after SECONDS        take the screenshot (default 5) or start the\n"
         "                         recording (default 0) this late\n"
         "  --size WxH             the screen, 16x16 to 7680x4320 (default 1280x720)\n"
         "  --clock HH:MM:SS       the clock the figures are placed by, so that the\n"
         "                         same command makes the same file again\n"
         "\n"
         "Settings and the password live in control.ini in $GOURDLIGHT_HOME, else\n"
         "$XDG_CONFIG_HOME/gourdlight, else ~/.config/gourdlight.\n"
         "Exit code: 0 after the saver or a recording, 1 after the configuration\n"
         "dialog, 2 when an option is wrong, there is no display or a recording\n"
         "cannot be written, 3 when the display or the window drawn into is lost or\n"
         "a headless run ends by itself, 4 when a protected saver finds no session\n"
         "lock on Wayland; a signal ends it as that signal (a shell shows 128 +\n"
         "the signal).\n";
}

std::string VersionText() { return std::string("gourdlight ") + GOURDLIGHT_VERSION; }

std::string ModuleDescription() {
  const platform::EmbeddedResource* definition =
      platform::FindModuleResource(platform::RT_MODULEDEF_ID, MAKEINTRESOURCE(kModuleDefinition));
  if (definition == nullptr) return {};
  // The view is bounded by the resource's size, so the data needs no terminating null.
  const std::string_view text(reinterpret_cast<const char*>(definition->data), definition->size);
  // The line reads: DESCRIPTION 'text'.
  std::size_t line = 0;
  while (line < text.size()) {
    std::size_t end = text.find('\n', line);
    // A last line without a newline ends at the end of the text; `line` then becomes size + 1 and
    // the loop stops.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view current = text.substr(line, end - line);
    if (current.starts_with("DESCRIPTION")) {
      const std::size_t open = current.find('\'');
      // Searching from the right keeps apostrophes inside the description and ignores anything
      // after the closing quote. In "DESCRIPTION 'SCRNSAVE :Gourdlight'" the quotes are at 12 and
      // 33, which leaves 33 - 12 - 1 = 20 characters.
      const std::size_t close = current.rfind('\'');
      // With a single quote both searches find the same place, and the length below would wrap
      // around to a huge value. The first DESCRIPTION line decides: if it is malformed, later
      // lines are not tried.
      if (open == std::string_view::npos || close <= open) return {};
      return std::string(current.substr(open + 1, close - open - 1));
    }
    line = end + 1;
  }
  return {};
}

}  // namespace gourdlight::app
