// The ANSI string helpers: case mapping over the whole byte range, the
// comparisons, the bounded copies, null pointers taken as the empty text, and
// the wsprintf forms with their 1024-byte limit.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/user/user.h"

namespace {

// The upper-case mapping written out from its definition: a-z to A-Z, and
// the Latin-1 small letters 0xE0-0xFE but the division sign 0xF7 to the
// capitals 0x20 lower.
unsigned ExpectedUpper(unsigned c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  // For example 0xE9 becomes 0xC9. The byte 0xFF lies outside the range and stays as it is, as
  // does 0xF7.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0xE0 + 0xC0;
  return c;
}

TEST(AnsiTest, UpperAndLowerCaseMapEveryByte) {
  // Starts at 1, because byte 0 would be the terminator and leave an empty text.
  for (unsigned c = 1; c < 256; ++c) {
    char text[2] = {static_cast<char>(c), '\0'};
    AnsiUpper(text);
    // The cast matters where char is signed: 0xC9 would otherwise come out negative and never
    // match the unsigned value.
    EXPECT_EQ(static_cast<unsigned char>(text[0]), ExpectedUpper(c)) << "byte " << c;
    EXPECT_EQ(static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(c))), ExpectedUpper(c)) << "byte " << c;
    // Lower-casing maps exactly the capitals of the same mapping back.
    const bool isCapital = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    char lowered[2] = {static_cast<char>(c), '\0'};
    AnsiLower(lowered);
    // Both cases lie 0x20 apart, so 'A' 0x41 gives 'a' 0x61 and 0xC9 gives 0xE9; bytes that are
    // not capitals stay unchanged.
    EXPECT_EQ(static_cast<unsigned char>(lowered[0]), isCapital ? c + 0x20 : c) << "byte " << c;
    if (isCapital) {
      EXPECT_EQ(ExpectedUpper(c + 0x20), c) << "byte " << c;
    }
  }
  char word[] = "Gourd\xE9 light \xFF\xF7!";
  // The text is changed in place and the same pointer comes back. The lower-casing below works on
  // the upper-cased buffer.
  EXPECT_EQ(AnsiUpper(word), word);
  EXPECT_STREQ(word, "GOURD\xC9 LIGHT \xFF\xF7!");
  EXPECT_STREQ(AnsiLower(word), "gourd\xE9 light \xFF\xF7!");
  EXPECT_EQ(AnsiUpper(nullptr), nullptr);
  EXPECT_EQ(AnsiLower(nullptr), nullptr);
}

// Reduces a comparison result to -1, 0 or 1, so that the tests rely on its sign and not on its
// size.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(AnsiTest, ComparisonsGiveTheSignOfTheFirstDifference) {
  struct Case {
    const char* a;
    const char* b;
    int exact;      // sign of lstrcmp
    int ignoring;   // sign of lstrcmpi
  };
  // The pair 0x80 and 0x7F shows that bytes compare as unsigned. For "[" and "a" the exact order
  // is 0x5B before 0x61, but ignoring case compares 0x5B with 'A' 0x41 and turns the sign round.
  const Case cases[] = {
      {"abc", "abc", 0, 0},      {"abc", "ABC", 1, 0},         {"ABC", "abd", -1, -1},
      {"ab", "abc", -1, -1},     {"abc", "ab", 1, 1},          {"", "", 0, 0},
      {"\xE9t\xE9", "\xC9T\xC9", 1, 0},  {"\x80", "\x7F", 1, 1},  {"\xFF", "\xDF", 1, 1},
      {"[", "a", -1, 1},          // '[' sits between the capitals and the small letters
      {nullptr, "", 0, 0},       {nullptr, "a", -1, -1},      {"a", nullptr, 1, 1},
      {nullptr, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    // A std::string must not be built from a null pointer, so null gets a readable label.
    const std::string label = std::string(c.a ? c.a : "(null)") + " vs " + (c.b ? c.b : "(null)");
    EXPECT_EQ(Sign(lstrcmp(c.a, c.b)), c.exact) << label;
    EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.ignoring) << label;
    // Swapping the arguments must turn the sign round, and equal texts stay at 0.
    EXPECT_EQ(Sign(lstrcmpi(c.b, c.a)), -c.ignoring) << label;
  }
}

TEST(AnsiTest, LengthAndCopies) {
  EXPECT_EQ(lstrlen("control.ini"), 11);
  EXPECT_EQ(lstrlen(""), 0);
  EXPECT_EQ(lstrlen(nullptr), 0);

  char buffer[16];
  EXPECT_EQ(lstrcpy(buffer, "Gourd"), buffer);
  EXPECT_STREQ(buffer, "Gourd");
  EXPECT_EQ(lstrcat(buffer, "light"), buffer);
  EXPECT_STREQ(buffer, "Gourdlight");
  // Appending null leaves the text alone, while copying null below empties the buffer.
  lstrcat(buffer, nullptr);
  EXPECT_STREQ(buffer, "Gourdlight");
  lstrcpy(buffer, nullptr);
  EXPECT_STREQ(buffer, "");
  // With no destination nothing is written and null comes back.
  EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
  EXPECT_EQ(lstrcat(nullptr, "x"), nullptr);
}

