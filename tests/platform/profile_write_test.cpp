// Writing profile files: every line the write is not about stays byte for
// byte, the file is replaced atomically (an interrupted write leaves the old
// file and no temporary file), new files are private, and a file that cannot
// be written faithfully is left alone.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_directory.h"
#include "platform/kernel/profile_storage.h"
#include "tests/support/temp_profile.h"

namespace {

using gourdlight::testing::TempProfile;
using platform::profile::WriteFault;

// A name without a slash resolves in the current profile directory, which the TempProfile
// constructed last provides.
constexpr const char* kFile = "control.ini";

// GoogleTest builds a new fixture for each test, so each one starts with its own temporary profile
// directory and no file in it. The write fault is not part of the fixture: it is set through a
// platform call and has to be reset by hand.
class ProfileWriteTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has ended the test early. Without it a fault left set, as in
  // InterruptedFirstWriteCreatesNoFile, would make writes in later tests of the same process fail.
  void TearDown() override { platform::profile::SetWriteFaultForTesting(WriteFault::kNone); }

  // Returning a set makes comparisons independent of the order in which the directory is listed,
  // and comparing it whole catches leftovers under any name, not just the expected ones.
  std::set<std::string> DirectoryEntries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(profile.Directory()))
      names.insert(entry.path().filename().string());
    return names;
  }

  // The mask drops the file type bits and keeps the permissions with the setuid, setgid and sticky
  // bits. stat follows symbolic links, so for a link this is the mode of its target.
  mode_t ModeOf(const std::string& path) const {
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }

  TempProfile profile;
};

// Each case: the file before, one write, the file after, byte for byte.
TEST_F(ProfileWriteTest, WriteChangesOnlyItsOwnLine) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  };
  // The added lines follow fixed rules. A new key goes after the last nonblank line of its
  // section: in the CRLF case Z=3 lands behind X=1 and before the blank line that precedes [B]. A
  // new section is set off by one blank line, unless the file is new. A last line without a
  // newline gets one only when something is added after it, so replacing X there yields
  // "[A]\nX=22", still unterminated. Deleting a section takes everything up to the next header,
  // its blank lines included.
  const Case cases[] = {
      {"new file", "", "ScreenSaver", "Password", "ABC", "[ScreenSaver]\nPassword=ABC\n"},
      {"replace a value, keep everything else",
       "; saver settings\n\n[Other]\nA=1\n[ScreenSaver]\n; the password\nPassword=OLD\nKeep=this\n\n[Next]\nB=2\n",
       "screensaver", "PASSWORD", "NEW",
       "; saver settings\n\n[Other]\nA=1\n[ScreenSaver]\n; the password\nPassword=NEW\nKeep=this\n\n[Next]\nB=2\n"},
      {"key spelling and blanks before the equals sign stay", "[S]\n  My Key = old  \n", "s", "my key", "new",
       "[S]\n  My Key =new\n"},
      {"CRLF file keeps CRLF and adds CRLF lines", "[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n", "A", "Z", "3",
       "[A]\r\nX=1\r\nZ=3\r\n\r\n[B]\r\nY=2\r\n"},
      {"CRLF file, new section", "[A]\r\nX=1\r\n", "C", "W", "4", "[A]\r\nX=1\r\n\r\n[C]\r\nW=4\r\n"},
      {"last line without newline, new key in its section", "[A]\nX=1", "A", "Y", "2", "[A]\nX=1\nY=2\n"},
      {"last line without newline, replaced", "[A]\nX=1", "A", "X", "22", "[A]\nX=22"},
      {"last line without newline, new section", "[A]\nX=1", "B", "Y", "2", "[A]\nX=1\n\n[B]\nY=2\n"},
      {"first of duplicate keys written", "[A]\nK=1\nK=2\n", "A", "K", "9", "[A]\nK=9\nK=2\n"},
      {"first of duplicate sections written", "[A]\nK=1\n[A]\nL=2\n", "A", "L", "9", "[A]\nK=1\nL=9\n[A]\nL=2\n"},
      {"key before any section is not the section's", "K=1\n[A]\nX=0\n", "A", "K", "2", "K=1\n[A]\nX=0\nK=2\n"},
      {"empty value keeps the key", "[A]\nK=1\n", "A", "K", "", "[A]\nK=\n"},
      {"bytes that are not text and a long line survive",
       "\xFF\xFE[junk]\x01\n[A]\n" + std::string(5000, 'x') + "\nK=1\n", "A", "K", "2",
       "\xFF\xFE[junk]\x01\n[A]\n" + std::string(5000, 'x') + "\nK=2\n"},
      {"a null value deletes the key", "[A]\nK=1\nL=2\n", "A", "K", nullptr, "[A]\nL=2\n"},
      {"a null key deletes the section", "[A]\nK=1\n\n[B]\nL=2\n[C]\nM=3\n", "b", nullptr, nullptr,
       "[A]\nK=1\n\n[C]\nM=3\n"},
  };
  for (const Case& c : cases) {
    // Each case gets its own directory, so neither a profile nor a lock file from the case before
    // can influence it.
    TempProfile fresh;
    // An empty "before" means that no file exists at all, not that an empty one does, so the first
    // case covers creation.
    if (!c.before.empty()) fresh.WriteFile(kFile, c.before);
    EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, kFile), TRUE) << c.name;
    EXPECT_EQ(fresh.ReadFile(kFile), c.after) << c.name;
  }
}

