// The bar is redrawn at most ten times a second and always at the last frame;
// a carriage return puts each drawing over the one before.
#include "app/recording_progress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace gourdlight::app {
namespace {

// Draws a text bar from the frame counts given to Update, which decides by the injected wall clock
// whether to draw at all. Update sets drawn_ and drawnAt_ to space out the redraws, and Finish
// uses drawn_ to end the line only if there is one.
constexpr double kQuietSeconds = 1.0;
constexpr double kRedrawSeconds = 0.1;
constexpr int kBarWidth = 30;

std::string Size(std::uint64_t bytes) {
  char text[32];
  if (bytes < 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024 * 1024));
  }
  return text;
}

}  // namespace

// startedAt_ must be declared after wallClock_: it calls the member, because the parameter has
// already been moved from.
RecordingProgress::RecordingProgress(std::FILE* out, bool terminal, WallClock wallClock)
    : out_(out), terminal_(terminal), wallClock_(std::move(wallClock)), startedAt_(wallClock_()) {}

RecordingProgress RecordingProgress::OnStandardError() {
  return RecordingProgress(stderr, isatty(STDERR_FILENO) == 1, [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  });
}

void RecordingProgress::Update(int framesDone, int framesInAll, std::uint64_t bytes) {
  if (!terminal_ || framesInAll <= 0) return;
  const double now = wallClock_();
  // This test comes before the last-frame exception below, so a short recording draws nothing even
  // at its end.
  if (now - startedAt_ <= kQuietSeconds) return;
  if (framesDone < framesInAll && drawn_ && now - drawnAt_ < kRedrawSeconds) return;
  const int done = std::clamp(framesDone, 0, framesInAll);
  // Widened to 64 bits so the product cannot overflow; division rounds down, so 45 of 200 frames
  // fill 1350 / 200 = 6 places.
  const int filled = static_cast<int>(static_cast<std::int64_t>(done) * kBarWidth / framesInAll);
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '-');
  std::fprintf(out_, "\rrecording [%s] %d/%d frames, %s ", bar.c_str(), done, framesInAll, Size(bytes).c_str());
  std::fflush(out_);
  drawn_ = true;
  drawnAt_ = now;
}

void RecordingProgress::Finish() {
  if (!drawn_) return;
  std::fputc('\n', out_);
  std::fflush(out_);
  // Makes a second Finish do nothing.
  drawn_ = false;
}

}  // namespace gourdlight::app
