// The process arguments split into the program's own options and the
// saver's command-line text, which is every other argument joined with
// single blanks, empty ones included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "settings/settings_store.h"

namespace gourdlight::app {
namespace {

// Feeds argument lists to ParseOptions and compares the ProgramOptions that come back, mostly from
// tables with one row per list. Parse puts a program name in front, so a row holds just the words
// a user would type. Failure is reported through the error text, which is empty on success: tables
// of good input check that it is empty, the table of bad input compares the whole line. Tests
// share no state, so rows can be added or reordered freely. A changed limit or message usually
// touches two places, the accepted edge in one table and the refused one in another.
ProgramOptions Parse(std::vector<const char*> arguments) {
  // The vector is this function's own copy, so the insertion leaves the case table alone. An empty
  // row still passes a count of 1 and expects an empty commandLine, which shows that the word at
  // index 0 is not part of the saver's text.
  arguments.insert(arguments.begin(), "gourdlight");
  // Unlike the argv of main, this array has no null pointer after the last word, so the parser has
  // to stop by the count.
  return ParseOptions(static_cast<int>(arguments.size()), arguments.data());
}

// Empty arguments keep their blank: "" then "/s" gives " /s", and two empty ones give a single
// blank. An option that takes a value takes the next word whatever it looks like, so "--scale /s
// /c" leaves just "/c" for the saver.
TEST(ParseOptions, TheSaverTextIsEveryOtherArgumentJoinedWithSingleBlanks) {
  struct Case {
    std::vector<const char*> arguments;
    const char* commandLine;
    // Words kept for the backend as typed, an option and its value as two entries. The value is
    // not judged here: "--scale /s" is accepted without an error. Setting options such as
    // --pumpkins do not appear in this list.
    std::vector<std::string> backendOptions;
  };
  // A word with one dash that matches no option is saver text, and matching minds the case:
  // "-Root" is text although "-root" is an option. With two dashes just the bare "--" and the
  // one-letter forms here pass as text; a longer unknown word, such as "--sx" in the table of
  // errors below, is refused.
  const Case cases[] = {
      {{}, "", {}},
      {{"/s"}, "/s", {}},
      {{"/s", "x"}, "/s x", {}},
      {{"", "/s"}, " /s", {}},
      {{"/s", ""}, "/s ", {}},
      {{"", ""}, " ", {}},
      {{"--s"}, "--s", {}},
      {{"--headless", "/c"}, "/c", {"--headless"}},
      {{"/s", "--scale", "2"}, "/s", {"--scale", "2"}},
      {{"--scale", "/s", "/c"}, "/c", {"--scale", "/s"}},
      // Short words with dashes are the saver's, whatever follows them.
      {{"--"}, "--", {}},
      {{"--c"}, "--c", {}},
      {{"--S", "x"}, "--S x", {}},
      {{"-s"}, "-s", {}},
      {{"-x"}, "-x", {}},
      {{"-"}, "-", {}},
      {{"/x"}, "/x", {}},
      {{"s", "x"}, "s x", {}},
      {{"/p", "1234"}, "/p 1234", {}},
      {{"-help"}, "-help", {}},
      {{"-pumpkin"}, "-pumpkin", {}},
      {{"-Root"}, "-Root", {}},
      {{"--pumpkins", "4", "/s"}, "/s", {}},
  };
  for (const Case& c : cases) {
    const ProgramOptions options = Parse(c.arguments);
    SCOPED_TRACE(c.commandLine);
    EXPECT_EQ(options.commandLine, c.commandLine);
    EXPECT_EQ(options.backendOptions, c.backendOptions);
    EXPECT_EQ(options.error, "");
    EXPECT_FALSE(options.showHelp);
    EXPECT_FALSE(options.describe);
  }
}

// The option stands last, so there is no next word to take. The valid "/s" before it does not
// prevent the error.
TEST(ParseOptions, AnOptionWithoutItsValueIsAnError) {
  EXPECT_EQ(Parse({"/s", "--scale"}).error, "--scale needs a value");
}

// Every option of ours, with two dashes and with one.
TEST(ParseOptions, EachOptionInBothDashFormsGivesItsSettingFlagOrPlace) {
  struct Case {
    std::string name;
    std::vector<std::string> values;
    // Values stay text here, after the check that they are whole numbers: "-660" is expected as
    // that string. A leading minus does not turn the word into an option, because it follows an
    // option that needs a value.
    std::vector<SettingOverride> overrides;
    HackTarget::Kind target;
    std::uint32_t windowId;
    bool version;
    bool fps;
  };
  using Kind = HackTarget::Kind;
  // The window ids cover both notations: 0x2a00007 and 44040199 are the same number. 0XFFFFFFFF is
  // the largest that fits 32 bits and also shows that a capital X is accepted. Leading zeros are
  // allowed in 0x00000000fF, which is 255.
  const Case cases[] = {
      {"refresh-speed", {"120"}, {{kRefreshSpeedKey, "120"}}, Kind::None, 0, false, false},
      {"jack-o-lanterns", {"7"}, {{kLanternCountKey, "7"}}, Kind::None, 0, false, false},
      {"lanterns-energy", {"-660"}, {{kLanternEnergyKey, "-660"}}, Kind::None, 0, false, false},
      {"pumpkins", {"5000"}, {{kPumpkinCountKey, "5000"}}, Kind::None, 0, false, false},
      {"pumpkins-energy", {"660"}, {{kPumpkinEnergyKey, "660"}}, Kind::None, 0, false, false},
      {"harvest-moon", {"3"}, {{kMoonSizeKey, "3"}}, Kind::None, 0, false, false},
      {"witches", {"0"}, {{kWitchCountKey, "0"}}, Kind::None, 0, false, false},
      {"witch-frequency", {"-3"}, {{kWitchFrequencyKey, "-3"}}, Kind::None, 0, false, false},
      {"root", {}, {}, Kind::Root, 0, false, false},
      {"window", {}, {}, Kind::OwnWindow, 0, false, false},
      {"window-id", {"0x2a00007"}, {}, Kind::WindowId, 0x2a00007, false, false},
      {"window-id", {"44040199"}, {}, Kind::WindowId, 44040199, false, false},
      {"window-id", {"0XFFFFFFFF"}, {}, Kind::WindowId, 0xFFFFFFFF, false, false},
      {"window-id", {"0x00000000fF"}, {}, Kind::WindowId, 0xFF, false, false},
      {"version", {}, {}, Kind::None, 0, true, false},
      {"fps", {}, {}, Kind::None, 0, false, true},
  };
  for (const Case& c : cases) {
    for (const std::string dashes : {"--", "-"}) {
      const std::string word = dashes + c.name;
      // The vector holds bare pointers, so word and the strings in c.values must outlive the call
      // to Parse.
      std::vector<const char*> arguments{word.c_str()};
      for (const std::string& value : c.values) arguments.push_back(value.c_str());
      // A trailing saver word catches an option that takes too much: if -root swallowed the next
      // argument, commandLine would come back empty.
      arguments.push_back("/s");
      SCOPED_TRACE(word);
      const ProgramOptions options = Parse(arguments);
      EXPECT_EQ(options.error, "");
      EXPECT_EQ(options.commandLine, "/s");
      EXPECT_EQ(options.settingOverrides, c.overrides);
      EXPECT_EQ(options.target.kind, c.target);
      EXPECT_EQ(options.target.windowId, c.windowId);
      EXPECT_EQ(options.showVersion, c.version);
      EXPECT_EQ(options.showFps, c.fps);
    }
  }
}

// A daemon's settings program previews by adding --window-id to a command
// that says --root already.
TEST(ParseOptions, AWindowIdBeatsRootWhichBeatsAWindowOfItsOwn) {
  struct Case {
    std::vector<const char*> arguments;
    HackTarget::Kind kind;
    std::uint32_t windowId;
  };
  using Kind = HackTarget::Kind;
  // Order does not matter between kinds: --root wins over --window from either side, and a window
  // id wins over both. Between two window ids the later one counts, so 7 then 9 gives 9.
  const Case cases[] = {
      {{"--root", "--window-id", "0x5"}, Kind::WindowId, 5},
      {{"-window-id", "7", "-root"}, Kind::WindowId, 7},
      {{"--window-id", "7", "--window-id", "9"}, Kind::WindowId, 9},
      {{"--window", "--root"}, Kind::Root, 0},
      {{"--root", "--window"}, Kind::Root, 0},
      {{"--window", "--window-id", "12"}, Kind::WindowId, 12},
  };
  for (const Case& c : cases) {
    const ProgramOptions options = Parse(c.arguments);
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.target.kind, c.kind);
    EXPECT_EQ(options.target.windowId, c.windowId);
  }
}

// The message repeats the option with the dashes the user typed, "-witches" or "--witches", and
// quotes the refused value unchanged, blanks included.
TEST(ParseOptions, AWrongOptionIsOneLineNamingIt) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  };
  // Many rows sit just past a limit: 0x100000000 needs 33 bits, 00000000001 has eleven digits, and
  // a side of 16385 is one more than the largest accepted. Zero is refused as a window id, a
  // night's number and a side. --helper-of and --output-night also depend on other options, so
  // rows that test their values supply the partner; otherwise the missing partner could be what is
  // reported.
  const Case cases[] = {
      {{"--frobnicate", "/s"}, "unknown option --frobnicate"},
      {{"/s", "--pumpkin", "5"}, "unknown option --pumpkin"},
      {{"--Pumpkins", "5"}, "unknown option --Pumpkins"},
      {{"--sx"}, "unknown option --sx"},
      {{"--pumpkins"}, "--pumpkins needs a value"},
      {{"-witches", "many"}, "-witches needs a whole number, not \"many\""},
      {{"--harvest-moon", "2.5"}, "--harvest-moon needs a whole number, not \"2.5\""},
      {{"--witches", "-"}, "--witches needs a whole number, not \"-\""},
      {{"--witches", " 5"}, "--witches needs a whole number, not \" 5\""},
      {{"--witches", "--5"}, "--witches needs a whole number, not \"--5\""},
      {{"--window-id", "0"}, "--window-id needs a window id (decimal, or hex after 0x), not \"0\""},
      {{"-window-id", "0x"}, "-window-id needs a window id (decimal, or hex after 0x), not \"0x\""},
      {{"--window-id", "12ab"}, "--window-id needs a window id (decimal, or hex after 0x), not \"12ab\""},
      {{"--window-id", "0xfg"}, "--window-id needs a window id (decimal, or hex after 0x), not \"0xfg\""},
      {{"--window-id", "00000000001"},
       "--window-id needs a window id (decimal, or hex after 0x), not \"00000000001\""},
      {{"--window-id", "0x100000000"},
       "--window-id needs a window id (decimal, or hex after 0x), not \"0x100000000\""},
      {{"--helper-of", "1234", "/s"},
       "--helper-of draws into a window of that saver: it needs --window-id or --output-night"},
      {{"--output-night", "1:640x480"}, "--output-night draws one output of a Wayland saver: it needs --helper-of"},
      {{"--output-night", "0:640x480", "--helper-of", "1234"},
       "--output-night needs a night's number and a size (N:WIDTHxHEIGHT), not \"0:640x480\""},
      {{"--output-night", "1:0x480", "--helper-of", "1234"},
       "--output-night needs a night's number and a size (N:WIDTHxHEIGHT), not \"1:0x480\""},
      {{"--output-night", "1:640x16385", "--helper-of", "1234"},
       "--output-night needs a night's number and a size (N:WIDTHxHEIGHT), not \"1:640x16385\""},
      {{"--output-night", "1:640", "--helper-of", "1234"},
       "--output-night needs a night's number and a size (N:WIDTHxHEIGHT), not \"1:640\""},
      {{"--output-night", "640x480", "--helper-of", "1234"},
       "--output-night needs a night's number and a size (N:WIDTHxHEIGHT), not \"640x480\""},
      {{"--output-night", "1:640x480x2", "--helper-of", "1234"},
       "--output-night needs a night's number and a size (N:WIDTHxHEIGHT), not \"1:640x480x2\""},
      {{"--output-night", "x:640x480", "--helper-of", "1234"},
       "--output-night needs a night's number and a size (N:WIDTHxHEIGHT), not \"x:640x480\""},
      {{"--output-night", "1:-640x480", "--helper-of", "1234"},
       "--output-night needs a night's number and a size (N:WIDTHxHEIGHT), not \"1:-640x480\""},
      {{"--output-night", "", "--helper-of", "1234"},
       "--output-night needs a night's number and a size (N:WIDTHxHEIGHT), not \"\""},
      {{"--output-night", "1:640x48a", "--helper-of", "1234"},
       "--output-night needs a night's number and a size (N:WIDTHxHEIGHT), not \"1:640x48a\""},
      {{"--output-night", "9999999999:640x480", "--helper-of", "1234"},
       "--output-night needs a night's number and a size (N:WIDTHxHEIGHT), not \"9999999999:640x480\""},
      {{"--window-id", "5", "--helper-of"}, "--helper-of needs a value"},
      {{"--window-id", "5", "--helper-of", "1"}, "--helper-of needs a process id, not \"1\""},
      {{"--window-id", "5", "--helper-of", "-7"}, "--helper-of needs a process id, not \"-7\""},
      {{"--window-id", "5", "--helper-of", "12x"}, "--helper-of needs a process id, not \"12x\""},
      {{"--window-id", "5", "--helper-of", "9999999999"}, "--helper-of needs a process id, not \"9999999999\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Just the error is compared; what the other fields hold after a failure is left open.
    EXPECT_EQ(Parse(c.arguments).error, c.error);
  }
}