// Matching quotation marks around a value must survive the read, although the Windows call of this
// name strips them. An encoded password that happened to start and end with a quotation mark would
// otherwise come back two characters short.
TEST_F(ProfileWriteTest, WrittenValueReadsBackExactly) {
  // An encoded password can hold quotation marks, semicolons and backslashes.
  for (const char* value : {"\"QUOTED\"", ";X;", "A\\B", "-660", "0", "\x91\xA0\xFF"}) {
    ASSERT_EQ(WritePrivateProfileString("ScreenSaver", "Password", value, kFile), TRUE);
    char buffer[21];
    // The default equals none of the values tried, so a key that was not found cannot pass for a
    // correct read.
    GetPrivateProfileString("ScreenSaver", "Password", "(none)", buffer, sizeof buffer, kFile);
    EXPECT_STREQ(buffer, value);
  }
}

TEST_F(ProfileWriteTest, DeletingWhatIsMissingChangesNothing) {
  // The CRLF and the unterminated last line are deliberate bait: a rewrite that normalised line
  // endings or closed the last line would show in the comparison.
  const std::string before = "[A]\r\nK=1";
  profile.WriteFile(kFile, before);
  // Deleting something absent counts as success, for a single key as well as for a whole section.
  EXPECT_EQ(WritePrivateProfileString("A", "Missing", nullptr, kFile), TRUE);
  EXPECT_EQ(WritePrivateProfileString("Missing", nullptr, nullptr, kFile), TRUE);
  EXPECT_EQ(profile.ReadFile(kFile), before);
}

TEST_F(ProfileWriteTest, InterruptedWriteLeavesTheOldFileAndNoTemporaryFile) {
  const std::string before = "[ScreenSaver]\nPassword=OLD\n[ScreenSaver.Gourdlight]\nWitches=3\n";
  for (WriteFault fault : {WriteFault::kShortWrite, WriteFault::kBeforeRename}) {
    // Restored on each pass, so the second fault is tested against the old text even if the first
    // one damaged it.
    profile.WriteFile(kFile, before);
    platform::profile::SetWriteFaultForTesting(fault);
    EXPECT_EQ(WritePrivateProfileString("ScreenSaver", "Password", "NEWVALUE", kFile), FALSE);
    platform::profile::SetWriteFaultForTesting(WriteFault::kNone);
    EXPECT_EQ(profile.ReadFile(kFile), before);
    // The lock file is expected to stay after a write, failed or not. Any other extra name would
    // be a temporary file left behind.
    EXPECT_EQ(DirectoryEntries(), (std::set<std::string>{"control.ini", "control.ini.lock"}));
  }
  // The same write goes through once nothing interferes.
  EXPECT_EQ(WritePrivateProfileString("ScreenSaver", "Password", "NEWVALUE", kFile), TRUE);
  // The neighbouring section shares the prefix "ScreenSaver", so this also shows that section
  // names are matched whole.
  EXPECT_EQ(profile.ReadFile(kFile), "[ScreenSaver]\nPassword=NEWVALUE\n[ScreenSaver.Gourdlight]\nWitches=3\n");
}

