// The choice between the real display and the virtual screen.  A missing
// display is a process-level failure: one clear line and a non-zero exit,
// never a window that silently does not appear.
#include "app/backend_choice.h"

#include <cstdio>
#include <cstdlib>

#include "app/output_night.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/wayland/wayland_backend.h"

namespace gourdlight::app {
namespace {

// Turns the command line's backend words and the environment into one running backend.
// ParseBackendOptions fills in the headless flag, scale and backend kind; ApplyTargetOptions runs
// after it, because it rejects a place to draw combined with --headless. The caller then sets
// saverOnOwnScreen and the callbacks, and ChooseBackend reads the finished options. The first two
// return error text for the caller to print, while ChooseBackend reports on stderr itself and
// returns null.
constexpr int kLargestScale = 8;

// A variable set to the empty string counts as unset, so an empty DISPLAY does not pass for a
// display.
bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

// Words are stored as they are read: a repeated option keeps its last value, and after an error
// `options` still holds what came before the bad word.
std::string ParseBackendOptions(const std::vector<std::string>& arguments, BackendOptions& options) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "--headless") {
      options.headless = true;
    } else if (word == "--scale") {
      // Checked before `++i` below, which would otherwise index past the end when --scale is the
      // last word.
      if (i + 1 >= arguments.size()) return "--scale needs a number from 1 to " + std::to_string(kLargestScale);
      const std::string& value = arguments[++i];
      char* end = nullptr;
      const long scale = std::strtol(value.c_str(), &end, 10);
      // "4" leaves `end` on the terminator and passes; "4x" stops at the x and fails. A number too
      // large for long is clamped by strtol and so fails the upper bound.
      if (value.empty() || *end != '\0' || scale < 1 || scale > kLargestScale) {
        return "--scale needs a number from 1 to " + std::to_string(kLargestScale) + ", not \"" + value + "\"";
      }
      options.scale = static_cast<int>(scale);
    } else if (word == "--backend") {
      // A missing value becomes an empty string and ends in the same error as an unknown name.
      const std::string value = i + 1 < arguments.size() ? arguments[++i] : std::string();
      if (value == "wayland") {
        options.kind = BackendKind::Wayland;
      } else if (value == "sdl") {
        options.kind = BackendKind::Sdl;
      } else {
        return "--backend needs \"wayland\" or \"sdl\", not \"" + value + "\"";
      }
    } else {
      return "unknown backend option \"" + word + "\"";
    }
  }
  return {};
}

std::string ApplyTargetOptions(const ProgramOptions& program, BackendOptions& options) {
  options.target = program.target;
  options.showFps = program.showFps;
  if (options.target.kind == HackTarget::Kind::None) return {};
  if (options.headless) return "--root, --window-id and --window draw on a display, not with --headless";
  // Only --root consults the variable; a window given explicitly keeps its own id.
  if (options.target.kind != HackTarget::Kind::Root || !HasEnvironment("XSCREENSAVER_WINDOW")) return {};
  const char* named = std::getenv("XSCREENSAVER_WINDOW");
  // `named` cannot be null here, since HasEnvironment has just found it non-empty.
  if (!ParseWindowId(named, options.target.windowId)) {
    return "XSCREENSAVER_WINDOW is not a window id: \"" + std::string(named) + "\"";
  }
  // From here on ChooseBackend sees a foreign window instead of the root window.
  options.target.kind = HackTarget::Kind::WindowId;
  return {};
}

namespace {

// Whether the saver goes to the native Wayland backend: asked for by name,
// or chosen by itself for the saver on its own screen on a Wayland desktop
// when nothing names SDL.
bool WantsWayland(const BackendOptions& options) {
  // Wayland asked for by name is accepted here even without a screen of its own, so that
  // ChooseWayland can refuse it with a message instead of SDL starting unasked.
  if (options.kind != BackendKind::Automatic) return options.kind == BackendKind::Wayland;
  return options.saverOnOwnScreen && HasEnvironment("WAYLAND_DISPLAY") && !HasEnvironment("SDL_VIDEODRIVER");
}

// Asked for by name, a failure of the Wayland backend is the end (`*fallBack`
// false); chosen by itself, a compositor that does not answer leaves the
// choice to SDL.
std::unique_ptr<platform::Backend> ChooseWayland(const BackendOptions& options, bool* fallBack) {
  const bool asked = options.kind == BackendKind::Wayland;
  *fallBack = !asked;
  if (asked && !options.saverOnOwnScreen) {
    std::fprintf(stderr, "gourdlight: --backend wayland shows only the saver (/s), not the dialogs or a place to draw\n");
    return nullptr;
  }
  std::string error;
  std::unique_ptr<platform::Backend> backend = platform::CreateWaylandBackend(&error, options.nightsChanged);
  // Silent when Wayland was chosen automatically, because SDL is tried next.
  if (!backend && asked) std::fprintf(stderr, "gourdlight: no Wayland display (%s)\n", error.c_str());
  return backend;
}

}  // namespace

std::unique_ptr<platform::Backend> ChooseBackend(const BackendOptions& options) {
  if (options.headless) return std::make_unique<platform::HeadlessBackend>();
  // Handled before the display check below, so an output's night starts without any of those
  // variables.
  if (options.target.kind == HackTarget::Kind::OutputNight) {
    std::string error;
    std::unique_ptr<platform::Backend> night =
        MakeOutputNightBackend(options.target.width, options.target.height, &error);
    if (!night) std::fprintf(stderr, "gourdlight: %s\n", error.c_str());
    return night;
  }
  if (WantsWayland(options)) {
    bool fallBack = false;
    if (std::unique_ptr<platform::Backend> wayland = ChooseWayland(options, &fallBack)) return wayland;
    // ChooseWayland has already printed the reason, so nothing more is said here.
    if (!fallBack) return nullptr;
  }
  if (!HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY") && !HasEnvironment("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "gourdlight: no display (set DISPLAY, or use --headless)\n");
    return nullptr;
  }
  platform::SdlBackendOptions sdlOptions;
  // 0 is passed on unchanged and means automatic.
  sdlOptions.scale = options.scale;
  sdlOptions.showFps = options.showFps;
  sdlOptions.coversChanged = options.coversChanged;
  switch (options.target.kind) {
    case HackTarget::Kind::None: sdlOptions.target = platform::SdlTarget::Desktop; break;
    case HackTarget::Kind::Root: sdlOptions.target = platform::SdlTarget::RootWindow; break;
    case HackTarget::Kind::WindowId: sdlOptions.target = platform::SdlTarget::ForeignWindow; break;
    case HackTarget::Kind::OwnWindow: sdlOptions.target = platform::SdlTarget::OwnWindow; break;
    case HackTarget::Kind::OutputNight: return nullptr;  // drawn on its own backend, above
  }
  sdlOptions.windowId = options.target.windowId;
  std::string error;
  bool noTarget = false;
  std::unique_ptr<platform::Backend> backend = platform::CreateSdlBackend(sdlOptions, &error, &noTarget);
  // With `noTarget` set the error is printed alone, without the advice to set DISPLAY.
  if (!backend && noTarget) {
    std::fprintf(stderr, "gourdlight: %s\n", error.c_str());
  } else if (!backend) {
    std::fprintf(stderr, "gourdlight: no display (%s; set DISPLAY, or use --headless)\n", error.c_str());
  }
  return backend;
}

}  // namespace gourdlight::app
