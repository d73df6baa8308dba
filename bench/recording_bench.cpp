// How fast a recording is made and how large it gets: the whole path of
// --record (the saver on the headless backend, the screen sampled every
// tick, the changed rectangle found and encoded by giflib) for 200 frames of
// the default settings, at 1280 x 720 and 1920 x 1080, beside the same frames
// each stored whole.  Reported: frames per second of wall time, and the
// file's bytes per frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/saver_recording.h"
#include "platform/gdi/palette_device.h"
#include "platform/user/user_testing.h"
#include "resources/program_resources.h"
#include "shell/program_state.h"

namespace {

constexpr int kFrames = 200;
constexpr std::time_t kClock = 2000;  // 00:33:20, as the tests use

// An empty profile directory, so every run reads the default settings.
const std::string& Scratch() {
  static const std::string directory = [] {
    char pattern[] = "/tmp/gourdlight-bench-XXXXXX";
    const std::string made = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    setenv("GOURDLIGHT_HOME", made.c_str(), 1);
    gourdlight::InstallProgramResources();
    return made;
  }();
  return directory;
}

void BM_Record(benchmark::State& state) {
  using namespace gourdlight::app;
  RecordingRequest request;
  request.kind = RecordingRequest::Kind::Animation;
  request.path = Scratch() + "/bench.gif";
  request.width = static_cast<int>(state.range(0));
  request.height = static_cast<int>(state.range(1));
  request.frames = kFrames;
  request.clock = kClock;
  RecordingTuning tuning;
  tuning.storeWholeFrames = state.range(2) != 0;
  tuning.showProgress = false;
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    // Each run starts the saver afresh, as a new process would.
    platform::user::ResetForTesting();
    platform::gdi::ResetPaletteDeviceForTesting();
    SaverWindow = 0;
    if (RecordSaver(request, tuning) != 0) {
      state.SkipWithError("the recording failed");
      return;
    }
    bytes = std::filesystem::file_size(request.path);
  }
  state.counters["frames_per_second"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / kFrames;
}

}  // namespace

BENCHMARK(BM_Record)
    ->ArgNames({"width", "height", "whole"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
