// The process entry: our own options first, then the remaining arguments as
// the saver's one command-line text, the resources, the backend, whether
// another instance runs, and WinMain, whose result is the exit code.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/backend_choice.h"
#include "app/instance_lock.h"
#include "app/monitor_helpers.h"
#include "app/options.h"
#include "app/recording_options.h"
#include "app/saver_recording.h"
#include "platform/backend/backend.h"
#include "platform/kernel/calendar_clock.h"
#include "platform/kernel/module_resources.h"
#include "platform/kernel/termination_signals.h"
#include "platform/user/messages.h"
#include "resources/program_resources.h"
#include "settings/settings_store.h"
#include "shell/run_modes.h"
#include "shell/win_main.h"

namespace {

constexpr int kExitBadOption = 2;
// Seconds between the clocks of a Wayland saver's outputs' nights: a prime,
// so that the first nights' shifts are far apart in the scene's 16 bits.
constexpr std::uint32_t kNightClockSpacing = 4099;
// What WinMain is told when another instance runs: any non-null handle
// means "there is a previous instance"; this one is never a live module.
constexpr HINSTANCE kOtherInstance = platform::kProgramInstance + 1;

int BadOption(const std::string& error) {
  std::fprintf(stderr, "gourdlight: %s (see --help)\n", error.c_str());
  return kExitBadOption;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace gourdlight::app;
  const ProgramOptions options = ParseOptions(argc, argv);
  if (!options.error.empty()) return BadOption(options.error);
  if (options.showHelp) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.showVersion) {
    std::printf("%s\n", VersionText().c_str());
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
  std::string backendError = ParseBackendOptions(options.backendOptions, backendOptions);
  if (backendError.empty()) backendError = ApplyTargetOptions(options, backendOptions);
  if (!backendError.empty()) return BadOption(backendError);

  // Read by the saver's load only; the configuration dialog shows and
  // writes what control.ini holds.
  for (const SettingOverride& setting : options.settingOverrides) OverrideSetting(setting.key.c_str(), setting.text);

  RecordingRequest recording;
  std::string recordingError = ParseRecordingOptions(options.recordingOptions, options.commandLine, recording);
  if (recordingError.empty() && recording.kind != RecordingRequest::Kind::None &&
      options.target.kind != HackTarget::Kind::None) {
    recordingError = "a recording draws on a virtual screen of its own: leave out --root, --window-id and --window";
  }
  if (!recordingError.empty()) return BadOption(recordingError);
  if (recording.kind != RecordingRequest::Kind::None) {
    const int recorded = RecordSaver(recording);
    if (const int signo = platform::SignalOfExitCode(recorded)) platform::DieBySignal(signo);
    return recorded;
  }

  backendOptions.saverOnOwnScreen = options.target.kind == HackTarget::Kind::None &&
                                    ChooseRunMode(options.commandLine.c_str()) == RunMode::Saver;
  // A helper drawing one monitor of a saver ends with that saver.
  if (options.helperOf != 0 && !TieToParent(options.helperOf)) return 0;
  // Its figures are placed by a clock of its own, so that monitors started
  // in the same second do not show the same night: the window's number
  // differs for every monitor.
  // An output's night has a small number, spread over the clock's range.
  if (options.helperOf != 0) {
    const bool night = options.target.kind == HackTarget::Kind::OutputNight;
    platform::ShiftCalendarClock((night ? options.target.windowId * kNightClockSpacing : options.target.windowId) &
                                 0xFFFFu);
  }
  // The saver's other monitors each get a night of their own; the helpers
  // live as long as the backend that tells them where to draw.
  if (backendOptions.saverOnOwnScreen && !backendOptions.headless) {
    auto helpers = std::make_shared<MonitorHelpers>(options.passOn);
    backendOptions.coversChanged = [helpers](const std::vector<platform::MonitorCover>& covers) {
      helpers->Follow(covers);
    };
    backendOptions.nightsChanged = [helpers](const std::vector<platform::OutputNight>& nights) {
      helpers->Follow(nights);
    };
  }
  std::unique_ptr<platform::Backend> backend = ChooseBackend(backendOptions);
  if (!backend) return kExitNoBackend;
  platform::InstallBackend(std::move(backend));

  // A saver daemon's program is not an instance in the old sense: the
  // daemon runs one per screen and one more in its preview, and a saver
  // started by the user must not be turned away because of them.
  const bool drawsForDaemon = options.target.kind != HackTarget::Kind::None;
  // A headless screen is nobody else's either.
  std::optional<InstanceLock> lock;
  if (!drawsForDaemon && !backendOptions.headless) {
    const std::string display = DisplayKeyFromEnvironment();
    lock.emplace(display, display.empty() ? "" : InstanceLockDirectory(std::getenv("XDG_RUNTIME_DIR")));
  }
  const HINSTANCE previous = lock && lock->OtherInstanceRuns() ? kOtherInstance : 0;
  // A place to draw given on the command line always runs the saver.
  const std::string commandLine = drawsForDaemon ? kSaverSwitch : options.commandLine;
  // The saver then ends at once, as it always did; now it says why.
  if (previous != 0 && ChooseRunMode(commandLine.c_str()) == RunMode::Saver) {
    std::fputs("gourdlight: another instance already runs on this display; this one ends\n", stderr);
  }
  const std::int16_t exitCode = WinMain(platform::kProgramInstance, previous, commandLine.c_str(), SW_SHOWNORMAL);
  // A signal ends any mode with its own code, so that a terminated
  // configuration dialog is never reported as one that ran to its end; a
  // caught signal is raised again once the backend has put the display back.
  if (const int terminated = platform::CurrentBackend().TerminationExitCode()) {
    if (const int signo = platform::SignalOfExitCode(terminated)) {
      platform::InstallBackend(nullptr);
      platform::DieBySignal(signo);
    }
    return terminated;
  }
  // The exit status holds 8 bits; the saver's codes are 0 and 1.
  return static_cast<std::uint8_t>(exitCode);
}
