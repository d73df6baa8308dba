// Reading profile files: integer and text reads, the buffer bounds, letter
// case and duplicates, and files that are not usable profile files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_storage.h"
#include "tests/support/temp_profile.h"

namespace {

using gourdlight::testing::TempProfile;

// A bare name, so reads through it look in the profile directory that TempProfile sets up for the
// test.
constexpr const char* kFile = "control.ini";

class ProfileReadTest : public ::testing::Test {
 protected:
  // Reads a text value through a buffer first filled with '#', so a missing terminator would show
  // up as extra characters. The size must be from 1 to 64: the array holds 64 bytes and the result
  // is returned as a C string.
  std::string ReadString(const char* section, const char* key, const char* fallback = "(default)",
                         std::int16_t size = 64) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    GetPrivateProfileString(section, key, fallback, buffer, size, kFile);
    return buffer;
  }

  // GoogleTest builds a new fixture object for each test, so no test sees a file that another one
  // wrote.
  TempProfile profile;
};

TEST_F(ProfileReadTest, IntegerReadTakesSignAndDigitsModulo65536) {
  struct Case {
    const char* text;
    std::int16_t expected;
  };
  // Leading blanks and tabs are skipped, one '-' is accepted, and digits are taken up to the first
  // other character, so "5 6" gives 5 and "+5" and "--4" give 0. Larger numbers wrap to 16 bits:
  // 32768 becomes -32768, 65537 becomes 1, and 99999999999 leaves 59391, which is -6145 as a
  // signed value.
  const Case cases[] = {
      {"42", 42},         {"-660", -660},      {"  17", 17},        {"\t-3", -3},      {"12abc", 12},
      {"abc", 0},         {"", 0},             {"-", 0},            {"+5", 0},         {"0x10", 0},
      {"32767", 32767},   {"32768", -32768},   {"65535", -1},       {"65536", 0},      {"65537", 1},
      {"-32768", -32768}, {"-32769", 32767},   {"99999999999", static_cast<std::int16_t>(99999999999LL % 65536)},
      {"007", 7},         {"5 6", 5},          {"--4", 0},
  };
  for (const Case& c : cases) {
    profile.WriteFile(kFile, std::string("[S]\nValue=") + c.text + "\n");
    // The default 1234 is expected in no row, so the zeros prove that a key with unusable text
    // still counts as found.
    const UINT read = GetPrivateProfileInt("S", "Value", 1234, kFile);
    // The result is unsigned; the cast reads its low 16 bits as a signed number, so that -660 can
    // be compared.
    EXPECT_EQ(static_cast<std::int16_t>(read), c.expected) << "text \"" << c.text << "\"";
  }
}

TEST_F(ProfileReadTest, MissingFileSectionOrKeyGivesTheDefault) {
  // No file has been written yet at this point.
  EXPECT_EQ(static_cast<std::int16_t>(GetPrivateProfileInt("S", "Value", -7, kFile)), -7);
  EXPECT_EQ(ReadString("S", "Value"), "(default)");

  profile.WriteFile(kFile, "[Other]\nValue=3\n[S]\nElse=4\n");
  EXPECT_EQ(static_cast<std::int16_t>(GetPrivateProfileInt("Missing", "Value", 9, kFile)), 9);
  // The key exists only in [Other], and a key of another section must not be used.
  EXPECT_EQ(static_cast<std::int16_t>(GetPrivateProfileInt("S", "Value", 9, kFile)), 9);
  // A null default acts as an empty text.
  EXPECT_EQ(ReadString("S", "Value", nullptr), "");
  EXPECT_EQ(ReadString("S", "Else"), "4");
}

