// The demonstration program behind the SDL end-to-end tests.  It talks to
// the backend directly, so what the tests see is the backend's own
// behaviour: window, picture, input translation, grab, signals.
#include "sdl_demo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/backend/sdl/sdl_backend.h"

namespace gourdlight::e2e {
namespace {

using platform::InputEvent;

constexpr std::uint64_t kTickMs = 50;

const char* KindName(InputEvent::Kind kind) {
  switch (kind) {
    case InputEvent::Kind::KeyDown: return "KeyDown";
    case InputEvent::Kind::KeyUp: return "KeyUp";
    case InputEvent::Kind::Char: return "Char";
    case InputEvent::Kind::ButtonDown: return "ButtonDown";
    case InputEvent::Kind::ButtonUp: return "ButtonUp";
    case InputEvent::Kind::MouseMove: return "MouseMove";
    case InputEvent::Kind::CloseRequest: return "CloseRequest";
    case InputEvent::Kind::Terminate: return "Terminate";
  }
  return "?";
}

void Log(const InputEvent& e) {
  std::printf("%s vk=0x%02X ch=0x%02X alt=%d shift=%d ctrl=%d repeat=%d button=%d x=%d y=%d code=%d\n",
              KindName(e.kind), e.vk, e.ch, e.alt, e.shift, e.ctrl, e.repeat, e.button, e.x, e.y, e.exitCode);
  std::fflush(stdout);
}

std::vector<std::uint32_t> Quarters(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<std::size_t>(y) * width + x] = kDemoBands[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
    }
  }
  return pixels;
}

std::vector<std::uint32_t> Bands(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = kDemoBands[y * 4 / height];
  }
  return pixels;
}

std::vector<std::uint32_t> Checks(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = kDemoChecks[(x + y) % 2];
  }
  return pixels;
}

}  // namespace

int RunSdlDemo(const std::string& mode) {
  const bool windowed = mode == "window";
  platform::SdlBackendOptions options;
  options.scale = mode == "scaled" ? 2 : 1;
  std::string error;
  std::unique_ptr<platform::Backend> backend = platform::CreateSdlBackend(options, &error);
  if (!backend) {
    std::fprintf(stderr, "demo: %s\n", error.c_str());
    return 90;
  }
  platform::NativeWindowDesc desc;
  desc.fullscreenTopmost = !windowed;
  desc.title = kDemoWindowTitle;
  desc.bounds = windowed ? platform::ScreenRect{100, 80, 320, 200}
                         : platform::ScreenRect{0, 0, backend->ScreenWidth(), backend->ScreenHeight()};
  const platform::NativeWindowId window = backend->CreateNativeWindow(desc);
  if (window == 0) return 91;
  const int width = desc.bounds.width;
  const int height = desc.bounds.height;
  const std::vector<std::uint32_t> frame =
      windowed ? Quarters(width, height) : mode == "scaled" ? Checks(width, height) : Bands(width, height);
  if (!windowed) backend->ShowCursor(false);
  if (mode == "grab") backend->SetInputGrab(window, true);
  backend->Present(window, frame.data(), width, height, width);
  std::printf("ready screen=%dx%d\n", backend->ScreenWidth(), backend->ScreenHeight());
  std::fflush(stdout);

  std::uint64_t nextTick = backend->NowMs() + kTickMs;
  for (;;) {
    InputEvent event;
    if (!backend->WaitEvent(event, nextTick)) {
      if (!windowed) backend->Present(window, frame.data(), width, height, width);
      nextTick = backend->NowMs() + kTickMs;
      continue;
    }
    Log(event);
    switch (event.kind) {
      case InputEvent::Kind::Terminate:
        return event.exitCode;
      case InputEvent::Kind::CloseRequest:
        return kDemoClosedExitCode;
      case InputEvent::Kind::KeyDown:
      case InputEvent::Kind::ButtonDown:
        if (!windowed) return 0;
        break;
      default:
        break;
    }
  }
}

std::vector<std::string> DemoCommand() {
  return {"/proc/self/exe", "--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_SdlDemo.Run"};
}

// Not a test: the entry of the demonstration program, run only when a test
// starts this binary again with GOURDLIGHT_SDL_DEMO set.
TEST(DISABLED_SdlDemo, Run) {
  const char* mode = std::getenv("GOURDLIGHT_SDL_DEMO");
  if (mode == nullptr) GTEST_SKIP() << "started without GOURDLIGHT_SDL_DEMO";
  const int code = RunSdlDemo(mode);
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

}  // namespace gourdlight::e2e