TEST_F(ProfileWriteTest, InterruptedFirstWriteCreatesNoFile) {
  platform::profile::SetWriteFaultForTesting(WriteFault::kBeforeRename);
  EXPECT_EQ(WritePrivateProfileString("A", "K", "1", kFile), FALSE);
  EXPECT_FALSE(profile.FileExists(kFile));
  // The lock file already exists when the fault strikes, which is why the directory is not empty.
  EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"control.ini.lock"});
}

TEST_F(ProfileWriteTest, NewFileIsPrivateAndAnExistingFileKeepsItsMode) {
  ASSERT_EQ(WritePrivateProfileString("A", "K", "1", kFile), TRUE);
  EXPECT_EQ(ModeOf(profile.PathOf(kFile)), 0600u);
  EXPECT_EQ(ModeOf(profile.PathOf("control.ini.lock")), 0600u);

  profile.WriteFile("shared.ini", "[A]\nK=1\n");
  // 0640 differs from the 0600 given to new files, so a replacement that merely kept the default
  // mode would fail below. chmod is used because, unlike the mode at creation, it is not reduced
  // by the umask.
  ASSERT_EQ(chmod(profile.PathOf("shared.ini").c_str(), 0640), 0);
  ASSERT_EQ(WritePrivateProfileString("A", "K", "2", "shared.ini"), TRUE);
  EXPECT_EQ(ModeOf(profile.PathOf("shared.ini")), 0640u);
  EXPECT_EQ(profile.ReadFile("shared.ini"), "[A]\nK=2\n");
}

// A value written as a secret leaves the file to its owner alone, even
// when its text does not change; ordinary writes keep the mode.
TEST_F(ProfileWriteTest, ASecretLeavesTheFileToItsOwnerAlone) {
  struct Case {
    mode_t before;
    const char* value;
  };
  // The first two cases write the value already in the file, so a shortcut for unchanged text must
  // still tighten the mode. The last one starts out private and must stay so.
  for (const Case& c : {Case{0644, "ENCODED"}, Case{0664, "ENCODED"}, Case{0640, "OTHER"}, Case{0600, "OTHER"}}) {
    // The trace prints the mode in decimal: 0644 appears as 420.
    SCOPED_TRACE(c.before);
    profile.WriteFile(kFile, "[ScreenSaver]\nPassword=ENCODED\n");
    ASSERT_EQ(chmod(profile.PathOf(kFile).c_str(), c.before), 0);
    ASSERT_EQ(platform::WriteProfileSecret("ScreenSaver", "Password", c.value, kFile), TRUE);
    EXPECT_EQ(ModeOf(profile.PathOf(kFile)), 0600u);
    EXPECT_EQ(profile.ReadFile(kFile), std::string("[ScreenSaver]\nPassword=") + c.value + "\n");
    // The secret write has just set 0600. The wider mode is put back so that the ordinary write
    // has something to preserve.
    ASSERT_EQ(chmod(profile.PathOf(kFile).c_str(), c.before), 0);
    ASSERT_EQ(WritePrivateProfileString("ScreenSaver", "Other", "1", kFile), TRUE);
    EXPECT_EQ(ModeOf(profile.PathOf(kFile)), c.before);
  }
}