TEST_F(ProfileReadTest, NamesMatchWithoutRegardToCaseAndTheFirstDuplicateWins) {
  profile.WriteFile(kFile,
                    "Loose=before any section\n"
                    "[screensaver]\n"
                    "password=first\n"
                    "PASSWORD=second\n"
                    "[ScreenSaver]\n"
                    "Password=third\n"
                    "Extra=only in the second copy\n");
  // Both a repeated key in the first section and the same key in the second one lose to the first
  // line.
  EXPECT_EQ(ReadString("ScreenSaver", "Password"), "first");
  EXPECT_EQ(ReadString("SCREENSAVER", "pAsSwOrD"), "first");
  // Only the first of two sections of the same name is read.
  EXPECT_EQ(ReadString("ScreenSaver", "Extra"), "(default)");
  // A key before the first header belongs to no section.
  EXPECT_EQ(ReadString("", "Loose"), "(default)");
  // Nor does it belong to the section that follows it.
  EXPECT_EQ(ReadString("screensaver", "Loose"), "(default)");
}

TEST_F(ProfileReadTest, LinesAreParsedAsTheOldProfileFilesWere) {
  profile.WriteFile(kFile,
                    "; a comment = with an equals sign\r\n"
                    "  [  Spaced Section  ]  trailing words\r\n"
                    "  Key With Blanks   =   value with blanks   \r\n"
                    "Quoted=\"kept as it is\"\r\n"
                    "Empty=\r\n"
                    "no equals sign here\r\n"
                    ";Commented=1\r\n"
                    "Tabbed\t=\t8\t\r\n"
                    "Last=no newline");
  // Blanks are trimmed around the section name, the key and the value but kept inside them, and
  // the words after the ']' are ignored.
  EXPECT_EQ(ReadString("Spaced Section", "Key With Blanks"), "value with blanks");
  EXPECT_EQ(ReadString("Spaced Section", "Quoted"), "\"kept as it is\"");
  // A key with nothing after its '=' is present, so the read gives an empty text and not the
  // default.
  EXPECT_EQ(ReadString("Spaced Section", "Empty"), "");
  // Asking for the name with its semicolon does not turn a comment line into a key.
  EXPECT_EQ(ReadString("Spaced Section", ";Commented"), "(default)");
  EXPECT_EQ(ReadString("Spaced Section", "Tabbed"), "8");
  EXPECT_EQ(ReadString("Spaced Section", "Last"), "no newline");
  // The empty value reads as the number 0; the default 5 is only for a key that is absent.
  EXPECT_EQ(GetPrivateProfileInt("Spaced Section", "Empty", 5, kFile), 0u);
}

TEST_F(ProfileReadTest, TextReadIsCutToTheBufferAndNeverWritesPastIt) {
  profile.WriteFile(kFile, "[S]\nKey=ABCDEFGHIJ\n");
  struct Case {
    // The size includes the terminator, and the count returned does not: size 5 holds "ABCD" and a
    // NUL and returns 4. Size 11 is the smallest that takes all ten letters.
    std::int16_t size;
    const char* expected;
    std::int16_t count;
  };
  const Case cases[] = {{1, "", 0}, {2, "A", 1}, {5, "ABCD", 4}, {10, "ABCDEFGHI", 9}, {11, "ABCDEFGHIJ", 10},
                        {40, "ABCDEFGHIJ", 10}};
  for (const Case& c : cases) {
    char buffer[48];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "", buffer, c.size, kFile), c.count) << "size " << c.size;
    EXPECT_STREQ(buffer, c.expected) << "size " << c.size;
    // Each byte from the given size to the end of the array must still hold its '#'.
    for (std::size_t i = static_cast<std::size_t>(c.size); i < sizeof buffer; ++i)
      ASSERT_EQ(buffer[i], '#') << "byte " << i << " written with size " << c.size;
  }
  // The default is cut the same way.
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileString("S", "Missing", "defaulted", buffer, 4, kFile), 3);
  EXPECT_STREQ(buffer, "def");
  // The first byte beyond the four that the call was allowed to use.
  EXPECT_EQ(buffer[4], '#');
}

