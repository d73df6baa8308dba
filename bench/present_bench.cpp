// What showing a frame costs on a real display: one full-screen present of
// the platform's XRGB frame through the SDL backend (on X11 the copy into
// the window's shared image and sending it; elsewhere SDL's texture or
// surface), at the scale of 1 and of 2, and one pass of the wait loop with
// nothing to wait for.  The saver has a 50 ms tick to spend.
//
// Needs an X display of the size to measure, e.g.
//   Xvfb :42 -screen 0 1920x1080x24 -nolisten tcp &
//   DISPLAY=:42 build/release/bench/bench_present_bench
// SDL_RENDER_DRIVER=software or =opengl measures a renderer instead.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_backend.h"

namespace {

// SDL is started once per process, so each configuration gets its own run
// of the program: --benchmark_filter=Vsync/, NoVsync/ or Scale2 (without a
// filter only the first one runs and the others say why not).
platform::Backend* OpenBackend(benchmark::State& state, int scale, bool vsync) {
  static std::unique_ptr<platform::Backend> backend;
  static int openScale = 0;
  static bool openVsync = false;
  if (backend && (openScale != scale || openVsync != vsync)) {
    state.SkipWithError("one configuration per run: use --benchmark_filter");
    return nullptr;
  }
  if (!backend) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
      state.SkipWithError("no DISPLAY: start Xvfb -screen 0 1920x1080x24 and set DISPLAY");
      return nullptr;
    }
    platform::SdlBackendOptions options;
    options.scale = scale;
    options.vsync = vsync;
    std::string error;
    backend = platform::CreateSdlBackend(options, &error);
    if (!backend) {
      state.SkipWithError(error.c_str());
      return nullptr;
    }
    openScale = scale;
    openVsync = vsync;
  }
  return backend.get();
}

void PresentFullScreen(benchmark::State& state, int scale, bool vsync) {
  platform::Backend* backend = OpenBackend(state, scale, vsync);
  if (backend == nullptr) return;
  const int width = backend->ScreenWidth();
  const int height = backend->ScreenHeight();
  platform::NativeWindowDesc desc;
  desc.fullscreenTopmost = true;
  desc.bounds = {0, 0, width, height};
  desc.title = "present bench";
  const platform::NativeWindowId window = backend->CreateNativeWindow(desc);
  if (window == 0) {
    state.SkipWithError("no window");
    return;
  }
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) * height);
  std::uint32_t shade = 0;
  for (auto _ : state) {
    // A different frame each time, as the saver's animation gives.
    frame[(shade * 7919u) % frame.size()] = shade;
    ++shade;
    backend->Present(window, frame.data(), width, height, width);
    platform::InputEvent event;
    while (backend->WaitEvent(event, backend->NowMs())) {
    }
  }
  state.counters["width"] = width;
  state.counters["height"] = height;
  backend->DestroyNativeWindow(window);
}

void BM_PresentFullScreenVsync(benchmark::State& state) { PresentFullScreen(state, 1, true); }
void BM_PresentFullScreenNoVsync(benchmark::State& state) { PresentFullScreen(state, 1, false); }
void BM_PresentFullScreenScale2(benchmark::State& state) { PresentFullScreen(state, 2, true); }

// The wait loop's own cost when the deadline has passed and no input is
// queued: what every tick pays on top of the present.
void BM_WaitWithNothingQueued(benchmark::State& state) {
  platform::Backend* backend = OpenBackend(state, 1, true);
  if (backend == nullptr) return;
  platform::NativeWindowDesc desc;
  desc.bounds = {0, 0, 64, 64};
  desc.title = "wait bench";
  const platform::NativeWindowId window = backend->CreateNativeWindow(desc);
  platform::InputEvent event;
  for (auto _ : state) {
    benchmark::DoNotOptimize(backend->WaitEvent(event, 0));
  }
  backend->DestroyNativeWindow(window);
}

BENCHMARK(BM_PresentFullScreenVsync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaitWithNothingQueued)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PresentFullScreenNoVsync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PresentFullScreenScale2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