// The temporary files that killed writes left are removed by the next
// write, and nothing else is: not other names, not directories, not links.
TEST_F(ProfileWriteTest, AWriteRemovesTheTemporaryFilesOfKilledWrites) {
  profile.WriteFile(kFile, "[A]\nK=1\n");
  // These names have exactly six characters after "control.ini.new-", drawn from letters, digits
  // and the underscore.
  for (const char* orphan : {"control.ini.new-Ab12Cd", "control.ini.new-zzzzzz", "control.ini.new-0_9xYz"}) {
    profile.WriteFile(orphan, "[ScreenSaver]\nPassword=OLD\n");
  }
  // Each survivor misses one condition: "toolong" has seven characters and "short" five, other.ini
  // is a different profile, dir123 is a directory and lnk123 a link.
  const std::set<std::string> kept{"control.ini",           "control.ini.lock",       "control.ini.new-toolong",
                                   "control.ini.new-short", "other.ini.new-abcdef",   "control.ini.new-dir123",
                                   "control.ini.new-lnk123", "victim.ini"};
  for (const char* other : {"control.ini.new-toolong", "control.ini.new-short", "other.ini.new-abcdef", "victim.ini"}) {
    profile.WriteFile(other, "x");
  }
  ASSERT_EQ(mkdir(profile.PathOf("control.ini.new-dir123").c_str(), 0700), 0);
  // The target is relative and so resolves beside the link. victim.ini is checked as well, since
  // following the link would hit it instead.
  ASSERT_EQ(symlink("victim.ini", profile.PathOf("control.ini.new-lnk123").c_str()), 0);
  ASSERT_EQ(WritePrivateProfileString("A", "K", "2", kFile), TRUE);
  EXPECT_EQ(DirectoryEntries(), kept);
  EXPECT_EQ(profile.ReadFile("victim.ini"), "x");
  // A write that changes nothing clears them too.
  profile.WriteFile("control.ini.new-Qw3rty", "[ScreenSaver]\nPassword=OLD\n");
  // K is already 2 after the first write.
  ASSERT_EQ(WritePrivateProfileString("A", "K", "2", kFile), TRUE);
  EXPECT_EQ(DirectoryEntries(), kept);
}

// A byte-order mark at the start stays there, and the section behind it is
// the one written.
TEST_F(ProfileWriteTest, AByteOrderMarkIsKeptInFront) {
  const std::string bom = "\xEF\xBB\xBF";
  profile.WriteFile(kFile, bom + "[ScreenSaver.Gourdlight]\r\nWitches=3\r\n");
  // If the mark were taken as part of the header line, the section would not be found and a second
  // one would be appended.
  ASSERT_EQ(WritePrivateProfileString("ScreenSaver.Gourdlight", "Witches", "5", kFile), TRUE);
  EXPECT_EQ(profile.ReadFile(kFile), bom + "[ScreenSaver.Gourdlight]\r\nWitches=5\r\n");
  ASSERT_EQ(WritePrivateProfileString("ScreenSaver", "Password", "X", kFile), TRUE);
  EXPECT_EQ(profile.ReadFile(kFile), bom + "[ScreenSaver.Gourdlight]\r\nWitches=5\r\n\r\n[ScreenSaver]\r\nPassword=X\r\n");
  // A file with nothing but the mark keeps it before what is added.
  profile.WriteFile(kFile, bom);
  ASSERT_EQ(WritePrivateProfileString("A", "K", "1", kFile), TRUE);
  // Only the mark and the value read back are checked here, which leaves the line ending of the
  // added text open.
  EXPECT_EQ(profile.ReadFile(kFile).substr(0, 3), bom);
  EXPECT_EQ(GetPrivateProfileInt("A", "K", 0, kFile), 1u);
}