TEST_F(ProfileReadTest, SizeZeroOrNegativeWritesNothing) {
  profile.WriteFile(kFile, "[S]\nKey=value\n");
  // With no room even for a terminator the buffer must stay as it is, and the count is 0.
  for (std::int16_t size : {0, -1, -32768}) {
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "x", buffer, size, kFile), 0);
    // Compared by length, because the untouched buffer has no terminator.
    EXPECT_EQ(std::string(buffer, 4), "####") << "size " << size;
  }
  // A null buffer also gives 0, even though the size claims room for ten bytes.
  EXPECT_EQ(GetPrivateProfileString("S", "Key", "x", nullptr, 10, kFile), 0);
}

TEST_F(ProfileReadTest, NullKeyListsTheSectionsKeys) {
  profile.WriteFile(kFile, "[S]\nOne=1\nTwo=2\n; Not=3\nThree=3\n[T]\nFour=4\n");
  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  // The names come back one after the other, each with its own NUL, and one more NUL ends the
  // list. The count leaves out that last one: 4 + 4 + 6 = 14 here, so 15 bytes are compared. The
  // comment line and the key of [T] are not listed.
  const std::int16_t count = GetPrivateProfileString("S", nullptr, "", buffer, sizeof buffer, kFile);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(count) + 1), std::string("One\0Two\0Three\0\0", 15));
  // Names that do not fit are left out, and the list still ends with two terminators.
  std::memset(buffer, '#', sizeof buffer);
  const std::int16_t cut = GetPrivateProfileString("S", nullptr, "", buffer, 9, kFile);
  // "One" and "Two" with their terminators take 8 bytes and the closing NUL makes 9, which fills
  // the size exactly. "Three" is dropped whole, not cut.
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(cut) + 1), std::string("One\0Two\0\0", 9));
  EXPECT_EQ(buffer[9], '#');
}

// Files that are not usable profile files: every read gives the default.
TEST_F(ProfileReadTest, UnusableFilesReadAsMissing) {
  // `failed`: the read is reported as failed, not as a missing file.
  struct Case {
    const char* name;
    void (*make)(const TempProfile&);
    bool failed;
  };
  // A link to nothing counts as a missing file, so it is the one row that expects no failure
  // report.
  const Case cases[] = {
      {"larger than the cap",
       [](const TempProfile& p) {
         // The ten bytes in front of the filler put the file over the cap. They hold a valid key,
         // so a reader that used only the part below the cap would return 7 and not the default.
         p.WriteFile(kFile, "[S]\nKey=7\n" + std::string(platform::profile::kMaxProfileBytes, ';'));
       },
       true},
      {"a directory", [](const TempProfile& p) { ASSERT_EQ(mkdir(p.PathOf(kFile).c_str(), 0700), 0); }, true},
      {"a FIFO", [](const TempProfile& p) { ASSERT_EQ(mkfifo(p.PathOf(kFile).c_str(), 0600), 0); }, true},
      {"a dangling link", [](const TempProfile& p) { ASSERT_EQ(symlink("nowhere", p.PathOf(kFile).c_str()), 0); },
       false},
  };
  for (const Case& c : cases) {
    // Takes over as the profile directory from the fixture's own for this row, so kFile now means
    // the file made here.
    TempProfile fresh;
    c.make(fresh);
    EXPECT_EQ(static_cast<std::int16_t>(GetPrivateProfileInt("S", "Key", 55, kFile)), 55) << c.name;
    // The flag describes the latest read, so it is checked again after the text read below.
    EXPECT_EQ(platform::LastProfileReadFailed(), c.failed) << c.name;
    char buffer[8];
    GetPrivateProfileString("S", "Key", "dflt", buffer, sizeof buffer, kFile);
    EXPECT_STREQ(buffer, "dflt") << c.name;
    EXPECT_EQ(platform::LastProfileReadFailed(), c.failed) << c.name;
    // A file that reads fine again is no failure, even without the key.
    std::filesystem::remove_all(fresh.PathOf(kFile));
    fresh.WriteFile(kFile, "[Other]\nKey=1\n");
    EXPECT_EQ(static_cast<std::int16_t>(GetPrivateProfileInt("S", "Key", 55, kFile)), 55) << c.name;
    // The key is still absent, but the file could be read, so the earlier failure must not linger
    // in the flag.
    EXPECT_FALSE(platform::LastProfileReadFailed()) << c.name;
  }
}

