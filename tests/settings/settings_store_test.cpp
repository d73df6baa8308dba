// The settings store: the defaults of an empty profile, every clamp in its
// order (the refresh period compared unsigned), values that are taken as
// read, the text WriteSetting stores, and this run's overrides, read and
// clamped as the file's values are and never written.
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "platform/kernel/module_resources.h"
#include "settings/settings_store.h"
#include "shell/program_state.h"
#include "shell/saver_strings.h"
#include "tests/support/temp_profile.h"

namespace {

using gourdlight::testing::TempProfile;

// Each test puts text in control.ini, or leaves it absent, loads it into the process-wide
// saverSettings record and checks the fields there. SetUp fills the globals the loads depend on,
// and TearDown drops the overrides, since those are process-wide too and would otherwise cover the
// next test's file values.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    instanceHandle = platform::kProgramInstance;
    LoadSectionName();
    LoadSaverStrings();
    // Garbage in the record shows that every field is loaded.
    saverSettings = SaverSettings{-9, -9, -9, -9, -9, -9, -9, -9, -9};
  }

  void TearDown() override { ClearSettingOverrides(); }

  // Every line in `lines` needs its own newline. The [ScreenSaver] section with its password comes
  // first so that tests comparing the whole file also prove that a neighbouring section is left as
  // it was.
  void WriteSection(const std::string& lines) {
    profile.WriteFile("control.ini", "[ScreenSaver]\nPassword=XYZ\n\n[ScreenSaver.Gourdlight]\n" + lines);
  }

  // The test framework builds a new fixture for each test, so no control.ini carries over from one
  // test to the next.
  TempProfile profile;
};

TEST_F(SettingsStoreTest, NoProfileGivesEveryDefault) {
  LoadSettings();
  EXPECT_EQ(saverSettings.refreshMs, 50);
  EXPECT_EQ(saverSettings.passwordProtected, 0);
  EXPECT_EQ(saverSettings.lanternCount, 20);
  EXPECT_EQ(saverSettings.lanternEnergy, 0);
  EXPECT_EQ(saverSettings.pumpkinCount, 20);
  EXPECT_EQ(saverSettings.pumpkinEnergy, 0);
  EXPECT_EQ(saverSettings.moonSize, 0);
  EXPECT_EQ(saverSettings.witchCount, 1);
  EXPECT_EQ(saverSettings.witchFrequency, 1000);
  // Loading writes nothing back.
  EXPECT_FALSE(profile.FileExists("control.ini"));
}

// The other section shares the "ScreenSaver." prefix and holds two of the saver's own keys. A
// lookup that ignored section names or matched only the prefix would give 50 witches and a period
// of 7 instead of 1 and 50.
TEST_F(SettingsStoreTest, EmptySectionAndOtherSectionsGiveTheDefaults) {
  profile.WriteFile("control.ini", "[ScreenSaver.Other]\nWitches=50\nRefresh Speed=7\n[ScreenSaver.Gourdlight]\n");
  LoadSettings();
  EXPECT_EQ(saverSettings.witchCount, 1);
  EXPECT_EQ(saverSettings.refreshMs, 50);
}

struct ClampCase {
  const char* key;
  const char* text;
  // A pointer to member, so that one loop can check a different field for each row through
  // saverSettings.*c.field.
  std::int16_t SaverSettings::*field;
  std::int16_t expected;
};

