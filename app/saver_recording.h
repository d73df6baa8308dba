// Recording: the saver runs on the headless backend's virtual screen and
// clock, exactly as it runs anywhere (its own window procedure and timer),
// while the backend's clock observer samples what the screen shows between
// one moment and the next.  The samples become an animated GIF or one PNG
// screenshot, written beside the target and renamed into place at the end.
#pragma once

#include "app/recording_options.h"

namespace gourdlight::app {

inline constexpr int kExitRecordingFailed = 2;

struct RecordingTuning {
  // Store every frame whole instead of its changed rectangle: the baseline
  // the benchmarks compare the file size with.
  bool storeWholeFrames = false;
  // Draw the progress bar on standard error when it is a terminal.
  bool showProgress = true;
};

// Runs the saver until the request is met and writes the file.  Returns 0,
// kExitRecordingFailed after one line on standard error (the file cannot be
// written, or the saver showed nothing to record), or 128 + the signal when
// SIGINT or SIGTERM stopped it; in both failures no file is left behind.
// Needs the program's resources installed; installs a backend of its own.
int RecordSaver(const RecordingRequest& request, const RecordingTuning& tuning = {});

}  // namespace gourdlight::app