TEST_F(ProfileReadTest, UnreadableFileReadsAsMissing) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads files of any mode";
  profile.WriteFile(kFile, "[S]\nKey=7\n");
  // With no permission bits at all, even the owner cannot open the file.
  ASSERT_EQ(chmod(profile.PathOf(kFile).c_str(), 0), 0);
  EXPECT_EQ(static_cast<std::int16_t>(GetPrivateProfileInt("S", "Key", 55, kFile)), 55);
}

TEST_F(ProfileReadTest, BinaryAndTruncatedFilesReadWhatTheyHold) {
  // Stray bytes that are not text, a NUL inside a value and a file cut off
  // in the middle of a line.
  static constexpr char kBytes[] = "\xFF\xFE\x01junk\n[S]\nBin=\x80\x81\x82\nNul=ab\0cd\nCut=12";
  // The length is given so that the NUL inside the value gets into the file; a string made from
  // the bare pointer would stop there. The 1 taken off is the literal's own terminator.
  profile.WriteFile(kFile, std::string(kBytes, sizeof kBytes - 1));
  char buffer[16];
  GetPrivateProfileString("S", "Bin", "", buffer, sizeof buffer, kFile);
  EXPECT_STREQ(buffer, "\x80\x81\x82");
  // The value seen by the caller ends at the NUL, so the count is 2 and "cd" is not reported.
  EXPECT_EQ(GetPrivateProfileString("S", "Nul", "", buffer, sizeof buffer, kFile), 2);
  EXPECT_STREQ(buffer, "ab");
  // The last line has no line end and still counts as a whole key.
  EXPECT_EQ(GetPrivateProfileInt("S", "Cut", 0, kFile), 12u);
}

// A file an editor saved with a UTF-8 byte-order mark reads as without it.
TEST_F(ProfileReadTest, AByteOrderMarkIsReadPast) {
  for (const char* ends : {"\n", "\r\n"}) {
    const std::string e = ends;
    // The mark stands right before the first '['. If it were taken as part of the line, that
    // header would not be recognised and PWProtected would give its default 0.
    profile.WriteFile(kFile, "\xEF\xBB\xBF[ScreenSaver.Gourdlight]" + e + "PWProtected=1" + e + "[S]" + e + "Key=7" + e);
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Gourdlight", "PWProtected", 0, kFile), 1u);
    EXPECT_EQ(GetPrivateProfileInt("S", "Key", 0, kFile), 7u);
  }
  // The mark alone, or in front of a key outside any section, is no name.
  profile.WriteFile(kFile, "\xEF\xBB\xBF");
  EXPECT_EQ(ReadString("S", "Key"), "(default)");
  profile.WriteFile(kFile, "\xEF\xBB\xBFKey=3\n[S]\nKey=4\n");
  // Key=3 stands before any header, so only the 4 inside [S] can be found.
  EXPECT_EQ(ReadString("S", "Key"), "4");
}

TEST_F(ProfileReadTest, NullArgumentsGiveTheDefault) {
  profile.WriteFile(kFile, "[S]\nKey=7\n");
  // The file holds 7 and the default is 3, so a 3 shows that the call gave up on the null or empty
  // argument and did not read the key.
  EXPECT_EQ(GetPrivateProfileInt(nullptr, "Key", 3, kFile), 3u);
  EXPECT_EQ(GetPrivateProfileInt("S", nullptr, 3, kFile), 3u);
  EXPECT_EQ(GetPrivateProfileInt("S", "Key", 3, nullptr), 3u);
  EXPECT_EQ(GetPrivateProfileInt("S", "Key", 3, ""), 3u);
  char buffer[8];
  GetPrivateProfileString(nullptr, "Key", "d", buffer, sizeof buffer, kFile);
  EXPECT_STREQ(buffer, "d");
}

}  // namespace