// Rows sit on and just past the limits. A refresh period outside 1 to 500 falls back to the
// default 50, not to the nearer limit: -5 compared unsigned is 65531, above 500, so it gives 50.
// The other limited values stop at the nearer end, as 250 witches become 100. Narrowing to 16 bits
// comes before the clamp: 65537 is 65536 + 1 and reads as 1. The energies and the protection flag
// have no limits.
const ClampCase kClampCases[] = {
      {"Refresh Speed", "0", &SaverSettings::refreshMs, 50},
      {"Refresh Speed", "501", &SaverSettings::refreshMs, 50},
      {"Refresh Speed", "-5", &SaverSettings::refreshMs, 50},
      {"Refresh Speed", "-32768", &SaverSettings::refreshMs, 50},
      {"Refresh Speed", "900", &SaverSettings::refreshMs, 50},
      {"Refresh Speed", "500", &SaverSettings::refreshMs, 500},
      {"Refresh Speed", "1", &SaverSettings::refreshMs, 1},
      {"Refresh Speed", "65537", &SaverSettings::refreshMs, 1},  // 16 bits of the integer read
      {"Refresh Speed", "fast", &SaverSettings::refreshMs, 50},  // no digits reads as 0
      {"Harvest Moon", "7", &SaverSettings::moonSize, 3},
      {"Harvest Moon", "-1", &SaverSettings::moonSize, 0},
      {"Harvest Moon", "2", &SaverSettings::moonSize, 2},
      {"Harvest Moon", "3", &SaverSettings::moonSize, 3},
      {"Witches", "250", &SaverSettings::witchCount, 100},
      {"Witches", "100", &SaverSettings::witchCount, 100},
      {"Witches", "-4", &SaverSettings::witchCount, 0},
      {"Witches", "0", &SaverSettings::witchCount, 0},
      {"Jack-O-Lanterns", "5000", &SaverSettings::lanternCount, 1000},
      {"Jack-O-Lanterns", "1000", &SaverSettings::lanternCount, 1000},
      {"Jack-O-Lanterns", "-1", &SaverSettings::lanternCount, 0},
      {"Jack-O-Lanterns", "999", &SaverSettings::lanternCount, 999},
      {"Pumpkins", "1001", &SaverSettings::pumpkinCount, 1000},
      {"Pumpkins", "-32768", &SaverSettings::pumpkinCount, 0},
      {"Pumpkins", "0", &SaverSettings::pumpkinCount, 0},
      {"Witch Frequency", "0", &SaverSettings::witchFrequency, 1},
      {"Witch Frequency", "-3", &SaverSettings::witchFrequency, 1},
      {"Witch Frequency", "1", &SaverSettings::witchFrequency, 1},
      {"Witch Frequency", "9000", &SaverSettings::witchFrequency, 9000},
      {"Witch Frequency", "32767", &SaverSettings::witchFrequency, 32767},
      {"Witch Frequency", "40000", &SaverSettings::witchFrequency, 1},  // wraps to -25536 first
      {"Lanterns Energy", "5000", &SaverSettings::lanternEnergy, 5000},
      {"Lanterns Energy", "-660", &SaverSettings::lanternEnergy, -660},
      {"Pumpkins Energy", "-32000", &SaverSettings::pumpkinEnergy, -32000},
      {"PWProtected", "2", &SaverSettings::passwordProtected, 2},
      {"PWProtected", "-1", &SaverSettings::passwordProtected, -1},
      {"pwprotected", "1", &SaverSettings::passwordProtected, 1},  // key names ignore case
};

TEST_F(SettingsStoreTest, EachValueIsClampedAsItIsLoaded) {
  for (const ClampCase& c : kClampCases) {
    // The section holds just this row's key, so the other eight fields load their defaults and
    // cannot affect the result.
    WriteSection(std::string(c.key) + "=" + c.text + "\n");
    LoadSettings();
    EXPECT_EQ(saverSettings.*c.field, c.expected) << c.key << "=" << c.text;
  }
}

// The nine values are all different, all within their limits and none equal to its field's
// default, so a key that was skipped or loaded into the wrong field shows up.
TEST_F(SettingsStoreTest, AllNineKeysLoadTogether) {
  WriteSection(
      "Refresh Speed=120\nPWProtected=1\nJack-O-Lanterns=33\nLanterns Energy=-200\nPumpkins=44\n"
      "Pumpkins Energy=300\nHarvest Moon=2\nWitches=5\nWitch Frequency=2500\n");
  LoadSettings();
  EXPECT_EQ(saverSettings.refreshMs, 120);
  EXPECT_EQ(saverSettings.passwordProtected, 1);
  EXPECT_EQ(saverSettings.lanternCount, 33);
  EXPECT_EQ(saverSettings.lanternEnergy, -200);
  EXPECT_EQ(saverSettings.pumpkinCount, 44);
  EXPECT_EQ(saverSettings.pumpkinEnergy, 300);
  EXPECT_EQ(saverSettings.moonSize, 2);
  EXPECT_EQ(saverSettings.witchCount, 5);
  EXPECT_EQ(saverSettings.witchFrequency, 2500);
}

