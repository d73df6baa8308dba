// Splits the process arguments into the program's own options and the
// saver's command-line text, and answers --help and --describe.  The saver's
// text is the remaining arguments joined with single blanks, so "gourdlight
// /s x" hands "/s x" on and runs the configuration dialog, as the old
// launcher's rule of comparing the whole text demands.
#include "app/options.h"

#include <cstring>
#include <string_view>

#include "app/backend_choice.h"
#include "platform/kernel/module_resources.h"

namespace gourdlight::app {
namespace {

constexpr WORD kModuleDefinition = 1;

}  // namespace

ProgramOptions ParseOptions(int argc, const char* const* argv) {
  ProgramOptions options;
  bool firstSaverArgument = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      options.showHelp = true;
    } else if (argument == "--describe") {
      options.describe = true;
    } else if (const int values = BackendOptionValueCount(argument); values >= 0) {
      if (i + values >= argc) {
        options.error = std::string(argument) + " needs a value";
        return options;
      }
      for (int k = 0; k <= values; ++k) options.backendOptions.emplace_back(argv[i + k]);
      i += values;
    } else {
      // Every argument counts, an empty one too: "" "/s" is the text " /s".
      if (!firstSaverArgument) options.commandLine += ' ';
      options.commandLine += argument;
      firstSaverArgument = false;
    }
  }
  return options;
}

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
         "  --describe    print the module description and exit\n"
         "  --headless    run on a virtual screen, without a display; with no input\n"
         "                to read, the program soon ends by itself\n"
         "  --scale N     show every pixel as N x N display pixels (1 to 8); by\n"
         "                default 2 on a desktop at least 3000 pixels wide, else 1\n"
         "\n"
         "Settings and the password live in control.ini in $GOURDLIGHT_HOME, else\n"
         "$XDG_CONFIG_HOME/gourdlight, else ~/.config/gourdlight.\n"
         "Exit code: 0 after the saver, 1 after the configuration dialog, 2 when an\n"
         "option is wrong or there is no display, 3 when the display is lost or a\n"
         "headless run ends by itself, 128 + the signal after SIGTERM or SIGINT.\n";
}

std::string ModuleDescription() {
  const platform::EmbeddedResource* definition =
      platform::FindModuleResource(platform::RT_MODULEDEF_ID, MAKEINTRESOURCE(kModuleDefinition));
  if (definition == nullptr) return {};
  const std::string_view text(reinterpret_cast<const char*>(definition->data), definition->size);
  // The line reads: DESCRIPTION 'text'.
  std::size_t line = 0;
  while (line < text.size()) {
    std::size_t end = text.find('\n', line);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view current = text.substr(line, end - line);
    if (current.starts_with("DESCRIPTION")) {
      const std::size_t open = current.find('\'');
      const std::size_t close = current.rfind('\'');
      if (open == std::string_view::npos || close <= open) return {};
      return std::string(current.substr(open + 1, close - open - 1));
    }
    line = end + 1;
  }
  return {};
}

}  // namespace gourdlight::app
