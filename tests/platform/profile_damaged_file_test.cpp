// Profile files that were cut short, mixed their line ends or hold bytes
// that are not text: a write keeps every other key reading exactly as it
// did before, and the written key reads back as written.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "tests/support/temp_profile.h"

namespace {

using gourdlight::testing::TempProfile;

constexpr const char* kFile = "control.ini";

std::string Read(const char* section, const char* key) {
  char buffer[256];
  std::memset(buffer, '#', sizeof buffer);
  GetPrivateProfileString(section, key, "(none)", buffer, sizeof buffer, kFile);
  return buffer;
}

struct Case {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
  // A key of the file that the write is not about, and what it reads.
  const char* otherSection;
  const char* otherKey;
  const char* otherValue;
};

TEST(ProfileDamagedFileTest, WriteKeepsTheOtherKeysOfADamagedFile) {
  const Case cases[] = {
      // A CRLF file cut between the last line's '\r' and its '\n': the line
      // gets only the missing '\n', so its value does not gain a '\r'.
      {"last line cut inside its CRLF, new key after it", "[A]\r\nX=1\r", "A", "Y", "2", "[A]\r\nX=1\r\nY=2\r\n", "A",
       "X", "1"},
      {"last line cut inside its CRLF, new section after it", "[A]\r\nX=1\r", "B", "Y", "2",
       "[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n", "A", "X", "1"},
      {"LF file whose last line ends in a stray '\\r'", "[A]\nW=0\nX=1\r", "A", "Y", "2", "[A]\nW=0\nX=1\r\nY=2\n", "A",
       "X", "1"},
  };
  for (const Case& c : cases) {
    TempProfile fresh;
    fresh.WriteFile(kFile, c.before);
    ASSERT_EQ(Read(c.otherSection, c.otherKey), c.otherValue) << c.name;
    EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, kFile), TRUE) << c.name;
    EXPECT_EQ(fresh.ReadFile(kFile), c.after) << c.name;
    EXPECT_EQ(Read(c.section, c.key), c.value) << c.name;
    EXPECT_EQ(Read(c.otherSection, c.otherKey), c.otherValue) << c.name;
  }
}

}  // namespace
