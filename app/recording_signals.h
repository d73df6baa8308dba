// SIGINT and SIGTERM during a recording: the handler only notes the signal,
// the recorder sees it at the next frame and stops, the unfinished file is
// removed, and the process then dies by that signal.  A second signal before
// the first was acted on ends the process at once, the default way.
#pragma once

namespace gourdlight::app {

class RecordingSignals {
 public:
  RecordingSignals();   // installs the handlers
  ~RecordingSignals();  // puts the previous ones back
  RecordingSignals(const RecordingSignals&) = delete;
  RecordingSignals& operator=(const RecordingSignals&) = delete;

  // The signal that arrived, or 0.
  static int Received();
};

}  // namespace gourdlight::app
