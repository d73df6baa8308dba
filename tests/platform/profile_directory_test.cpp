// Where a bare profile file name lives: $GOURDLIGHT_HOME, else
// $XDG_CONFIG_HOME/gourdlight, else ~/.config/gourdlight, made private
// (mode 0700) when it does not exist yet; and the cache directory beside it.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_directory.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_profile.h"

namespace {

using gourdlight::testing::ScopedVariable;
using gourdlight::testing::TempProfile;

// Checks which directory the environment selects for profiles and for the cache, and with what
// permissions it is made. Each table case takes a fresh scratch directory, points the variables
// into it, and only then asks the platform code, so the answer has to follow the environment on
// every call. The mode helper returns 0 for a path that is missing or not a directory, so
// comparing with 0700 also proves that the directory was created. The remaining tests cover
// failure, existing directories and names that already carry a path.
mode_t DirectoryMode(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 0;
  return info.st_mode & 07777;
}

TEST(ProfileDirectoryTest, ChosenFromTheEnvironmentAndCreatedPrivate) {
  struct Case {
    const char* name;
    const char* gourdlightHome;  // relative to the scratch directory; null: unset
    const char* xdgConfigHome;   // the same; "relative" stands for a relative path
    const char* expected;        // relative to the scratch directory
  };
  const Case cases[] = {
      {"own variable first", "own/dir", "xdg", "own/dir"},
      {"own variable, trailing slash dropped", "own/dir//", nullptr, "own/dir"},
      {"empty own variable is not used", "", "xdg", "xdg/gourdlight"},
      {"XDG config home next", nullptr, "xdg", "xdg/gourdlight"},
      {"relative XDG config home is not used", nullptr, "relative", "home/.config/gourdlight"},
      {"home last", nullptr, nullptr, "home/.config/gourdlight"},
  };
  for (const Case& c : cases) {
    TempProfile scratch;
    const std::string base = scratch.Directory() + "/";
    // An empty setting has to stay empty; prefixed with the base it would become the scratch
    // directory itself, a usable path.
    const std::string own = c.gourdlightHome != nullptr && *c.gourdlightHome != '\0' ? base + c.gourdlightHome : "";
    std::string xdg;
    // The word "relative" is a marker: it becomes "relative/config", with no leading slash, while
    // other values become absolute paths under the scratch directory.
    if (c.xdgConfigHome != nullptr) xdg = std::string(c.xdgConfigHome) == "relative" ? "relative/config" : base + c.xdgConfigHome;
    ScopedVariable home("HOME", (base + "home").c_str());
    // Null and empty are kept apart here, since `own` is "" for both: null is passed on as null,
    // empty as an empty string.
    ScopedVariable ownVariable("GOURDLIGHT_HOME", c.gourdlightHome != nullptr ? own.c_str() : nullptr);
    ScopedVariable xdgVariable("XDG_CONFIG_HOME", c.xdgConfigHome != nullptr ? xdg.c_str() : nullptr);

    // Nothing has created this directory or its parents yet; for the last case that means home,
    // .config and gourdlight.
    const std::string directory = platform::ProfileDirectory();
    EXPECT_EQ(directory, base + c.expected) << c.name;
    EXPECT_EQ(DirectoryMode(directory), 0700u) << c.name;
    EXPECT_EQ(platform::ProfilePath("control.ini"), base + c.expected + "/control.ini") << c.name;
  }
}

TEST(ProfileDirectoryTest, CacheDirectoryChosenFromTheEnvironmentAndCreatedPrivate) {
  struct Case {
    const char* name;
    const char* xdgCacheHome;  // relative to the scratch directory; "relative" a relative path; null: unset
    const char* expected;      // relative to the scratch directory
  };
  const Case cases[] = {
      {"XDG cache home first", "xdg", "xdg/gourdlight"},
      {"relative XDG cache home is not used", "relative", "home/.cache/gourdlight"},
      {"home otherwise", nullptr, "home/.cache/gourdlight"},
  };
  for (const Case& c : cases) {
    TempProfile scratch;
    const std::string base = scratch.Directory() + "/";
    std::string xdg;
    // The marker works as in the profile test: "relative/cache" must be passed over in favour of
    // home/.cache/gourdlight.
    if (c.xdgCacheHome != nullptr) xdg = std::string(c.xdgCacheHome) == "relative" ? "relative/cache" : base + c.xdgCacheHome;
    ScopedVariable home("HOME", (base + "home").c_str());
    ScopedVariable xdgVariable("XDG_CACHE_HOME", c.xdgCacheHome != nullptr ? xdg.c_str() : nullptr);

    const std::string directory = platform::CacheDirectory();
    EXPECT_EQ(directory, base + c.expected) << c.name;
    EXPECT_EQ(DirectoryMode(directory), 0700u) << c.name;
  }
}

TEST(ProfileDirectoryTest, NoCacheDirectoryWhereNoneCanBeMade) {
  // /dev/null is not a directory, so nothing can be created below it, not even by the superuser.
  ScopedVariable home("HOME", "/dev/null");
  ScopedVariable xdgVariable("XDG_CACHE_HOME", nullptr);
  // Failure is reported as an empty string, which callers must check before appending a file name.
  EXPECT_EQ(platform::CacheDirectory(), "");
}

TEST(ProfileDirectoryTest, ExistingDirectoryKeepsItsMode) {
  TempProfile scratch;
  // 0750 differs from the 0700 given to new directories, so a mode reset on an existing one would
  // show.
  ASSERT_EQ(chmod(scratch.Directory().c_str(), 0750), 0);
  EXPECT_EQ(platform::ProfileDirectory(), scratch.Directory());
  EXPECT_EQ(DirectoryMode(scratch.Directory()), 0750u);
}

TEST(ProfileDirectoryTest, BareNameWritesIntoTheProfileDirectory) {
  TempProfile scratch;
  const std::string nested = scratch.Directory() + "/not/yet/there";
  ScopedVariable ownVariable("GOURDLIGHT_HOME", nested.c_str());
  // The write itself has to create all three missing levels, as ProfileDirectory is not called
  // beforehand.
  ASSERT_EQ(WritePrivateProfileString("A", "K", "1", "control.ini"), TRUE);
  EXPECT_EQ(DirectoryMode(nested), 0700u);
  // Reading by full path shows where the file landed, independently of how a bare name is
  // resolved.
  EXPECT_EQ(GetPrivateProfileInt("A", "K", 0, (nested + "/control.ini").c_str()), 1u);
}

TEST(ProfileDirectoryTest, NamesThatAreNoFileGiveNoPath) {
  EXPECT_EQ(platform::ProfilePath(nullptr), "");
  EXPECT_EQ(platform::ProfilePath(""), "");
  // A name containing a slash comes back unchanged, whether absolute or relative, and the profile
  // directory is not put in front.
  EXPECT_EQ(platform::ProfilePath("/abs/control.ini"), "/abs/control.ini");
  EXPECT_EQ(platform::ProfilePath("sub/control.ini"), "sub/control.ini");
}

}  // namespace
