// The process arguments split into the program's own options and the
// saver's command-line text, which is every other argument joined with
// single blanks, empty ones included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace gourdlight::app {
namespace {

ProgramOptions Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "gourdlight");
  return ParseOptions(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ParseOptions, TheSaverTextIsEveryOtherArgumentJoinedWithSingleBlanks) {
  struct Case {
    std::vector<const char*> arguments;
    const char* commandLine;
    std::vector<std::string> backendOptions;
  };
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

TEST(ParseOptions, AnOptionWithoutItsValueIsAnError) {
  EXPECT_EQ(Parse({"/s", "--scale"}).error, "--scale needs a value");
}

TEST(ParseOptions, HelpAndDescribeAreAnsweredWhereverTheyStand) {
  const ProgramOptions options = Parse({"/s", "--describe", "--help"});
  EXPECT_TRUE(options.showHelp);
  EXPECT_TRUE(options.describe);
  EXPECT_EQ(options.commandLine, "/s");
}

TEST(ModuleDescription, IsTheEmbeddedDescriptionLine) { EXPECT_EQ(ModuleDescription(), "SCRNSAVE :Gourdlight"); }

}  // namespace
}  // namespace gourdlight::app
