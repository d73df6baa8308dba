// The process entry of the web page.  The page hands over its query as the
// one argument; the rest is the desktop's entry made smaller: the resources,
// the calendar clock when one is fixed, the web backend, and WinMain.  No
// other instance can share a page's canvas, so there is never a previous
// instance.  When WinMain returns, the page offers to start again.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/web/page_options.h"
#include "platform/backend/web/web_backend.h"
#include "platform/backend/web/web_page.h"
#include "platform/kernel/calendar_clock.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/messages.h"
#include "resources/program_resources.h"
#include "shell/win_main.h"

namespace {

constexpr int kExitBadQuery = 2;

}  // namespace

int main(int argc, char** argv) {
  using namespace gourdlight::app;
  // Profile files resolve here; web_profile_storage keeps them in the
  // browser's storage under their bare names.
  setenv("GOURDLIGHT_HOME", "/gourdlight", 1);
  PageRequest request;
  const std::string error = ParsePageQuery(argc > 1 ? argv[1] : "", request);
  if (!error.empty()) {
    std::fprintf(stderr, "gourdlight: %s\n", error.c_str());
    gourdlight_finished(kExitBadQuery);
    return kExitBadQuery;
  }
  gourdlight::InstallProgramResources();
  if (request.clock) platform::FixCalendarClock(*request.clock);
  platform::WebBackendOptions options;
  options.scale = request.scale;
  options.width = request.width;
  options.height = request.height;
  options.stillAtMs = request.stillAtMs;
  platform::InstallBackend(platform::CreateWebBackend(options));
  const int code = static_cast<std::uint8_t>(
      WinMain(platform::kProgramInstance, 0, request.commandLine.c_str(), SW_SHOWNORMAL));
  gourdlight_finished(code);
  return code;
}
