// The nights of the monitors the saver's own window does not show.  Each such
// monitor has a cover (see platform/backend/sdl/sdl_monitors.h), and each
// cover gets a process of this program of its own that draws into it through
// --window-id, the way saver daemons run one program per screen: the scene
// keeps its one-screen, process-wide form, and every monitor is a screen of
// its size to it.  Input, the grab and the password prompt stay with the
// saver's process; a helper takes no input and grabs nothing.
//
// A helper ends with its cover, and with the saver however the saver ends:
// told to (SIGTERM) when its monitor goes or the saver's window closes, by
// the parent-death signal when the saver's process dies, and by the loss of
// its window or display when the X server lets the saver's covers go.
//
// On Wayland only the saver's process may show anything, so there a helper
// draws each further output's night into a frame it shares with the saver
// (--output-night, see app/output_night.h), and the saver shows it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/wayland/output_night.h"

namespace gourdlight::app {

class MonitorHelpers {
 public:
  // `passOn`: the option words every helper is given too (the settings of
  // this run, --scale, --fps).
  explicit MonitorHelpers(std::vector<std::string> passOn);
  ~MonitorHelpers();  // ends every helper still running
  MonitorHelpers(const MonitorHelpers&) = delete;
  MonitorHelpers& operator=(const MonitorHelpers&) = delete;

  // Starts a helper for each new cover and ends the helpers of covers that
  // went; an empty list ends them all and waits (briefly) until they have.
  void Follow(const std::vector<platform::MonitorCover>& covers);
  // The same for the further outputs of the Wayland saver.  A night is
  // started only while its shared frame's descriptors are given; one whose
  // helper died is not started again here (the backend makes a new night).
  void Follow(const std::vector<platform::OutputNight>& nights);

 private:
  // One helper to run: `key` names it while it is to run, `where` is the
  // option that says where it draws, the two descriptors (or -1) go to it
  // as kOutputNightFrameFd and kOutputNightChannelFd.
  struct Job {
    unsigned long key = 0;
    std::vector<std::string> where;
    int frameFd = -1;
    int channelFd = -1;
    bool startable = true;
  };
  struct Helper {
    unsigned long key = 0;
    pid_t pid = -1;
  };
  void FollowJobs(const std::vector<Job>& jobs);
  void Start(const Job& job);
  void EndAll();

  std::string program_;  // this program's file, for the helpers
  std::vector<std::string> passOn_;
  std::vector<Helper> helpers_;
  std::vector<pid_t> ending_;  // told to end, not yet reaped
};

// The option that marks a helper, with the saver's process id after it.
inline constexpr char kHelperOfOption[] = "--helper-of";

// In a helper: arranges for SIGTERM when `parent` dies, and returns false
// when it has died already (the helper then ends at once).
bool TieToParent(pid_t parent);

}  // namespace gourdlight::app
