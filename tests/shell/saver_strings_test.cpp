// The string table and the saver's string buffers: every text exactly as the
// program shows or uses it, the two-part messages with a blank line between
// their parts, LoadString's bounds, and what the buffers hold before loading.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/module_resources.h"
#include "platform/user/user.h"
#include "shell/program_state.h"
#include "shell/saver_strings.h"

namespace {

// Taken during static initialisation, before main and so before any test
// can have loaded anything: the buffers are constant-initialised.
const SaverStrings stringsBeforeLoading = saverStrings;
// Copied into a std::string because SectionName is a shared buffer that later tests fill; a
// pointer kept here would show the newer text.
const std::string sectionNameBeforeLoading = SectionName;
const std::string displayNameBeforeLoading = DisplayName;

const char* const kMismatch =
    "The values for New Password and Retype New Password do not match.\n\nTry again.";
const char* const kWrongOld =
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again.";
const char* const kHelpMemory =
    "Not enough memory to start Help.\n\n"
    "Quit one or more applications to increase available memory, and then try again.";

struct TableEntry {
  UINT id;
  const char* text;
};
// The ids run from 1000 to 1009 without a gap, and EveryTextFitsItsBuffer reads this table by
// position, so a new row must go in the same place in its lists too.
const TableEntry kTable[] = {
    {1000, "PWProtected"}, {1001, "control.ini"},     {1002, "ScreenSaver"}, {1003, "Password"},
    {1004, kMismatch},     {1005, "Change Password"}, {1006, kWrongOld},     {1007, "ScreenSaver.Gourdlight"},
    {1008, kHelpMemory},   {1009, "control.hlp"},
};

TEST(SaverStringsTest, BuffersAreEmptyBeforeLoadingAndDisplayNameIsBuiltIn) {
  // The fields come from the copy taken at start-up, not from saverStrings, which another test may
  // already have loaded.
  const char* fields[] = {stringsBeforeLoading.protectedKeyName,      stringsBeforeLoading.iniFileName,
                          stringsBeforeLoading.passwordSectionName,   stringsBeforeLoading.passwordKeyName,
                          stringsBeforeLoading.mismatchText,          stringsBeforeLoading.changePasswordCaption,
                          stringsBeforeLoading.wrongOldPasswordText,  stringsBeforeLoading.helpMemoryText,
                          stringsBeforeLoading.helpFileName};
  for (const char* field : fields) EXPECT_STREQ(field, "");
  EXPECT_EQ(sectionNameBeforeLoading, "");
  EXPECT_EQ(displayNameBeforeLoading, "Gourdlight");
  EXPECT_EQ(sizeof DisplayName, 40u);
}

TEST(SaverStringsTest, LoadStringGivesEveryTableTextExactly) {
  for (const TableEntry& entry : kTable) {
    // Larger than the 255 bytes of the program's longest buffers, so no text is cut here and the
    // returned count is its full length without the terminator.
    char buffer[300];
    const std::int16_t count = LoadString(platform::kProgramInstance, entry.id, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, entry.text) << "id " << entry.id;
    EXPECT_EQ(count, static_cast<std::int16_t>(std::strlen(entry.text))) << "id " << entry.id;
  }
}

TEST(SaverStringsTest, LoadStringCutsToTheBufferAndFailsCleanly) {
  struct Case {
    HINSTANCE instance;
    UINT id;
    std::int16_t size;
    const char* expected;  // null: nothing written
    std::int16_t count;
  };
  // The size includes the terminator. For the 11 characters of "control.ini", 12 is an exact fit,
  // 8 leaves 7 characters, 1 leaves only the terminator with a count of 0, and 0 or less writes
  // nothing. The ids 999 and 1010 lie just outside the table; they and the wrong instances give an
  // empty string.
  const Case cases[] = {
      {platform::kProgramInstance, 1001, 8, "control", 7},
      {platform::kProgramInstance, 1001, 12, "control.ini", 11},
      {platform::kProgramInstance, 1001, 1, "", 0},
      {platform::kProgramInstance, 1001, 0, nullptr, 0},
      {platform::kProgramInstance, 1001, -3, nullptr, 0},
      {platform::kProgramInstance, 999, 16, "", 0},
      {platform::kProgramInstance, 1010, 16, "", 0},
      {0, 1001, 16, "", 0},
      {0x7777, 1001, 16, "", 0},
  };
  for (const Case& c : cases) {
    char buffer[20];
    // The filler makes every written byte visible, which tells an untouched buffer from one that
    // received an empty string.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(LoadString(c.instance, c.id, buffer, c.size), c.count) << "id " << c.id << " size " << c.size;
    if (c.expected == nullptr) {
      EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#')) << "id " << c.id;
    } else {
      EXPECT_STREQ(buffer, c.expected) << "id " << c.id << " size " << c.size;
      // The byte after the terminator must still be filler. With size 8, "control" ends at index
      // 7, so index 8, the first one beyond the given size, is checked.
      EXPECT_EQ(buffer[std::strlen(c.expected) + 1], '#') << "id " << c.id << " size " << c.size;
    }
  }
  // A null buffer gives 0 even though the id exists and the size is positive.
  EXPECT_EQ(LoadString(platform::kProgramInstance, 1001, nullptr, 10), 0);
}

TEST(SaverStringsTest, LoadSaverStringsFillsEveryFieldButSectionName) {
  // LoadSaverStrings takes no arguments, so the global instance is set before the call.
  instanceHandle = platform::kProgramInstance;
  // Emptied because an earlier load may have filled it; only then does the later check for an
  // empty name prove that LoadSaverStrings leaves it alone.
  SectionName[0] = '\0';
  LoadSaverStrings();
  EXPECT_STREQ(saverStrings.protectedKeyName, "PWProtected");
  EXPECT_STREQ(saverStrings.iniFileName, "control.ini");
  EXPECT_STREQ(saverStrings.passwordSectionName, "ScreenSaver");
  EXPECT_STREQ(saverStrings.passwordKeyName, "Password");
  EXPECT_STREQ(saverStrings.mismatchText, kMismatch);
  EXPECT_STREQ(saverStrings.changePasswordCaption, "Change Password");
  EXPECT_STREQ(saverStrings.wrongOldPasswordText, kWrongOld);
  EXPECT_STREQ(saverStrings.helpMemoryText, kHelpMemory);
  EXPECT_STREQ(saverStrings.helpFileName, "control.hlp");
  EXPECT_STREQ(SectionName, "");

  LoadSectionName();
  EXPECT_STREQ(SectionName, "ScreenSaver.Gourdlight");

  // Loading again gives the same texts.
  LoadSaverStrings();
  EXPECT_STREQ(saverStrings.iniFileName, "control.ini");
  EXPECT_STREQ(saverStrings.mismatchText, kMismatch);
}

TEST(SaverStringsTest, TwoPartMessagesHaveABlankLineBetweenTheirParts) {
  instanceHandle = platform::kProgramInstance;
  LoadSaverStrings();
  for (const char* message : {saverStrings.mismatchText, saverStrings.wrongOldPasswordText, saverStrings.helpMemoryText}) {
    const std::string text = message;
    // The first newline must begin a pair, and the search from split + 2 must find no other. A
    // single newline fails the first check, and three in a row fail the second, because the third
    // sits exactly at split + 2.
    const std::size_t split = text.find('\n');
    ASSERT_NE(split, std::string::npos) << text;
    EXPECT_EQ(text.substr(split, 2), "\n\n") << text;
    EXPECT_EQ(text.find('\n', split + 2), std::string::npos) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
  }
}

TEST(SaverStringsTest, EveryTextFitsItsBuffer) {
  const struct {
    UINT id;
    std::size_t size;
  } buffers[] = {
      {1000, sizeof saverStrings.protectedKeyName},     {1001, sizeof saverStrings.iniFileName},
      {1002, sizeof saverStrings.passwordSectionName},  {1003, sizeof saverStrings.passwordKeyName},
      {1004, sizeof saverStrings.mismatchText},         {1005, sizeof saverStrings.changePasswordCaption},
      {1006, sizeof saverStrings.wrongOldPasswordText}, {1007, sizeof SectionName},
      {1008, sizeof saverStrings.helpMemoryText},       {1009, sizeof saverStrings.helpFileName},
  };
  // The sizes are fixed here apart from the declarations, so changing a buffer's length fails the
  // test even when its text still fits. The order is that of the ids.
  const std::size_t expectedSizes[] = {22, 13, 22, 16, 255, 30, 255, 40, 255, 13};
  for (std::size_t i = 0; i < std::size(buffers); ++i) {
    EXPECT_EQ(buffers[i].size, expectedSizes[i]) << "id " << buffers[i].id;
    // Strictly less, because the terminator needs a byte: "control.ini" has 11 characters and
    // needs at least 12 of its 13.
    EXPECT_LT(std::strlen(kTable[i].text), buffers[i].size) << "id " << buffers[i].id;
  }
}

}  // namespace
