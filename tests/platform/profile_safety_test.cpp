// Profile places that are not the user's alone: a profile directory or file
// of another user, or one that others may write, a control.ini that is a
// link into such a place, a lock that is a link or another user's, and a
// lock that another program keeps.  Each is refused (or given up on after a
// bounded wait) without touching anything, with one line on stderr that
// says why.  Making files another user's needs the superuser, which the
// continuous integration runs as; elsewhere those cases are skipped.
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "tests/support/temp_profile.h"

namespace {

using gourdlight::testing::TempProfile;

constexpr const char* kFile = "control.ini";
constexpr uid_t kOtherUser = 12345;
constexpr gid_t kOtherGroup = 12345;
const std::string kBefore = "[ScreenSaver.Gourdlight]\nPWProtected=1\n";

struct HostileCase {
  const char* name;
  bool needsSuperuser;
  // Prepares the profile; returns the path whose contents must stay as they were.
  std::function<std::string(const TempProfile&)> make;
  const char* line;  // what stderr says
};

std::string Path(const TempProfile& p, const char* name) { return p.PathOf(name); }

// A preparation that did not happen would test nothing.
void Must(int result, const char* what) { EXPECT_EQ(result, 0) << what << ": " << std::strerror(errno); }

const HostileCase kHostile[] = {
    {"a profile directory others may write", false,
     [](const TempProfile& p) {
       p.WriteFile(kFile, kBefore);
       Must(chmod(p.Directory().c_str(), 0777), "chmod");
       return Path(p, kFile);
     },
     "others may change what is in the folder"},
    {"a profile directory of another user", true,
     [](const TempProfile& p) {
       p.WriteFile(kFile, kBefore);
       Must(chown(p.Directory().c_str(), kOtherUser, kOtherGroup), "chown");
       return Path(p, kFile);
     },
     "the folder belongs to another user"},
    {"a control.ini of another user", true,
     [](const TempProfile& p) {
       p.WriteFile(kFile, kBefore);
       Must(chown(Path(p, kFile).c_str(), kOtherUser, kOtherGroup), "chown");
       return Path(p, kFile);
     },
     "it belongs to another user"},
    {"a control.ini another group may write", true,
     [](const TempProfile& p) {
       p.WriteFile(kFile, kBefore);
       Must(chown(Path(p, kFile).c_str(), geteuid(), kOtherGroup), "chown");
       Must(chmod(Path(p, kFile).c_str(), 0660), "chmod");
       return Path(p, kFile);
     },
     "others may change it"},
    {"a control.ini everyone may write", false,
     [](const TempProfile& p) {
       p.WriteFile(kFile, kBefore);
       Must(chmod(Path(p, kFile).c_str(), 0666), "chmod");
       return Path(p, kFile);
     },
     "others may change it"},
    {"a link to another user's file", true,
     [](const TempProfile& p) {
       p.WriteFile("victim.ini", kBefore);
       Must(chown(Path(p, "victim.ini").c_str(), kOtherUser, kOtherGroup), "chown");
       Must(symlink("victim.ini", Path(p, kFile).c_str()), "symlink");
       return Path(p, "victim.ini");
     },
     "it belongs to another user"},
    {"a link into a folder others may write", false,
     [](const TempProfile& p) {
       std::filesystem::create_directory(Path(p, "shared"));
       Must(chmod(Path(p, "shared").c_str(), 0777), "chmod");
       p.WriteFile("shared/victim.ini", kBefore);
       Must(symlink("shared/victim.ini", Path(p, kFile).c_str()), "symlink");
       return Path(p, "shared/victim.ini");
     },
     "others may change what is in the folder"},
};

class ProfileSafetyTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(ProfileSafetyTest, IsRefusedForReadingAndWritingWithOneLine) {
  const HostileCase& c = GetParam();
  if (c.needsSuperuser && geteuid() != 0) GTEST_SKIP() << "only the superuser can give files to another user";
  TempProfile profile;
  const std::string kept = c.make(profile);
  const auto entries = [&] {
    std::string names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(profile.Directory())) {
      names += entry.path().string() + "\n";
    }
    return names;
  };
  const std::string entriesBefore = entries();

  testing::internal::CaptureStderr();
  EXPECT_EQ(static_cast<std::int16_t>(GetPrivateProfileInt("ScreenSaver.Gourdlight", "PWProtected", 7, kFile)), 7);
  EXPECT_TRUE(platform::LastProfileReadFailed());
  EXPECT_EQ(WritePrivateProfileString("ScreenSaver.Gourdlight", "PWProtected", "0", kFile), FALSE);
  EXPECT_EQ(platform::LastProfileWriteFailure(), platform::ProfileWriteFailure::kNotSafe);
  EXPECT_EQ(WritePrivateProfileString("ScreenSaver.Gourdlight", "PWProtected", "0", kFile), FALSE);
  const std::string said = testing::internal::GetCapturedStderr();

