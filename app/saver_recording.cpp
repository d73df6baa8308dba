// The sampler behind a recording.  Each time the virtual clock moves on, the
// screen the saver left shows for the time until the next moment: that is
// one frame, of exactly that duration.  When the request is met the sampler
// ends the run with a termination event of code 0, the way any backend ends
// a run, so the saver's message loop and WinMain finish as usual.
#include "app/saver_recording.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/recording_progress.h"
#include "platform/backend/headless/gif_animation.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/headless/png_file.h"
#include "platform/backend/headless/replacement_file.h"
#include "platform/gdi/palette_device.h"
#include "platform/kernel/calendar_clock.h"
#include "platform/kernel/module_resources.h"
#include "platform/kernel/termination_signals.h"
#include "platform/user/messages.h"
#include "shell/run_modes.h"
#include "shell/win_main.h"

namespace gourdlight::app {
namespace {

constexpr std::uint64_t kNever = UINT64_MAX;

class Sampler {
 public:
  Sampler(const RecordingRequest& request, const RecordingTuning& tuning, platform::HeadlessBackend& screen,
          std::FILE* file)
      : request_(request), tuning_(tuning), screen_(screen), file_(file),
        progress_(tuning.showProgress ? RecordingProgress::OnStandardError()
                                      : RecordingProgress(stderr, false, [] { return 0.0; })) {}

  void ClockMoves(std::uint64_t fromMs, std::uint64_t toMs);
  // Completes the file; false when anything failed or nothing was recorded.
  bool Finish();
  const std::string& Failure() const { return failure_; }

 private:
  bool TakeFrame(std::uint64_t startMs, std::uint64_t endMs);
  bool TakeScreenshot();
  void Stop() {
    done_ = true;
    screen_.RequestTerminate(0);
  }
  void NoteFailure() {
    failed_ = true;
    failure_ = errno != 0 ? std::strerror(errno) : "the file could not be written";
  }

  const RecordingRequest& request_;
  const RecordingTuning& tuning_;
  platform::HeadlessBackend& screen_;
  std::FILE* file_;
  RecordingProgress progress_;
  platform::GifAnimation animation_;
  bool done_ = false;
  bool failed_ = false;
  std::string failure_;
  int frames_ = 0;
  int framesInAll_ = 0;
  std::uint64_t lastDurationMs_ = 0;
};

void Sampler::ClockMoves(std::uint64_t fromMs, std::uint64_t toMs) {
  if (done_) return;
  if (platform::CaughtTerminationSignal() != 0) {
    failed_ = true;
    Stop();
    return;
  }
  if (toMs <= request_.afterMs) return;
  const std::uint64_t startMs = std::max(fromMs, request_.afterMs);
  errno = 0;
  if (request_.kind == RecordingRequest::Kind::Screenshot) {
    if (!TakeScreenshot()) NoteFailure();
    Stop();
    return;
  }
  const std::uint64_t recordingEndMs = request_.afterMs + request_.lengthMs;
  if (request_.frames == 0) {
    if (!TakeFrame(startMs, std::min(toMs, recordingEndMs))) NoteFailure();
    if (failed_ || toMs >= recordingEndMs) Stop();
    return;
  }
  // Counting frames, a screen that will never change again stands for all
  // the frames still missing, each as long as the one before.
  const std::uint64_t periodMs = toMs == kNever ? std::max<std::uint64_t>(lastDurationMs_, 1) : toMs - startMs;
  const int count = toMs == kNever ? request_.frames - frames_ : 1;
  for (int i = 0; i < count && !failed_; ++i) {
    if (!TakeFrame(startMs + i * periodMs, startMs + (i + 1) * periodMs)) NoteFailure();
  }
  if (failed_ || frames_ >= request_.frames) Stop();
}

bool Sampler::TakeFrame(std::uint64_t startMs, std::uint64_t endMs) {
  if (frames_ == 0) {
    // The colours the screen shows its indices through; in saver mode that
    // is the scene's identity palette, realized before its first frame.
    platform::GifFile::Palette palette;
    for (int i = 0; i < 256; ++i) palette[i] = platform::gdi::SystemPaletteColour(i);
    platform::GifAnimation::Options options;
    options.storeWholeFrames = tuning_.storeWholeFrames;
    if (!animation_.Open(file_, screen_.ScreenWidth(), screen_.ScreenHeight(), palette, options)) return false;
    // Frames or, by the first frame's period, about how many a length holds.
    const std::uint64_t periodMs = std::max<std::uint64_t>(endMs - startMs, 1);
    framesInAll_ = request_.frames != 0 ? request_.frames
                                        : static_cast<int>((request_.lengthMs + periodMs - 1) / periodMs);
  }
  // Read where the screen stands, without a copy of it per frame.
  if (!animation_.AddScreen(screen_.ScreenPixels(), endMs - startMs)) return false;
  ++frames_;
  lastDurationMs_ = endMs - startMs;
  progress_.Update(frames_, std::max(framesInAll_, frames_), animation_.BytesWritten());
  return true;
}

bool Sampler::TakeScreenshot() {
  const std::uint32_t* pixels = screen_.ScreenPixels();
  ++frames_;
  return platform::WritePng(file_, pixels, screen_.ScreenWidth(), screen_.ScreenHeight(),
                            screen_.ScreenWidth());
}

bool Sampler::Finish() {
  progress_.Finish();
  if (failed_) return false;
  if (frames_ == 0) {
    failure_ = "the saver showed nothing to record";
    return false;
  }
  errno = 0;
  if (request_.kind == RecordingRequest::Kind::Animation && !animation_.Close()) NoteFailure();
  return !failed_;
}

int Fail(const RecordingRequest& request, const std::string& reason) {
  std::fprintf(stderr, "gourdlight: cannot write \"%s\": %s\n", request.path.c_str(), reason.c_str());
  return kExitRecordingFailed;
}

}  // namespace

int RecordSaver(const RecordingRequest& request, const RecordingTuning& tuning) {
  // A recording never waits in real time, so no wake-up is needed: the
  // sampler looks for a signal at every move of the virtual clock, stops,
  // and the unfinished file is removed before the process dies by it.
  const platform::TerminationSignalCatcher signals;
  platform::ReplacementFile output(request.path);
  if (output.File() == nullptr) return Fail(request, output.Error());
  if (request.clock) platform::FixCalendarClock(*request.clock);

  auto backend = std::make_unique<platform::HeadlessBackend>(request.width, request.height);
  platform::HeadlessBackend& screen = *backend;
  // The sampler ends the run; the backend's own limit must not come first.
  screen.SetTimeLimit(kNever - 1);
  Sampler sampler(request, tuning, screen, output.File());
  screen.ObserveClock([&sampler](std::uint64_t fromMs, std::uint64_t toMs) { sampler.ClockMoves(fromMs, toMs); });
  platform::InstallBackend(std::move(backend));

  // No other instance counts: a recording shares no display with anyone.
  WinMain(platform::kProgramInstance, 0, kSaverSwitch, SW_SHOWNORMAL);
  screen.ObserveClock(nullptr);

  if (const int signo = platform::CaughtTerminationSignal()) {
    sampler.Finish();
    return platform::ExitCodeOfSignal(signo);
  }
  if (!sampler.Finish()) return Fail(request, sampler.Failure());
  if (!output.Commit()) return Fail(request, output.Error());
  return 0;
}

}  // namespace gourdlight::app
