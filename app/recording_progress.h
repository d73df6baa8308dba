// The progress bar of a recording: frames done of all, and the file's size
// so far, redrawn in place on standard error.  It appears only on a
// terminal, and only once a recording has run for more than a second, so
// short recordings and scripts that collect the output see nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

namespace gourdlight::app {

class RecordingProgress {
 public:
  // Seconds of wall time since some fixed moment.
  using WallClock = std::function<double()>;

  // Draws on `out` when `terminal` says it is one.
  RecordingProgress(std::FILE* out, bool terminal, WallClock wallClock);
  // Draws on standard error when it is a terminal, by the steady clock.
  static RecordingProgress OnStandardError();

  void Update(int framesDone, int framesInAll, std::uint64_t bytes);
  // Ends the bar's line, when one was drawn.
  void Finish();

 private:
  std::FILE* out_;
  bool terminal_;
  WallClock wallClock_;
  double startedAt_;
  double drawnAt_ = -1;
  bool drawn_ = false;
};

}  // namespace gourdlight::app
