// Whether another instance runs: the same user on the same display, whatever
// profile either uses, and never because of a lock file someone else owns,
// planted or holds.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/instance_lock.h"
#include "tests/support/temp_profile.h"

namespace gourdlight::app {
namespace {

TEST(DisplayKey, NamesTheDisplayWhicheverWayItIsWritten) {
  struct Case {
    const char* x11;
    const char* wayland;
    const char* key;
  };
  const Case cases[] = {
      {":0", nullptr, ":0"},
      {":0.1", nullptr, ":0"},
      {"unix:0", nullptr, ":0"},
      {"unix/:0.0", nullptr, ":0"},
      {":12", "wayland-0", ":12"},
      {"localhost:10.0", nullptr, "localhost:10"},
      {"tcp/far.example:3", nullptr, "far.example:3"},
      {"", "wayland-1", "wayland:wayland-1"},
      {nullptr, "wayland-0", "wayland:wayland-0"},
      {"odd", nullptr, "odd"},
      {":x", nullptr, ":x"},
      {":", nullptr, ":"},
      {"", "", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayKey(c.x11, c.wayland), c.key) << (c.x11 ? c.x11 : "null") << " " << (c.wayland ? c.wayland : "null");
  }
}

class InstanceLockTest : public ::testing::Test {
 protected:
  std::string MakeDirectory(const std::string& name, mode_t mode) {
    const std::string path = profile_.PathOf(name);
    EXPECT_EQ(mkdir(path.c_str(), mode), 0);
    EXPECT_EQ(chmod(path.c_str(), mode), 0);
    return path;
  }
  testing::TempProfile profile_;
};

TEST_F(InstanceLockTest, AnotherInstanceIsOneOnTheSameDisplay) {
  const std::string directory = MakeDirectory("runtime", 0700);
  {
    const InstanceLock first(":5", directory);
    EXPECT_FALSE(first.OtherInstanceRuns());
    const InstanceLock sameDisplay(":5", directory);
    EXPECT_TRUE(sameDisplay.OtherInstanceRuns());
    const InstanceLock otherDisplay(":6", directory);
    EXPECT_FALSE(otherDisplay.OtherInstanceRuns());
    const InstanceLock headless("", directory);
    EXPECT_FALSE(headless.OtherInstanceRuns());
  }
  // Once they have ended, the next one is the first again.
  const InstanceLock next(":5", directory);
  EXPECT_FALSE(next.OtherInstanceRuns());
}

// The lock is no longer in the profile directory: two profiles on one
// display are one display.
TEST_F(InstanceLockTest, TwoProfilesOnOneDisplayAreTwoInstances) {
  const std::string directory = MakeDirectory("runtime", 0700);
  const InstanceLock first(":5", directory);
  const testing::TempProfile anotherProfile;
  const InstanceLock second(":5", directory);
  EXPECT_TRUE(second.OtherInstanceRuns());
  EXPECT_FALSE(std::filesystem::exists(anotherProfile.PathOf("gourdlight.instances.lock")));
}

TEST_F(InstanceLockTest, TheRuntimeDirectoryCountsOnlyWhenItIsPrivate) {
  const std::string base = MakeDirectory("tmp", 0700);
  const std::string fallback = base + "/gourdlight-" + std::to_string(geteuid());
  const std::string runtime = MakeDirectory("runtime", 0700);
  EXPECT_EQ(InstanceLockDirectory(runtime.c_str(), base), runtime);
  EXPECT_FALSE(std::filesystem::exists(fallback));

  const std::string shared = MakeDirectory("shared", 01777);
  const std::string relative = "runtime";
  const std::string link = profile_.PathOf("link");
  ASSERT_EQ(symlink(runtime.c_str(), link.c_str()), 0);
  for (const char* unfit : {static_cast<const char*>(nullptr), "", relative.c_str(), shared.c_str(), link.c_str()}) {
    EXPECT_EQ(InstanceLockDirectory(unfit, base), fallback) << (unfit ? unfit : "null");
  }
  struct stat status;
  ASSERT_EQ(lstat(fallback.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_EQ(status.st_uid, geteuid());
}

TEST_F(InstanceLockTest, AFallbackThatIsNotPrivateIsRefused) {
  const std::string base = MakeDirectory("tmp", 0700);
  const std::string fallback = base + "/gourdlight-" + std::to_string(geteuid());
  // Planted by someone as a link to a directory of theirs, or left open.
  const std::string elsewhere = MakeDirectory("elsewhere", 0700);
  ASSERT_EQ(symlink(elsewhere.c_str(), fallback.c_str()), 0);
  EXPECT_EQ(InstanceLockDirectory(nullptr, base), "");
  ASSERT_EQ(unlink(fallback.c_str()), 0);
  ASSERT_EQ(mkdir(fallback.c_str(), 0777), 0);
  ASSERT_EQ(chmod(fallback.c_str(), 0777), 0);
  EXPECT_EQ(InstanceLockDirectory(nullptr, base), "");
}

// A link in place of the lock file is not followed: nothing is made where
// it points, and the instance is alone.
TEST_F(InstanceLockTest, ALinkInPlaceOfTheLockIsNotFollowed) {
  const std::string directory = MakeDirectory("runtime", 0700);
  const std::string target = profile_.PathOf("victim");
  ASSERT_EQ(symlink(target.c_str(), (directory + "/gourdlight-:5.instances.lock").c_str()), 0);
  const InstanceLock first(":5", directory);
  const InstanceLock second(":5", directory);
  EXPECT_FALSE(second.OtherInstanceRuns());
  EXPECT_FALSE(std::filesystem::exists(target));
}

// A lock file that belongs to another user is not this user's instance,
// even while it is held.
TEST_F(InstanceLockTest, ALockOfAnotherUserIsNoInstance) {
  if (geteuid() != 0) GTEST_SKIP() << "making a file of another user needs root";
  const std::string directory = MakeDirectory("runtime", 0700);
  const std::string path = directory + "/gourdlight-:5.instances.lock";
  const int file = open(path.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(file, 0);
  ASSERT_EQ(fchown(file, 65534, 65534), 0);
  ASSERT_EQ(flock(file, LOCK_SH), 0);
  const InstanceLock starting(":5", directory);
  EXPECT_FALSE(starting.OtherInstanceRuns());
  close(file);
}

}  // namespace
}  // namespace gourdlight::app