TEST_F(ProfileWriteTest, SymbolicLinkIsKeptAndItsTargetReplaced) {
  profile.WriteFile("real.ini", "[A]\nK=1\n");
  ASSERT_EQ(symlink("real.ini", profile.PathOf(kFile).c_str()), 0);
  ASSERT_EQ(WritePrivateProfileString("A", "K", "2", kFile), TRUE);
  struct stat info;
  // lstat describes the link itself. Renaming the new file over the link's own path would leave a
  // regular file here.
  ASSERT_EQ(lstat(profile.PathOf(kFile).c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(profile.ReadFile("real.ini"), "[A]\nK=2\n");
}

// Files that cannot be rewritten faithfully are left exactly as they were.
TEST_F(ProfileWriteTest, UnusableFileIsLeftAlone) {
  // The eight bytes in front put the file just that much over the limit. The key sits at the
  // start, so a write based on a truncated read would find it and lose the tail.
  const std::string huge = "[A]\nK=1\n" + std::string(platform::profile::kMaxProfileBytes, ';');
  profile.WriteFile(kFile, huge);
  EXPECT_EQ(WritePrivateProfileString("A", "K", "2", kFile), FALSE);
  EXPECT_EQ(profile.ReadFile(kFile), huge);

  TempProfile withDirectory;
  ASSERT_EQ(mkdir(withDirectory.PathOf(kFile).c_str(), 0700), 0);
  EXPECT_EQ(WritePrivateProfileString("A", "K", "2", kFile), FALSE);
  EXPECT_TRUE(std::filesystem::is_directory(withDirectory.PathOf(kFile)));

  TempProfile withDanglingLink;
  ASSERT_EQ(symlink("nowhere", withDanglingLink.PathOf(kFile).c_str()), 0);
  EXPECT_EQ(WritePrivateProfileString("A", "K", "2", kFile), FALSE);
  // Writing through the dangling link must not create its target.
  EXPECT_FALSE(std::filesystem::exists(withDanglingLink.PathOf("nowhere")));
}

// Names and values that would change the file's structure are refused.
TEST_F(ProfileWriteTest, TextThatWouldBreakTheFileIsRefused) {
  const std::string before = "[A]\nK=1\n";
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // Written as they stand, these would read back as something else: key "K=J" with value 1 becomes
  // K with value "J=1", "[B]" looks like a header and ";K" like a comment.
  const Case cases[] = {
      {"A", "K", "1\n[Injected]\nX=1"}, {"A", "K", "1\r2"},   {"A", "K=J", "1"},  {"A", "[B]", "1"},
      {"A", ";K", "1"},                 {"A", "", "1"},       {"A", "  ", "1"},   {"A]B", "K", "1"},
      {"A\nB", "K", "1"},               {"", "K", "1"},       {nullptr, "K", "1"},
  };
  profile.WriteFile(kFile, before);
  for (const Case& c : cases) {
    EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, kFile), FALSE)
        << (c.section ? c.section : "(null)") << " / " << (c.key ? c.key : "(null)");
  }
  EXPECT_EQ(profile.ReadFile(kFile), before);
  EXPECT_EQ(WritePrivateProfileString("A", "K", "1", nullptr), FALSE);
  EXPECT_EQ(WritePrivateProfileString("A", "K", "1", ""), FALSE);
}

TEST_F(ProfileWriteTest, UnwritableDirectoryFailsAndKeepsTheFile) {
  // Permission bits do not stop root, so the write expected to fail would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes in directories of any mode";
  profile.WriteFile(kFile, "[A]\nK=1\n");
  WritePrivateProfileString("A", "K", "1", kFile);  // makes the lock file while it still can
  // Read and search stay allowed, but no entry can be created or renamed, so the temporary file
  // cannot be made.
  ASSERT_EQ(chmod(profile.Directory().c_str(), 0500), 0);
  EXPECT_EQ(WritePrivateProfileString("A", "K", "2", kFile), FALSE);
  // Restored before the directory is cleaned up. The check above is an EXPECT, so this line runs
  // even if it fails.
  chmod(profile.Directory().c_str(), 0700);
  EXPECT_EQ(profile.ReadFile(kFile), "[A]\nK=1\n");
}

TEST_F(ProfileWriteTest, PathWithASlashIsUsedAsItIs) {
  TempProfile elsewhere;  // now the profile directory; the file goes to `profile` by its full path
  const std::string path = profile.PathOf("direct.ini");
  ASSERT_EQ(WritePrivateProfileString("A", "K", "5", path.c_str()), TRUE);
  EXPECT_EQ(profile.ReadFile("direct.ini"), "[A]\nK=5\n");
  // The current profile directory must play no part when the path has a slash.
  EXPECT_FALSE(elsewhere.FileExists("direct.ini"));
  EXPECT_EQ(GetPrivateProfileInt("A", "K", 0, path.c_str()), 5u);
}

}  // namespace
