// Loading and writing the saver's settings.  The clamps run in a fixed
// order and refreshMs is compared as an unsigned value, so every negative
// refresh period reads as the default; energies and the protection flag are
// taken as read, whatever their value.
#include "settings/settings_store.h"

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shell/saver_strings.h"

SaverSettings saverSettings = {};

namespace {

std::int16_t ReadSetting(LPCSTR key, std::int16_t defaultValue) {
  // The profile read gives 16 bits; they are the signed setting.
  return static_cast<std::int16_t>(GetPrivateProfileInt(SectionName, key, defaultValue, saverStrings.iniFileName));
}

}  // namespace

void LoadSettings() {
  SaverSettings& s = saverSettings;
  s.refreshMs = ReadSetting(kRefreshSpeedKey, kDefaultRefreshMs);
  s.passwordProtected = ReadSetting(saverStrings.protectedKeyName, kDefaultPasswordProtected);
  s.lanternCount = ReadSetting(kLanternCountKey, kDefaultLanternCount);
  s.lanternEnergy = ReadSetting(kLanternEnergyKey, kDefaultLanternEnergy);
  s.pumpkinCount = ReadSetting(kPumpkinCountKey, kDefaultPumpkinCount);
  s.pumpkinEnergy = ReadSetting(kPumpkinEnergyKey, kDefaultPumpkinEnergy);
  s.moonSize = ReadSetting(kMoonSizeKey, kDefaultMoonSize);
  s.witchCount = ReadSetting(kWitchCountKey, kDefaultWitchCount);
  s.witchFrequency = ReadSetting(kWitchFrequencyKey, kDefaultWitchFrequency);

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

void WriteSetting(LPCSTR section, LPCSTR key, std::int16_t value) {
  char text[8];  // "-32768" and the terminator
  wsprintf(text, "%d", value);
  WritePrivateProfileString(section, key, text, saverStrings.iniFileName);
}
