// The password encoding against a model written here straight from the
// description of the algorithm: the storable set as its table of ranges, a
// mixing step, and the two passes spelled out position by position.  Hand-
// worked examples pin the model itself down.
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "password/password_encoding.h"

namespace {

// ---- The model ------------------------------------------------------------------

struct Range {
  unsigned first;
  unsigned last;
  bool storable;
};
// The table of storable bytes, range by range.
const Range kStorableTable[] = {
    {0x00, 0x20, false}, {0x21, 0x3C, true}, {0x3D, 0x3D, false}, {0x3E, 0x5A, true},
    {0x5B, 0x5B, false}, {0x5C, 0x5C, true}, {0x5D, 0x5D, false}, {0x5E, 0x7E, true},
    {0x7F, 0x90, false}, {0x91, 0x92, true}, {0x93, 0x9F, false}, {0xA0, 0xFF, true},
};

bool ModelStorable(unsigned byte) {
  for (const Range& r : kStorableTable)
    if (byte >= r.first && byte <= r.last) return r.storable;
  ADD_FAILURE() << "byte " << byte << " missing from the table";
  return false;
}

unsigned ModelMix(unsigned byte, unsigned value) {
  const unsigned candidate = byte ^ (value % 256);
  return ModelStorable(candidate) ? candidate : byte;
}

unsigned ModelUpper(unsigned c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}

std::string ModelEncode(const std::string& password) {
  std::vector<unsigned> s;
  for (unsigned char c : password) s.push_back(ModelUpper(c));
  const unsigned n = static_cast<unsigned>(s.size());
  // Forward pass: position 0 takes the asterisk, the others their left
  // neighbour as this pass left it.
  for (unsigned j = 0; j < n; ++j) {
    if (j == 0) {
      s[j] = ModelMix(ModelMix(s[j], n), '*');
    } else {
      s[j] = ModelMix(ModelMix(ModelMix(s[j], n), j), s[j - 1]);
    }
  }
  // Backward pass, for two characters or more: the last position takes the
  // asterisk, the others their right neighbour in its final state.
  if (n >= 2) {
    for (unsigned k = 0; k < n; ++k) {
      const unsigned j = n - 1 - k;
      if (j == n - 1) {
        s[j] = ModelMix(ModelMix(s[j], n), '*');
      } else {
        s[j] = ModelMix(ModelMix(ModelMix(s[j], n), j), s[j + 1]);
      }
    }
  }
  std::string encoded;
  for (unsigned c : s) encoded.push_back(static_cast<char>(c));
  return encoded;
}

// ---- Helpers --------------------------------------------------------------------

std::string Encode(const std::string& password) {
  char buffer[kPasswordBufferSize + 4];
  std::memset(buffer, '#', sizeof buffer);
  std::memcpy(buffer, password.c_str(), password.size() + 1);
  EncodePassword(buffer);
  // Nothing beyond the 21-byte buffer is touched.
  for (std::size_t i = kPasswordBufferSize; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#');
  return buffer;
}

// ---- Tests ----------------------------------------------------------------------

TEST(PasswordEncodingTest, StorableSetHas189BytesAsTabled) {
  int count = 0;
  for (unsigned b = 0; b < 256; ++b) {
    EXPECT_EQ(IsStorableByte(static_cast<BYTE>(b)), ModelStorable(b)) << "byte " << b;
    count += IsStorableByte(static_cast<BYTE>(b)) ? 1 : 0;
  }
  EXPECT_EQ(count, 189);
}

TEST(PasswordEncodingTest, MixingStepTakesOnlyStorableCandidatesAndTheLow8Bits) {
  for (unsigned b = 0; b < 256; ++b) {
    for (unsigned v : {0x00u, 0x01u, 0x2Au, 0x7Fu, 0xFFu, 0x100u, 0x12Au, 0xFFFFu}) {
      BYTE byte = static_cast<BYTE>(b);
      MixPasswordByte(byte, static_cast<WORD>(v));
      ASSERT_EQ(byte, ModelMix(b, v)) << "byte " << b << " value " << v;
    }
  }
}

TEST(PasswordEncodingTest, HandWorkedExamples) {
  struct Case {
    const char* password;
    const char* encoded;
    const char* why;
  };
  const Case cases[] = {
      {"", "", "the empty password encodes to the empty text"},
      // 'A' 0x41: ^1 -> 0x40 '@', ^0x2A -> 0x6A 'j'.
      {"A", "j", "one character: forward pass only, mixed with 1 then 0x2A"},
      {"a", "j", "upper-cased first"},
      // ' ' 0x20: ^1 -> 0x21 '!', ^0x2A -> 0x0B refused, stays '!'.
      {" ", "!", "a refused candidate leaves the byte as it was"},
      // "AB": forward 0: 0x41^2=0x43, ^0x2A=0x69 'i'; 1: 0x42^2=0x40, ^1=0x41,
      // ^0x69=0x28 '('.  Backward 1: 0x28^2=0x2A, ^0x2A=0x00 refused -> '*';
      // 0: 0x69^2=0x6B, ^0 unchanged, ^0x2A (the new byte 1) = 0x41 'A'.
      {"AB", "A*", "two characters: both passes, the backward one reading the new right neighbour"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(c.password), c.encoded) << c.why;
    EXPECT_EQ(ModelEncode(c.password), c.encoded) << "model: " << c.why;
  }
}

TEST(PasswordEncodingTest, EverySingleBytePasswordMatchesTheModel) {
  for (unsigned b = 1; b < 256; ++b) {
    const std::string password(1, static_cast<char>(b));
    const std::string encoded = Encode(password);
    EXPECT_EQ(encoded, ModelEncode(password)) << "byte " << b;
    EXPECT_EQ(encoded.size(), 1u) << "byte " << b;
  }
}

TEST(PasswordEncodingTest, RandomPasswordsUpTo20CharactersMatchTheModel) {
  std::mt19937 random(20261031);
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<int> length(0, kPasswordMaxLength);
  for (int round = 0; round < 4000; ++round) {
    // Half the cases are the longest a field accepts.
    const int n = round % 2 == 0 ? kPasswordMaxLength : length(random);
    std::string password;
    for (int i = 0; i < n; ++i) password.push_back(static_cast<char>(byte(random)));
    const std::string encoded = Encode(password);
    ASSERT_EQ(encoded, ModelEncode(password)) << "round " << round;
    ASSERT_EQ(encoded.size(), password.size()) << "round " << round << ": length changed or a NUL appeared";
  }
}

TEST(PasswordEncodingTest, TwentyCharacterPasswordUsesLength20Throughout) {
  const std::string password = "pumpkinsandwitches20";
  ASSERT_EQ(password.size(), 20u);
  const std::string encoded = Encode(password);
  EXPECT_EQ(encoded, ModelEncode(password));
  EXPECT_EQ(encoded.size(), 20u);
  // A prefix is not encoded as the start of the longer text: the length takes
  // part in every step.
  EXPECT_NE(Encode(password.substr(0, 19)), encoded.substr(0, 19));
}

TEST(PasswordEncodingTest, TextLongerThanTheBufferIsCutTo20) {
  char buffer[kPasswordBufferSize];
  std::memset(buffer, 'k', sizeof buffer);  // no terminator anywhere in the buffer
  EncodePassword(buffer);
  EXPECT_EQ(buffer[kPasswordMaxLength], '\0');
  EXPECT_EQ(std::string(buffer), ModelEncode(std::string(20, 'k')));
}

TEST(PasswordEncodingTest, ScrambleAloneDoesNotUpperCase) {
  char lower[kPasswordBufferSize] = "abc";
  ScramblePassword(lower);
  char upper[kPasswordBufferSize] = "ABC";
  EncodePassword(upper);
  EXPECT_STRNE(lower, upper);
  char again[kPasswordBufferSize] = "ABC";
  ScramblePassword(again);
  EXPECT_STREQ(again, upper);
}

TEST(PasswordEncodingTest, MatchingIgnoresCaseOfTypedAndStoredForms) {
  struct Case {
    const char* typed;
    const char* storedFrom;  // the password whose encoded form is stored; null: a missing key ("")
    bool matches;
  };
  const Case cases[] = {
      {"pumpkin", "PUMPKIN", true},   {"PUMPKIN", "pumpkin", true},   {"PumpKin", "pUMPkIN", true},
      {"\xE9t\xE9", "\xC9T\xC9", true}, {"pumpkin", "pumpkins", false}, {"witch", "pumpkin", false},
      {"", nullptr, true},            {"", "", true},                 {"a", nullptr, false},
  };
  for (const Case& c : cases) {
    const std::string stored = c.storedFrom != nullptr ? Encode(c.storedFrom) : "";
    char typed[kPasswordBufferSize];
    std::strcpy(typed, c.typed);
    EXPECT_EQ(PasswordMatches(typed, stored.c_str()), c.matches) << c.typed << " / " << (c.storedFrom ? c.storedFrom : "(none)");
    // The typed buffer holds its encoded form afterwards.
    EXPECT_EQ(std::string(typed), Encode(c.typed));
  }
}

TEST(PasswordEncodingTest, StoredFormIsComparedUnchangedWithoutRegardToCase) {
  // A stored form written with its letters in another case still matches;
  // the stored value itself is never encoded again.
  std::string stored = Encode("gourd");
  for (char& c : stored) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  char typed[kPasswordBufferSize] = "GOURD";
  EXPECT_TRUE(PasswordMatches(typed, stored.c_str()));
  char typedAgain[kPasswordBufferSize] = "gourd";
  EXPECT_FALSE(PasswordMatches(typedAgain, Encode(Encode("gourd")).c_str()));
}

TEST(PasswordEncodingTest, WipingClearsTheWholeBufferAndToleratesNull) {
  char buffer[kPasswordBufferSize];
  for (char& c : buffer) c = 'x';
  WipePassword(buffer);
  for (int i = 0; i < kPasswordBufferSize; ++i) EXPECT_EQ(buffer[i], '\0') << "byte " << i;
  WipePassword(nullptr);
}

}  // namespace
