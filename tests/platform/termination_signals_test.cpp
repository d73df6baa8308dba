// The termination signals as the program catches them: the first one is
// noted and wakes a waiting loop, a second one ends the process at once,
// the handlers before the catcher come back after it, and a caught signal
// can still end the process the signal's own way.  What would end the
// process runs in a death test's child.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "platform/kernel/termination_signals.h"

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT};

// A pipe like a waiting loop's: the writing end does not block.
struct WakePipe {
  int ends[2] = {-1, -1};
  WakePipe() {
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) ends[0] = ends[1] = -1;
  }
  ~WakePipe() {
    for (int end : ends) {
      if (end >= 0) close(end);
    }
  }
  // How many bytes wait, each of them the catcher's.
  int WakeBytes() const {
    int count = 0;
    char byte = 0;
    while (read(ends[0], &byte, 1) == 1) {
      if (byte != platform::kTerminationWakeByte) return -1;
      ++count;
    }
    return count;
  }
};

// Sets a signal's action for the test and puts the old one back after it.
class SignalAction {
 public:
  SignalAction(int signo, void (*handler)(int)) : signo_(signo) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signo, &action, &previous_);
  }
  ~SignalAction() { sigaction(signo_, &previous_, nullptr); }
  SignalAction(const SignalAction&) = delete;
  SignalAction& operator=(const SignalAction&) = delete;

 private:
  int signo_;
  struct sigaction previous_ {};
};

void (*CurrentHandler(int signo))(int) {
  struct sigaction now {};
  sigaction(signo, nullptr, &now);
  return now.sa_handler;
}

TEST(TerminationSignalsTest, TheFirstSignalIsNotedWakesTheLoopAndOutlivesTheCatcher) {
  for (int signo : kTerminationSignals) {
    SCOPED_TRACE(signo);
    // Whatever was there before comes back: here, ignoring both.
    const SignalAction ignoreInterrupt(SIGINT, SIG_IGN);
    const SignalAction ignoreTerminate(SIGTERM, SIG_IGN);
    WakePipe wake;
    ASSERT_GE(wake.ends[1], 0);
    {
      const platform::TerminationSignalCatcher catcher(wake.ends[1]);
      EXPECT_EQ(platform::CaughtTerminationSignal(), 0);
      EXPECT_NE(CurrentHandler(signo), SIG_IGN);
      ASSERT_EQ(std::raise(signo), 0);
      EXPECT_EQ(platform::CaughtTerminationSignal(), signo);
      EXPECT_EQ(wake.WakeBytes(), 1);
    }
    EXPECT_EQ(CurrentHandler(SIGINT), SIG_IGN);
    EXPECT_EQ(CurrentHandler(SIGTERM), SIG_IGN);
    EXPECT_EQ(platform::CaughtTerminationSignal(), signo);
  }
}

TEST(TerminationSignalsTest, ANewCatcherStartsWithNoSignal) {
  const SignalAction ignoreTerminate(SIGTERM, SIG_IGN);
  {
    const platform::TerminationSignalCatcher first;
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(platform::CaughtTerminationSignal(), SIGTERM);
  }
  const platform::TerminationSignalCatcher second;
  EXPECT_EQ(platform::CaughtTerminationSignal(), 0);
}

TEST(TerminationSignalsDeathTest, ASecondSignalEndsTheProcessAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signo : kTerminationSignals) {
    SCOPED_TRACE(signo);
    EXPECT_EXIT(
        {
          const platform::TerminationSignalCatcher catcher;
          std::raise(signo);
          std::raise(signo);
          _exit(0);
        },
        ::testing::KilledBySignal(signo), "");
  }
}

TEST(TerminationSignalsDeathTest, DieBySignalEndsTheProcessEvenWithTheSignalCaughtOrBlocked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signo : kTerminationSignals) {
    SCOPED_TRACE(signo);
    EXPECT_EXIT(
        {
          const platform::TerminationSignalCatcher catcher;
          sigset_t blocked;
          sigemptyset(&blocked);
          sigaddset(&blocked, signo);
          sigprocmask(SIG_BLOCK, &blocked, nullptr);
          platform::DieBySignal(signo);
          _exit(0);
        },
        ::testing::KilledBySignal(signo), "");
  }
}

TEST(TerminationSignalsTest, ExitCodesOfSignalsAreTheShellsAndOnlyThoseMapBack) {
  for (int signo : kTerminationSignals) {
    SCOPED_TRACE(signo);
    // What a shell reports in $? for a process the signal ended.
    EXPECT_EQ(platform::ExitCodeOfSignal(signo), 128 + signo);
    EXPECT_EQ(platform::SignalOfExitCode(platform::ExitCodeOfSignal(signo)), signo);
  }
  for (int code : {0, 1, 2, 127, 128, 128 + NSIG, 255 + NSIG, -1}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(platform::SignalOfExitCode(code), 0);
  }
}

}  // namespace
