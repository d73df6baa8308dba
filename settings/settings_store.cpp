// Loading and writing the saver's settings.  The clamps run in a fixed
// order and refreshMs is compared as an unsigned value, so every negative
// refresh period reads as the default; energies and the protection flag are
// taken as read, whatever their value.
#include "settings/settings_store.h"

#include <utility>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_text.h"
#include "platform/kernel/profile_transaction.h"
#include "platform/user/user.h"
#include "shell/saver_strings.h"

SaverSettings saverSettings = {};

namespace {

// This run's values by key name, from the command line.
std::vector<std::pair<std::string, std::string>> overrides;

std::string* OverrideOf(LPCSTR key) {
  for (auto& [name, text] : overrides) {
    if (name == key) return &text;
  }
  return nullptr;
}

enum class Source { FileAndOverrides, FileOnly };

std::int16_t ReadSetting(LPCSTR key, std::int16_t defaultValue, Source source) {
  // An override is read as the profile reads a value, so it wraps and is
  // clamped exactly as the same text in control.ini would be.
  if (const std::string* text = source == Source::FileAndOverrides ? OverrideOf(key) : nullptr) {
    return static_cast<std::int16_t>(platform::profile::ParseInteger(*text));
  }
  // The profile read gives 16 bits; they are the signed setting.
  return static_cast<std::int16_t>(GetPrivateProfileInt(SectionName, key, defaultValue, saverStrings.iniFileName));
}

void Load(Source source) {
  SaverSettings& s = saverSettings;
  s.refreshMs = ReadSetting(kRefreshSpeedKey, kDefaultRefreshMs, source);
  s.passwordProtected = ReadSetting(saverStrings.protectedKeyName, kDefaultPasswordProtected, Source::FileOnly);
  s.lanternCount = ReadSetting(kLanternCountKey, kDefaultLanternCount, source);
  s.lanternEnergy = ReadSetting(kLanternEnergyKey, kDefaultLanternEnergy, source);
  s.pumpkinCount = ReadSetting(kPumpkinCountKey, kDefaultPumpkinCount, source);
  s.pumpkinEnergy = ReadSetting(kPumpkinEnergyKey, kDefaultPumpkinEnergy, source);
  s.moonSize = ReadSetting(kMoonSizeKey, kDefaultMoonSize, source);
  s.witchCount = ReadSetting(kWitchCountKey, kDefaultWitchCount, source);
  s.witchFrequency = ReadSetting(kWitchFrequencyKey, kDefaultWitchFrequency, source);

  // Taken as unsigned, every negative period is above 500.
  const std::uint16_t period = static_cast<std::uint16_t>(s.refreshMs);
  if (period == 0 || period > 500) s.refreshMs = kDefaultRefreshMs;

  if (s.moonSize < 0) s.moonSize = 0;
  if (s.lanternCount < 0) s.lanternCount = 0;
  if (s.pumpkinCount < 0) s.pumpkinCount = 0;
  if (s.witchCount < 0) s.witchCount = 0;

  if (s.witchFrequency < 1) s.witchFrequency = 1;

  if (s.moonSize > 3) s.moonSize = 3;
  if (s.lanternCount > 1000) s.lanternCount = 1000;
  if (s.pumpkinCount > 1000) s.pumpkinCount = 1000;
  if (s.witchCount > 100) s.witchCount = 100;
}

}  // namespace

void LoadSettings() { Load(Source::FileAndOverrides); }

void LoadStoredSettings() { Load(Source::FileOnly); }

void OverrideSetting(LPCSTR key, const std::string& text) {
  if (std::string* existing = OverrideOf(key)) {
    *existing = text;
    return;
  }
  overrides.emplace_back(key, text);
}

void ClearSettingOverrides() { overrides.clear(); }

namespace {

// A setting's text as it is stored: "%d".
struct SettingText {
  explicit SettingText(std::int16_t value) { wsprintf(text, "%d", value); }
  char text[8];  // "-32768" and the terminator
};

}  // namespace

BOOL WriteSetting(LPCSTR section, LPCSTR key, std::int16_t value) {
  return WritePrivateProfileString(section, key, SettingText(value).text, saverStrings.iniFileName);
}

BOOL WriteStoredSettings(LPCSTR section) {
  const SaverSettings& s = saverSettings;
  const std::pair<LPCSTR, std::int16_t> values[] = {
      {kRefreshSpeedKey, s.refreshMs},         {kLanternCountKey, s.lanternCount},
      {kLanternEnergyKey, s.lanternEnergy},    {kPumpkinCountKey, s.pumpkinCount},
      {kPumpkinEnergyKey, s.pumpkinEnergy},    {kMoonSizeKey, s.moonSize},
      {kWitchCountKey, s.witchCount},          {kWitchFrequencyKey, s.witchFrequency},
      {saverStrings.protectedKeyName, s.passwordProtected},
  };
  platform::ProfileTransaction write(saverStrings.iniFileName);
  for (const auto& [key, value] : values) write.WritePrivateProfileString(section, key, SettingText(value).text);
  return write.Commit();
}
