// The helper that draws one further output of a Wayland saver, run as that
// saver runs it: this test is its saver, makes the shared frame and reads
// what the helper publishes into it.  No display is needed: the helper
// composes on a virtual screen and only the shared frame shows it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/output_night.h"
#include "platform/backend/shared_frame/shared_frame.h"

extern char** environ;

namespace gourdlight::app {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr auto kPatience = std::chrono::seconds(20);

bool IsPumpkinOrange(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF;
  const int g = (pixel >> 8) & 0xFF;
  const int b = pixel & 0xFF;
  return r >= 140 && g >= 40 && g * 4 <= r * 3 && b * 2 <= g;
}

int PumpkinPixels(const std::vector<std::uint32_t>& frame) {
  int count = 0;
  for (std::uint32_t pixel : frame) count += IsPumpkinOrange(pixel) ? 1 : 0;
  return count;
}

// Starts the helper with the shared frame's ends at the descriptors it
// expects and `parent` as the saver it draws for.
pid_t StartHelper(platform::SharedFrameReceiver& night, pid_t parent, const std::string& size) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, night.DrawerFrameFd(), kOutputNightFrameFd);
  posix_spawn_file_actions_adddup2(&actions, night.DrawerChannelFd(), kOutputNightChannelFd);
  const std::string parentText = std::to_string(parent);
  std::vector<std::string> words{GOURDLIGHT_BINARY, "--output-night", "1:" + size, "--helper-of", parentText};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, GOURDLIGHT_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  night.CloseDrawerEnds();
  return pid;
}

// The exit code once it has ended within the patience, else -1 (and it is
// killed).
int WaitForEnd(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

TEST(OutputNight, TheHelperPublishesAMovingNightAndEndsWhenItsSaverLetsGo) {
  auto night = platform::SharedFrameReceiver::Make(kWidth, kHeight);
  ASSERT_TRUE(night);
  const pid_t helper = StartHelper(*night, getpid(), std::to_string(kWidth) + "x" + std::to_string(kHeight));
  ASSERT_GT(helper, 0);
  std::vector<std::uint32_t> frame;
  std::vector<platform::ScreenRect> changed;
  std::vector<std::uint32_t> firstWithPumpkins;
  bool moved = false;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!moved && std::chrono::steady_clock::now() < deadline) {
    if (night->Receive(frame, changed) == platform::SharedFrameReceiver::Outcome::Gone) break;
    if (firstWithPumpkins.empty() && PumpkinPixels(frame) > 300) firstWithPumpkins = frame;
    moved = !firstWithPumpkins.empty() && PumpkinPixels(frame) > 300 && frame != firstWithPumpkins;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(firstWithPumpkins.empty()) << "no night with pumpkins came";
  EXPECT_TRUE(moved) << "the night did not move";
  for (const platform::ScreenRect& box : changed) {
    EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= kWidth && box.y + box.height <= kHeight);
  }
  // The saver lets go of the frame: the helper ends by itself, with 0.
  night.reset();
  EXPECT_EQ(WaitForEnd(helper), 0);
}

// A helper told it draws for a process that is not its parent (its saver
// has gone already) ends at once and draws nothing.
TEST(OutputNight, AHelperWhoseSaverIsNotItsParentEndsAtOnce) {
  auto night = platform::SharedFrameReceiver::Make(kWidth, kHeight);
  ASSERT_TRUE(night);
  const pid_t helper = StartHelper(*night, getppid(), std::to_string(kWidth) + "x" + std::to_string(kHeight));
  ASSERT_GT(helper, 0);
  EXPECT_EQ(WaitForEnd(helper), 0);
  std::vector<std::uint32_t> frame;
  std::vector<platform::ScreenRect> changed;
  EXPECT_EQ(night->Receive(frame, changed), platform::SharedFrameReceiver::Outcome::Gone);
  EXPECT_EQ(PumpkinPixels(frame), 0);
}

// Told another size than the frame it was given, it draws nothing and says
// why.
TEST(OutputNight, AHelperGivenAFrameOfAnotherSizeRefuses) {
  auto night = platform::SharedFrameReceiver::Make(kWidth, kHeight);
  ASSERT_TRUE(night);
  const pid_t helper = StartHelper(*night, getpid(), "641x360");
  ASSERT_GT(helper, 0);
  EXPECT_NE(WaitForEnd(helper), 0);
}

}  // namespace
}  // namespace gourdlight::app
