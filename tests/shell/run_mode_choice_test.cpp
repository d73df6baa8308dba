// The run mode comes from the whole command-line text: the six switches in
// either letter case, and everything else, however close, configures
// without an owner.
#include <gtest/gtest.h>

#include <string>

#include "shell/run_modes.h"

namespace {

// A table pairs whole command lines with the mode each must give, and one loop hands every text to
// ChooseRunMode and compares the result with its row. Both modes are turned into names first, so a
// failure prints words and the command line that caused it. A null pointer has no row and is
// tested by itself.
struct ModeCase {
  const char* commandLine;
  RunMode expected;
};

const char* ModeName(RunMode mode) {
  switch (mode) {
    case RunMode::Saver:
      return "Saver";
    case RunMode::ConfigureOwned:
      return "ConfigureOwned";
    case RunMode::ConfigureUnowned:
      return "ConfigureUnowned";
  }
  // Reached only by a value outside the three enumerators, since each case returns.
  return "?";
}

const ModeCase kModeCases[] = {
    {"/s", RunMode::Saver},
    {"-s", RunMode::Saver},
    {"s", RunMode::Saver},
    {"/S", RunMode::Saver},
    {"-S", RunMode::Saver},
    {"S", RunMode::Saver},
    {"/c", RunMode::ConfigureOwned},
    {"-c", RunMode::ConfigureOwned},
    {"c", RunMode::ConfigureOwned},
    {"/C", RunMode::ConfigureOwned},
    {"-C", RunMode::ConfigureOwned},
    {"C", RunMode::ConfigureOwned},
    {" /s", RunMode::ConfigureUnowned},
    {"/s ", RunMode::ConfigureUnowned},
    {"/s x", RunMode::ConfigureUnowned},
    {"/c /s", RunMode::ConfigureUnowned},
    {"", RunMode::ConfigureUnowned},
    {"/x", RunMode::ConfigureUnowned},
    {"--s", RunMode::ConfigureUnowned},
    {"/p 1234", RunMode::ConfigureUnowned},
    {"/a", RunMode::ConfigureUnowned},
    {"ss", RunMode::ConfigureUnowned},
};

TEST(RunModeChoice, WholeTextMustBeOneOfTheSixSwitches) {
  for (const ModeCase& c : kModeCases) {
    // One side is a std::string so that the characters are compared; two plain char pointers would
    // be compared by address.
    EXPECT_EQ(ModeName(ChooseRunMode(c.commandLine)), std::string(ModeName(c.expected)))
        << "command line \"" << c.commandLine << "\"";
  }
}

TEST(RunModeChoice, MissingTextConfiguresWithoutOwner) {
  EXPECT_EQ(ChooseRunMode(nullptr), RunMode::ConfigureUnowned);
}

}  // namespace
