// The helpers are started with posix_spawn, not fork: the saver's process
// has threads of its own (the signal helper) by the time monitors appear.
#include "app/monitor_helpers.h"

#include "app/output_night.h"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

extern char** environ;

namespace gourdlight::app {
namespace {

// How long the end of the saver waits for its helpers before it kills them.
constexpr auto kEndingGrace = std::chrono::milliseconds(1000);

std::string OwnProgram() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "/proc/self/exe";
  return std::string(path, static_cast<std::size_t>(length));
}

std::string Hex(unsigned long window) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

bool Reaped(pid_t pid) {
  int status = 0;
  const pid_t result = waitpid(pid, &status, WNOHANG);
  return result == pid || result < 0;
}

}  // namespace

MonitorHelpers::MonitorHelpers(std::vector<std::string> passOn) : program_(OwnProgram()), passOn_(std::move(passOn)) {}

MonitorHelpers::~MonitorHelpers() { EndAll(); }

void MonitorHelpers::Follow(const std::vector<platform::MonitorCover>& covers) {
  std::vector<Job> jobs;
  for (const platform::MonitorCover& cover : covers) {
    jobs.push_back(Job{cover.window, {"--window-id", Hex(cover.window)}});
  }
  FollowJobs(jobs);
}

void MonitorHelpers::Follow(const std::vector<platform::OutputNight>& nights) {
  std::vector<Job> jobs;
  for (const platform::OutputNight& night : nights) {
    const std::string where = std::to_string(night.number) + ":" + std::to_string(night.width) + "x" +
                              std::to_string(night.height);
    jobs.push_back(Job{night.number, {"--output-night", where}, night.frameFd, night.channelFd,
                       night.frameFd >= 0 && night.channelFd >= 0});
  }
  FollowJobs(jobs);
}

void MonitorHelpers::FollowJobs(const std::vector<Job>& jobs) {
  if (jobs.empty()) {
    EndAll();
    return;
  }
  // The helpers of covers that went are told to end; they are reaped on a
  // later change or at the end.
  for (auto it = helpers_.begin(); it != helpers_.end();) {
    const bool kept = std::any_of(jobs.begin(), jobs.end(), [&](const Job& job) { return job.key == it->key; });
    // One that ended by itself is started again below while its cover stays.
    if (Reaped(it->pid)) {
      it = helpers_.erase(it);
      continue;
    }
    if (kept) {
      ++it;
      continue;
    }
    kill(it->pid, SIGTERM);
    ending_.push_back(it->pid);
    it = helpers_.erase(it);
  }
  ending_.erase(std::remove_if(ending_.begin(), ending_.end(), Reaped), ending_.end());
  for (const Job& job : jobs) {
    const bool running =
        std::any_of(helpers_.begin(), helpers_.end(), [&](const Helper& helper) { return helper.key == job.key; });
    if (!running && job.startable) Start(job);
  }
}

void MonitorHelpers::Start(const Job& job) {
  const std::string parent = std::to_string(getpid());
  std::vector<std::string> words{program_};
  words.insert(words.end(), job.where.begin(), job.where.end());
  words.insert(words.end(), {kHelperOfOption, parent});
  words.insert(words.end(), passOn_.begin(), passOn_.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The shared frame's descriptors go to the helper at fixed numbers.  They
  // are first copied above those numbers, so that neither copy overwrites
  // the other; the copies (close-on-exec) go again after the start.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int frame = -1;
  int channel = -1;
  if (job.frameFd >= 0 && job.channelFd >= 0) {
    frame = fcntl(job.frameFd, F_DUPFD_CLOEXEC, 10);
    channel = fcntl(job.channelFd, F_DUPFD_CLOEXEC, 10);
    if (frame >= 0 && channel >= 0) {
      posix_spawn_file_actions_adddup2(&actions, frame, kOutputNightFrameFd);
      posix_spawn_file_actions_adddup2(&actions, channel, kOutputNightChannelFd);
    }
  }
  pid_t pid = -1;
  const bool handedOver = job.frameFd < 0 || (frame >= 0 && channel >= 0);
  const bool started =
      handedOver && posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (frame >= 0) close(frame);
  if (channel >= 0) close(channel);
  if (!started) {
    std::fprintf(stderr, "gourdlight: cannot start the night of another monitor\n");
    return;
  }
  helpers_.push_back(Helper{job.key, pid});
}

void MonitorHelpers::EndAll() {
  for (const Helper& helper : helpers_) {
    kill(helper.pid, SIGTERM);
    ending_.push_back(helper.pid);
  }
  helpers_.clear();
  const auto deadline = std::chrono::steady_clock::now() + kEndingGrace;
  for (;;) {
    ending_.erase(std::remove_if(ending_.begin(), ending_.end(), Reaped), ending_.end());
    if (ending_.empty() || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One that is stuck is not left behind.
  for (pid_t pid : ending_) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  ending_.clear();
}

bool TieToParent(pid_t parent) {
  if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) return false;
  // The parent may have died before the signal was asked for.
  return getppid() == parent;
}

}  // namespace gourdlight::app
