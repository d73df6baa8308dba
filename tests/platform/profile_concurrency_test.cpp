// Two processes changing different keys of the same section at the same
// time: the lock around each read-modify-write keeps either from writing
// back a file that misses the other's latest change.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "tests/support/temp_profile.h"

namespace {

using gourdlight::testing::TempProfile;

constexpr const char* kFile = "control.ini";
constexpr int kWritesPerProcess = 150;

// Runs in the child: writes its keys one after the other, each value
// rewritten twice so that the file changes on every call.
[[noreturn]] void WriteKeys(const char* prefix) {
  bool allWritten = true;
  char key[32];
  char value[32];
  for (int i = 0; i < kWritesPerProcess; ++i) {
    std::snprintf(key, sizeof key, "%s %d", prefix, i);
    std::snprintf(value, sizeof value, "%d", i * 7);
    allWritten &= WritePrivateProfileString("Shared", key, "pending", kFile) == TRUE;
    allWritten &= WritePrivateProfileString("Shared", key, value, kFile) == TRUE;
  }
  _exit(allWritten ? 0 : 1);
}

TEST(ProfileConcurrencyTest, TwoProcessesWritingDifferentKeysLoseNeither) {
  TempProfile profile;
  profile.WriteFile(kFile, "; shared by two writers\n[Shared]\n");
  const char* prefixes[] = {"First", "Second"};
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) WriteKeys(prefixes[c]);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer reported a failed write";
  }
  int lost = 0;
  for (const char* prefix : prefixes) {
    for (int i = 0; i < kWritesPerProcess; ++i) {
      const std::string key = std::string(prefix) + " " + std::to_string(i);
      char buffer[16];
      GetPrivateProfileString("Shared", key.c_str(), "(lost)", buffer, sizeof buffer, kFile);
      if (std::string(buffer) != std::to_string(i * 7)) {
        ++lost;
        ADD_FAILURE() << key << " reads \"" << buffer << "\"";
      }
    }
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(profile.ReadFile(kFile).rfind("; shared by two writers\n[Shared]\n", 0), 0u);
}

}  // namespace