TEST_F(SettingsStoreTest, WriteSettingStoresDecimalText) {
  const struct {
    std::int16_t value;
    const char* text;
  } cases[] = {{-660, "-660"}, {0, "0"}, {660, "660"}, {32767, "32767"}, {-32768, "-32768"}, {900, "900"}};
  for (const auto& c : cases) {
    WriteSetting(SectionName, "Lanterns Energy", c.value);
    char buffer[16];
    // Reads the text back through the profile call instead of LoadSettings, so no conversion or
    // clamp hides what was stored. A key that was not found would show as "(missing)".
    GetPrivateProfileString("ScreenSaver.Gourdlight", "Lanterns Energy", "(missing)", buffer, sizeof buffer,
                            "control.ini");
    EXPECT_STREQ(buffer, c.text);
  }
  // Six writes of one key leave a single line with the last value, so a write replaces the line
  // and does not add another. The first write also had to create the file and the section.
  EXPECT_EQ(profile.ReadFile("control.ini"), "[ScreenSaver.Gourdlight]\nLanterns Energy=900\n");
}

TEST_F(SettingsStoreTest, OutOfRangeValueStaysInTheFileAndIsClampedAtEveryLoad) {
  WriteSection("Witches=3\n");
  // WriteSetting does not clamp, so 900 reaches the file although a load turns it into 50. The
  // second pass of the loop shows that the first load did not store the corrected value.
  WriteSetting(SectionName, kRefreshSpeedKey, 900);
  for (int load = 0; load < 2; ++load) {
    LoadSettings();
    EXPECT_EQ(saverSettings.refreshMs, 50);
    EXPECT_EQ(saverSettings.witchCount, 3);
  }
  EXPECT_EQ(profile.ReadFile("control.ini"),
            "[ScreenSaver]\nPassword=XYZ\n\n[ScreenSaver.Gourdlight]\nWitches=3\nRefresh Speed=900\n");
}

// The same texts given for this run instead of written in the file read and
// clamp the same way; the protection flag cannot be given.
TEST_F(SettingsStoreTest, AnOverrideIsReadAndClampedAsTheSameTextInTheFile) {
  // None of these values equals a result expected for its key, and neither do the defaults of the
  // keys left out, so an override that was ignored fails on every row.
  const std::string file = "[ScreenSaver.Gourdlight]\nRefresh Speed=77\nHarvest Moon=1\nWitches=9\n";
  for (const ClampCase& c : kClampCases) {
    // Compares the field, not the key, so both spellings of the protection key are skipped.
    if (c.field == &SaverSettings::passwordProtected) continue;
    profile.WriteFile("control.ini", file);
    OverrideSetting(c.key, c.text);
    LoadSettings();
    EXPECT_EQ(saverSettings.*c.field, c.expected) << c.key << " overridden with " << c.text;
    // An override lasts until it is cleared, so without this the keys of earlier rows would still
    // be overridden in later ones.
    ClearSettingOverrides();
    EXPECT_EQ(profile.ReadFile("control.ini"), file) << "an override was written";
  }
}

TEST_F(SettingsStoreTest, OverridesReplaceOnlyTheirKeysAndTheStoredLoadIgnoresThem) {
  WriteSection("Refresh Speed=120\nPWProtected=1\nPumpkins=44\nWitches=5\n");
  const std::string before = profile.ReadFile("control.ini");
  OverrideSetting(kPumpkinCountKey, "3");
  // Harvest Moon is not in the file, so this shows that an override works without a stored value.
  // It is clamped like one, from 9 to 3.
  OverrideSetting(kMoonSizeKey, "9");
  OverrideSetting(kPumpkinCountKey, "7");  // the last one given counts
  LoadSettings();
  EXPECT_EQ(saverSettings.pumpkinCount, 7);
  EXPECT_EQ(saverSettings.moonSize, 3);
  EXPECT_EQ(saverSettings.refreshMs, 120);
  EXPECT_EQ(saverSettings.witchCount, 5);
  EXPECT_EQ(saverSettings.passwordProtected, 1);

  // The overrides are still set here. The pumpkins return to the stored 44, and the moon size to
  // its default 0 because the file has no such key.
  LoadStoredSettings();
  EXPECT_EQ(saverSettings.pumpkinCount, 44);
  EXPECT_EQ(saverSettings.moonSize, 0);
  EXPECT_EQ(profile.ReadFile("control.ini"), before);
}

}  // namespace
