// Several profile writes made as one: the file they leave is byte for byte
// the one the same writes made one at a time leave, and a transaction that
// cannot be made whole (a name that cannot be stored, a failed write)
// leaves the file exactly as it was, every value old.
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_storage.h"
#include "platform/kernel/profile_transaction.h"
#include "tests/support/temp_profile.h"

namespace {

using gourdlight::testing::TempProfile;
using platform::profile::WriteFault;

struct Write {
  const char* section;
  const char* key;
  const char* value;
};

// Writes that add, replace, delete and add again, as the dialogs do and more.
const std::vector<Write> kWrites = {
    {"ScreenSaver.Gourdlight", "Refresh Speed", "30"}, {"ScreenSaver.Gourdlight", "Witches", "7"},
    {"ScreenSaver", "Password", "ABC"},                {"Other", "Gone", nullptr},
    {"New Section", "K", "1"},                         {"Dropped", nullptr, nullptr},
    {"ScreenSaver.Gourdlight", "PWProtected", "1"},    {"new section", "L", ""},
};

TEST(ProfileTransaction, LeavesTheFileTheSameWritesOneAtATimeLeave) {
  const char* const befores[] = {
      nullptr,  // no file yet
      "",
      "; kept\r\n[Other]\r\nGone=1\r\nStay=2\r\n\r\n[ScreenSaver.Gourdlight]\r\nWitches=3\r\n",
      "\xEF\xBB\xBF[ScreenSaver]\nPassword=OLD",
      "[Dropped]\nX=1\n[ScreenSaver.Gourdlight]\nWitches=1\n[ScreenSaver.Gourdlight]\nWitches=2\n[Dropped]\nY=2",
      "K=before any section\n\xFF\xFE\x01 not text\n[other]\ngone=x",
  };
  for (const char* before : befores) {
    SCOPED_TRACE(before != nullptr ? before : "(no file)");
    TempProfile profile;
    if (before != nullptr) {
      profile.WriteFile("one.ini", before);
      profile.WriteFile("all.ini", before);
    }
    for (const Write& w : kWrites) {
      EXPECT_EQ(WritePrivateProfileString(w.section, w.key, w.value, "one.ini"), TRUE);
    }
    platform::ProfileTransaction transaction("all.ini");
    for (const Write& w : kWrites) transaction.WritePrivateProfileString(w.section, w.key, w.value);
    EXPECT_EQ(transaction.Commit(), TRUE);
    EXPECT_EQ(platform::LastProfileWriteFailure(), platform::ProfileWriteFailure::kNone);
    EXPECT_EQ(profile.ReadFile("all.ini"), profile.ReadFile("one.ini"));
  }
}

TEST(ProfileTransaction, OneWriteThatCannotBeStoredWritesNothing) {
  const Write unstorable[] = {
      {nullptr, "K", "1"}, {"Bad]Name", "K", "1"}, {"S", "K=ey", "1"}, {"S", "K", "two\nlines"}, {"S", "[K", "1"},
  };
  const std::string before = "[ScreenSaver.Gourdlight]\nWitches=3\n";
  for (const Write& bad : unstorable) {
    TempProfile profile;
    profile.WriteFile("control.ini", before);
    platform::ProfileTransaction transaction("control.ini");
    transaction.WritePrivateProfileString("ScreenSaver.Gourdlight", "Witches", "9");
    transaction.WritePrivateProfileString(bad.section, bad.key, bad.value);
    transaction.WritePrivateProfileString("ScreenSaver.Gourdlight", "Pumpkins", "9");
    EXPECT_EQ(transaction.Commit(), FALSE) << (bad.key ? bad.key : "(null)");
    EXPECT_EQ(platform::LastProfileWriteFailure(), platform::ProfileWriteFailure::kOther);
    EXPECT_EQ(profile.ReadFile("control.ini"), before);
  }
}

TEST(ProfileTransaction, AnInterruptedCommitLeavesEveryOldValue) {
  const std::string before = "[ScreenSaver]\nPassword=OLD\n[ScreenSaver.Gourdlight]\nWitches=3\n";
  for (WriteFault fault : {WriteFault::kShortWrite, WriteFault::kBeforeRename}) {
    TempProfile profile;
    profile.WriteFile("control.ini", before);
    platform::ProfileTransaction transaction("control.ini");
    transaction.WritePrivateProfileString("ScreenSaver.Gourdlight", "Witches", "9");
    transaction.WritePrivateProfileString("ScreenSaver", "Password", "NEW");
    platform::profile::SetWriteFaultForTesting(fault);
    EXPECT_EQ(transaction.Commit(), FALSE);
    platform::profile::SetWriteFaultForTesting(WriteFault::kNone);
    EXPECT_EQ(profile.ReadFile("control.ini"), before);
    // Made again, the same transaction goes through.
    EXPECT_EQ(transaction.Commit(), TRUE);
    EXPECT_EQ(profile.ReadFile("control.ini"), "[ScreenSaver]\nPassword=NEW\n[ScreenSaver.Gourdlight]\nWitches=9\n");
  }
}

// The mode rules of a single write hold: a new file is its owner's alone,
// a file that exists keeps its mode, and an owner-only commit narrows it.
TEST(ProfileTransaction, KeepsTheModeRulesOfASingleWrite) {
  struct Case {
    int modeBefore;  // -1: no file yet
    bool ownerOnly;
    int modeAfter;
  };
  const Case cases[] = {{-1, false, 0600}, {0644, false, 0644}, {0640, true, 0600}, {0600, true, 0600}};
  for (const Case& c : cases) {
    TempProfile profile;
    const std::string path = profile.PathOf("control.ini");
    if (c.modeBefore >= 0) {
      profile.WriteFile("control.ini", "[A]\nK=0\n");
      ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(c.modeBefore)), 0);
    }
    platform::ProfileTransaction transaction("control.ini");
    transaction.WritePrivateProfileString("A", "K", "1");
    transaction.WritePrivateProfileString("A", "L", "2");
    EXPECT_EQ(transaction.Commit(c.ownerOnly), TRUE);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(c.modeAfter)) << std::oct << c.modeBefore;
    EXPECT_EQ(profile.ReadFile("control.ini"), "[A]\nK=1\nL=2\n");
  }
}

}  // namespace
