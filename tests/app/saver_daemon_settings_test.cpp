// data/gourdlight.xml, the settings description a saver daemon's settings
// program reads: every control passes an option the program takes, with the
// default that control.ini has when the key is missing, and the sliders span
// the values the configuration dialog offers.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "tests/app/source_file.h"
#include "settings/settings_store.h"

namespace gourdlight::app {
namespace {

// The description is searched with regular expressions, not an XML parser: Elements picks out
// opening tags and Attribute reads values from them. The option text found there goes through
// Parse into the real ParseOptions, and the result is compared with the constants of the settings
// code. An option renamed on one side only, or a default that drifts, therefore fails here.
std::string ReadDescription() { return ReadSourceFile("data/gourdlight.xml"); }

// The value of attribute `name` in one element's text, or "".
std::string Attribute(const std::string& element, const std::string& name) {
  // The leading whitespace keeps a name from matching the tail of a longer one, such as "set" in
  // "arg-set". The name enters the pattern unescaped, so it must hold no regex characters.
  const std::regex pattern("\\s" + name + "=\"([^\"]*)\"");
  std::smatch match;
  return std::regex_search(element, match, pattern) ? match[1].str() : "";
}

std::vector<std::string> Elements(const std::string& text, const std::string& tag) {
  std::vector<std::string> found;
  // A tag must have whitespace after its name, so one without attributes is not found. The match
  // ends at the first ">", even inside a quoted value, but may span lines.
  const std::regex pattern("<" + tag + "\\s[^>]*>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    found.push_back(it->str());
  }
  return found;
}

ProgramOptions Parse(const std::string& words) {
  std::vector<std::string> split{"gourdlight"};
  std::istringstream in(words);
  for (std::string word; in >> word;) split.push_back(word);
  // The pointers refer to the strings in split, so they are taken only once it has stopped
  // growing.
  std::vector<const char*> argv;
  for (const std::string& word : split) argv.push_back(word.c_str());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(SaverDaemonSettings, EachSliderGivesAnOptionWithControlIniDefaultAndTheDialogsRange) {
  struct Expected {
    std::int16_t defaultValue;
    int low;
    int high;
  };
  const std::map<std::string, Expected> expected = {
      {kRefreshSpeedKey, {kDefaultRefreshMs, 1, 500}},
      {kLanternCountKey, {kDefaultLanternCount, 0, 1000}},
      {kLanternEnergyKey, {kDefaultLanternEnergy, -660, 660}},
      {kPumpkinCountKey, {kDefaultPumpkinCount, 0, 1000}},
      {kPumpkinEnergyKey, {kDefaultPumpkinEnergy, -660, 660}},
      {kWitchCountKey, {kDefaultWitchCount, 0, 100}},
      {kWitchFrequencyKey, {kDefaultWitchFrequency, 1, 5000}},
  };
  const std::string text = ReadDescription();
  ASSERT_FALSE(text.empty());
  // Counts the sliders for each key, so that a missing one and a doubled one both show.
  std::map<std::string, int> seen;
  for (const std::string& number : Elements(text, "number")) {
    SCOPED_TRACE(number);
    std::string arg = Attribute(number, "arg");
    const std::string defaultText = Attribute(number, "default");
    // Without this check, replace would throw when the placeholder is absent.
    ASSERT_NE(arg.find(" %"), std::string::npos);
    // The space stays, so option and value remain separate words: with a default of 50,
    // "--refresh-speed %" becomes "--refresh-speed 50".
    arg.replace(arg.find(" %"), 2, " " + defaultText);
    const ProgramOptions options = Parse(arg);
    ASSERT_EQ(options.error, "");
    ASSERT_EQ(options.settingOverrides.size(), 1u);
    const SettingOverride& setting = options.settingOverrides.front();
    ASSERT_EQ(expected.count(setting.key), 1u);
    const Expected& want = expected.at(setting.key);
    EXPECT_EQ(std::stoi(setting.text), want.defaultValue);
    EXPECT_EQ(std::stoi(Attribute(number, "low")), want.low);
    EXPECT_EQ(std::stoi(Attribute(number, "high")), want.high);
    ++seen[setting.key];
  }
  // A key no slider gave reads as 0 here, because operator[] adds it.
  for (const auto& [key, value] : expected) EXPECT_EQ(seen[key], 1) << key;
}

TEST(SaverDaemonSettings, TheMoonChoiceAndTheCheckBoxAreOptionsAndTheCommandIsRoot) {
  const std::string text = ReadDescription();
  std::vector<std::string> moonSizes;
  for (const std::string& option : Elements(text, "option")) {
    const std::string arg = Attribute(option, "arg-set");
    if (arg.empty()) {
      moonSizes.push_back("as saved");
      EXPECT_NE(Attribute(option, "_label").find("as saved by gourdlight /c"), std::string::npos) << option;
      continue;
    }
    const ProgramOptions options = Parse(arg);
    ASSERT_EQ(options.error, "") << arg;
    ASSERT_EQ(options.settingOverrides.size(), 1u) << arg;
    EXPECT_EQ(options.settingOverrides.front().key, kMoonSizeKey);
    moonSizes.push_back(options.settingOverrides.front().text);
  }
  // Every size passes itself, no moon too, so that each overrides a moon
  // saved in control.ini; the first choice, passing nothing, keeps that one.
  EXPECT_EQ(moonSizes, (std::vector<std::string>{"as saved", "0", "1", "2", "3"}));
  // "As saved" with nothing saved is control.ini's default: no moon.
  EXPECT_EQ(kDefaultMoonSize, 0);

  const std::vector<std::string> booleans = Elements(text, "boolean");
  ASSERT_EQ(booleans.size(), 1u);
  EXPECT_TRUE(Parse(Attribute(booleans.front(), "arg-set")).showFps);

  const std::vector<std::string> commands = Elements(text, "command");
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(Parse(Attribute(commands.front(), "arg")).target.kind, HackTarget::Kind::Root);
  EXPECT_NE(text.find("<_description>"), std::string::npos);
}

}  // namespace
}  // namespace gourdlight::app