  std::error_code ignored;
  std::string contents;
  if (FILE* file = std::fopen(kept.c_str(), "rb")) {
    char buffer[256];
    contents.assign(buffer, std::fread(buffer, 1, sizeof buffer, file));
    std::fclose(file);
  }
  EXPECT_EQ(contents, kBefore);
  EXPECT_EQ(entries(), entriesBefore) << "a lock or a temporary file was made";
  EXPECT_NE(said.find(std::string("gourdlight: not using ")), std::string::npos) << said;
  EXPECT_NE(said.find(c.line), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "more than one line: " << said;
  chmod(profile.Directory().c_str(), 0700);  // so that the directory can be removed
}

INSTANTIATE_TEST_SUITE_P(Places, ProfileSafetyTest, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

// The user's own group may write: with one private group per user, that
// group is the user alone.
TEST(ProfileSafety, TheUsersOwnGroupMayWrite) {
  TempProfile profile;
  profile.WriteFile(kFile, kBefore);
  ASSERT_EQ(chmod(profile.PathOf(kFile).c_str(), 0660), 0);
  ASSERT_EQ(chown(profile.PathOf(kFile).c_str(), geteuid(), getegid()), 0);
  EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Gourdlight", "PWProtected", 7, kFile), 1u);
  EXPECT_FALSE(platform::LastProfileReadFailed());
  EXPECT_EQ(WritePrivateProfileString("ScreenSaver.Gourdlight", "PWProtected", "0", kFile), TRUE);
}

// A lock that is a link, or another user's, is never used, and stderr
// says so in one line, as for the other places that are not the user's.
struct HostileLock {
  const char* name;
  bool needsSuperuser;
  void (*make)(const TempProfile& p);
  const char* line;
};

const HostileLock kHostileLocks[] = {
    {"a symbolic link", false,
     [](const TempProfile& p) { ASSERT_EQ(symlink("elsewhere", p.PathOf("control.ini.lock").c_str()), 0); },
     "control.ini.lock: it is a symbolic link\n"},
    {"a link that leads nowhere", false,
     [](const TempProfile& p) { ASSERT_EQ(symlink("nowhere", p.PathOf("control.ini.lock").c_str()), 0); },
     "control.ini.lock: it is a symbolic link\n"},
    {"another user's", true,
     [](const TempProfile& p) {
       p.WriteFile("control.ini.lock", "");
       ASSERT_EQ(chown(p.PathOf("control.ini.lock").c_str(), kOtherUser, kOtherGroup), 0);
     },
     "control.ini.lock: it belongs to another user\n"},
};

TEST(ProfileSafety, ALockThatIsALinkOrAnotherUsersIsRefusedWithOneLine) {
  for (const HostileLock& c : kHostileLocks) {
    SCOPED_TRACE(c.name);
    if (c.needsSuperuser && geteuid() != 0) continue;  // only the superuser can give a lock to another user
    TempProfile profile;
    profile.WriteFile(kFile, kBefore);
    profile.WriteFile("elsewhere", "kept");
    c.make(profile);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WritePrivateProfileString("ScreenSaver.Gourdlight", "PWProtected", "0", kFile), FALSE);
    EXPECT_EQ(platform::LastProfileWriteFailure(), platform::ProfileWriteFailure::kNotSafe);
    EXPECT_EQ(WritePrivateProfileString("ScreenSaver.Gourdlight", "PWProtected", "0", kFile), FALSE);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(profile.ReadFile(kFile), kBefore);
    EXPECT_EQ(profile.ReadFile("elsewhere"), "kept");
    EXPECT_FALSE(profile.FileExists("nowhere")) << "the write followed the link";
    EXPECT_EQ(said, "gourdlight: not using " + profile.PathOf(c.line)) << "not exactly one line";
  }
}

// A lock another program keeps fails the write after a bounded wait,
// leaving the file as it was; once let go, the same write goes through.
TEST(ProfileSafety, ALockKeptByAnotherProgramFailsTheWriteInTime) {
  TempProfile profile;
  profile.WriteFile(kFile, kBefore);
  const int held = open(profile.PathOf("control.ini.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);  // another open of the file: as another program's
  EXPECT_EQ(WritePrivateProfileString("ScreenSaver.Gourdlight", "PWProtected", "0", kFile), FALSE);
  EXPECT_EQ(platform::LastProfileWriteFailure(), platform::ProfileWriteFailure::kLocked);
  EXPECT_EQ(profile.ReadFile(kFile), kBefore);
  close(held);
  EXPECT_EQ(WritePrivateProfileString("ScreenSaver.Gourdlight", "PWProtected", "0", kFile), TRUE);
  EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Gourdlight", "PWProtected", 7, kFile), 0u);
}

}  // namespace