TEST(AnsiTest, BoundedCopyNeverWritesPastTheSize) {
  struct Case {
    // Counts the terminator too, so size 2 leaves room for "P" alone and size 9 is the first to
    // hold the eight letters of "Password".
    std::int16_t size;
    const char* expected;  // null: nothing written
  };
  const Case cases[] = {{-5, nullptr}, {0, nullptr}, {1, ""}, {2, "P"}, {9, "Password"}, {10, "Password"}};
  for (const Case& c : cases) {
    char buffer[12];
    // The filler makes each byte that the copy touches visible.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(lstrcpyn(buffer, "Password", c.size), buffer);
    if (c.expected == nullptr) {
      EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#')) << "size " << c.size;
      continue;
    }
    EXPECT_STREQ(buffer, c.expected) << "size " << c.size;
    // Bytes behind the terminator must keep the filler, so the copy does not pad the rest with
    // zeros as strncpy does.
    for (std::size_t i = std::strlen(c.expected) + 1; i < sizeof buffer; ++i)
      EXPECT_EQ(buffer[i], '#') << "size " << c.size << " byte " << i;
  }
  char buffer[4] = "abc";
  lstrcpyn(buffer, nullptr, sizeof buffer);
  EXPECT_STREQ(buffer, "");
}

TEST(AnsiTest, WsprintfForms) {
  struct Case {
    std::string result;
    const char* expected;
  };
  auto format = [](const char* pattern, auto... args) {
    // Larger than the 1024-byte limit of wsprintf, so the longest result fits.
    char buffer[1100];
    const std::int16_t count = wsprintf(buffer, pattern, args...);
    // The count leaves out the terminator. This check runs while the table below is being built,
    // once for each format call in it.
    EXPECT_EQ(count, static_cast<std::int16_t>(std::strlen(buffer))) << pattern;
    return std::string(buffer);
  };
  // Without the l prefix a number is cut to 16 bits: 0x12345 prints as 2345 and -1 with %u as
  // 65535. A minus flag overrides the zero flag, a width never shortens a number, and an unknown
  // form such as %q is copied as it stands.
  const Case cases[] = {
      {format("%d", -660), "-660"},
      {format("%d", 0), "0"},
      {format("%d", 32767), "32767"},
      {format("%d", -32768), "-32768"},
      {format("%d", 40000), "-25536"},  // a 16-bit number: 40000 wraps
      {format("%i", -1), "-1"},
      {format("%u", -1), "65535"},
      {format("%x", 0xBEEF), "beef"},
      {format("%X", 0xBEEF), "BEEF"},
      {format("%x", 0x12345), "2345"},
      {format("%ld", -100000), "-100000"},
      {format("%ld", static_cast<LONG>(-2147483647 - 1)), "-2147483648"},
      {format("%lu", static_cast<DWORD>(4000000000u)), "4000000000"},
      {format("%lx", static_cast<DWORD>(0xDEADBEEF)), "deadbeef"},
      {format("%5d|", 42), "   42|"},
      {format("%-5d|", 42), "42   |"},
      {format("%05d|", -42), "-0042|"},
      {format("%-05d|", 42), "42   |"},
      {format("%2d", 12345), "12345"},
      {format("%s and %s", "Pumpkins", "Witches"), "Pumpkins and Witches"},
      {format("[%8s]", "ab"), "[      ab]"},
      {format("[%-8s]", "ab"), "[ab      ]"},
      {format("[%s]", static_cast<const char*>(nullptr)), "[]"},
      {format("%c%c", 'O', 'K'), "OK"},
      {format("100%%"), "100%"},
      {format("%q stays"), "%q stays"},
      {format("ends with %"), "ends with %"},
      {format("Refresh Speed=%d ms", 50), "Refresh Speed=50 ms"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(AnsiTest, WsprintfStopsAt1024BytesWithTheTerminator) {
  char buffer[1100];
  std::memset(buffer, '#', sizeof buffer);
  const std::string longText(2000, 'x');
  // 1023 characters and the terminator fill the 1024 bytes, so index 1024 must still hold the
  // filler.
  EXPECT_EQ(wsprintf(buffer, "%s", longText.c_str()), 1023);
  EXPECT_EQ(std::strlen(buffer), 1023u);
  EXPECT_EQ(buffer[1024], '#');

  std::memset(buffer, '#', sizeof buffer);
  // Padded to 5000, the digit 7 would stand at index 4999, far behind the cut, so only spaces are
  // left in the buffer.
  EXPECT_EQ(wsprintf(buffer, "%5000d", 7), 1023);
  EXPECT_EQ(buffer[1022], ' ');
  EXPECT_EQ(buffer[1023], '\0');
  EXPECT_EQ(buffer[1024], '#');

  EXPECT_EQ(wsprintf(nullptr, "%d", 1), 0);
  // A null pattern still writes the terminator, which wipes the text of the call before.
  EXPECT_EQ(wsprintf(buffer, nullptr), 0);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
