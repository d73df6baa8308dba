// The process entry: our own options first, then the remaining arguments as
// the saver's one command-line text, the resources, the backend, whether
// another instance runs, and WinMain, whose result is the exit code.
#include <cstdio>
#include <string>

#include "app/backend_choice.h"
#include "app/instance_lock.h"
#include "app/options.h"
#include "platform/backend/backend.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/messages.h"
#include "resources/program_resources.h"
#include "shell/win_main.h"

namespace {

constexpr int kExitBadOption = 2;
// What WinMain is told when another instance runs: any non-null handle
// means "there is a previous instance"; this one is never a live module.
constexpr HINSTANCE kOtherInstance = platform::kProgramInstance + 1;

}  // namespace

int main(int argc, char** argv) {
  using namespace gourdlight::app;
  const ProgramOptions options = ParseOptions(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "gourdlight: %s (see --help)\n", options.error.c_str());
    return kExitBadOption;
  }
  if (options.showHelp) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  gourdlight::InstallProgramResources();
  if (options.describe) {
    const std::string description = ModuleDescription();
    if (description.empty()) {
      std::fprintf(stderr, "gourdlight: the module definition has no description\n");
      return 1;
    }
    std::printf("%s\n", description.c_str());
    return 0;
  }

  BackendOptions backendOptions;
  const std::string backendError = ParseBackendOptions(options.backendOptions, backendOptions);
  if (!backendError.empty()) {
    std::fprintf(stderr, "gourdlight: %s (see --help)\n", backendError.c_str());
    return kExitBadOption;
  }
  std::unique_ptr<platform::Backend> backend = ChooseBackend(backendOptions);
  if (!backend) return kExitNoBackend;
  platform::InstallBackend(std::move(backend));

  const InstanceLock lock;
  const HINSTANCE previous = lock.OtherInstanceRuns() ? kOtherInstance : 0;
  const std::int16_t exitCode = WinMain(platform::kProgramInstance, previous, options.commandLine.c_str(),
                                        SW_SHOWNORMAL);
  // A signal ends any mode with its own code, so that a terminated
  // configuration dialog is never reported as one that ran to its end.
  if (const int terminated = platform::CurrentBackend().TerminationExitCode()) return terminated;
  // The exit status holds 8 bits; the saver's codes are 0 and 1.
  return static_cast<std::uint8_t>(exitCode);
}