TEST(ParseOptions, AnOutputNightGivesItsNumberAndSize) {
  struct Case {
    const char* value;
    std::uint32_t number;
    int width;
    int height;
  };
  // The smallest and largest accepted values: sides from 1 to 16384, and a night's number of nine
  // digits. The ten-digit 9999999999 is among the errors above.
  const Case cases[] = {{"3:1920x1080", 3, 1920, 1080}, {"1:1x1", 1, 1, 1}, {"999999999:16384x16384", 999999999, 16384, 16384}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const ProgramOptions options = Parse({"--output-night", c.value, "--helper-of", "1234"});
    // Stops the whole test at a refused value, since the fields below would then say nothing
    // useful.
    ASSERT_EQ(options.error, "");
    EXPECT_EQ(options.target.kind, HackTarget::Kind::OutputNight);
    // The night's number shares the windowId field with real window ids, so code reading it must
    // look at target.kind first.
    EXPECT_EQ(options.target.windowId, c.number);
    EXPECT_EQ(options.target.width, c.width);
    EXPECT_EQ(options.target.height, c.height);
    EXPECT_EQ(options.helperOf, 1234);
  }
}

// What a saver hands on to the helpers that draw its other monitors: the
// settings of this run, the scale and --fps, each as it was written; the
// place to draw and the switch are the helper's own.
TEST(ParseOptions, TheSettingsScaleAndFpsArePassedOnToTheHelpersAsWritten) {
  const ProgramOptions options =
      Parse({"-pumpkins", "5", "--scale", "2", "--headless", "/s", "--fps", "--harvest-moon", "3"});
  // The order of the command line is kept and "-pumpkins" keeps its single dash. --scale is passed
  // on as well as being a backend option, while --headless is left out.
  EXPECT_EQ(options.passOn,
            (std::vector<std::string>{"-pumpkins", "5", "--scale", "2", "--fps", "--harvest-moon", "3"}));
  // Zero means that this process is not a helper.
  EXPECT_EQ(options.helperOf, 0);
  const ProgramOptions helper = Parse({"--window-id", "0x2a", "--helper-of", "4321"});
  EXPECT_EQ(helper.error, "");
  EXPECT_EQ(helper.helperOf, 4321);
  EXPECT_EQ(helper.target.windowId, 0x2au);
}

// Neither option ends the parsing: both flags are set, although --help comes last, and "/s" is
// still collected.
TEST(ParseOptions, HelpAndDescribeAreAnsweredWhereverTheyStand) {
  const ProgramOptions options = Parse({"/s", "--describe", "--help"});
  EXPECT_TRUE(options.showHelp);
  EXPECT_TRUE(options.describe);
  EXPECT_EQ(options.commandLine, "/s");
}

TEST(ModuleDescription, IsTheEmbeddedDescriptionLine) { EXPECT_EQ(ModuleDescription(), "SCRNSAVE :Gourdlight"); }

}  // namespace
}  // namespace gourdlight::app
