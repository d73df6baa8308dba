// The user's settings in section SectionName of control.ini: the record the
// scene and the configuration dialog read, the load with its defaults and
// clamps, and the writes of one integer setting and of the dialog's whole set.  Out-of-range values are
// corrected only when read, never when written, so a value saved out of
// range stays in the file and is clamped again at every load.  Values given
// for one run only (the program's command-line options) are read in place of
// the file's by the saver's load, with the same reading and the same clamps,
// and are never written.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

struct SaverSettings {
  std::int16_t refreshMs;          // timer period in ms; 1 ... 500 after loading
  std::int16_t lanternCount;       // jack-o-lanterns, 0 ... 1000
  std::int16_t lanternEnergy;      // 0 = "Mixture", else the first jack-o-lantern's start row
  std::int16_t pumpkinCount;       // pumpkins, 0 ... 1000
  std::int16_t pumpkinEnergy;      // as lanternEnergy, for pumpkins
  std::int16_t moonSize;           // 0 none, 1 small, 2 medium, 3 large
  std::int16_t witchCount;         // witches, 0 ... 100
  std::int16_t witchFrequency;     // how far beyond x = 1280 witches start; at least 1
  std::int16_t passwordProtected;  // non-zero: ask for the password before closing
};

// The one process-wide record, filled by LoadSettings.
extern SaverSettings saverSettings;

// Key names of the saver's own section.  "PWProtected" is not here: its key
// name is saverStrings.protectedKeyName, from the string table.
inline constexpr const char* kRefreshSpeedKey = "Refresh Speed";
inline constexpr const char* kLanternCountKey = "Jack-O-Lanterns";
inline constexpr const char* kLanternEnergyKey = "Lanterns Energy";
inline constexpr const char* kPumpkinCountKey = "Pumpkins";
inline constexpr const char* kPumpkinEnergyKey = "Pumpkins Energy";
inline constexpr const char* kMoonSizeKey = "Harvest Moon";
inline constexpr const char* kWitchCountKey = "Witches";
inline constexpr const char* kWitchFrequencyKey = "Witch Frequency";

// Defaults of a missing key.
inline constexpr std::int16_t kDefaultRefreshMs = 50;
inline constexpr std::int16_t kDefaultPasswordProtected = 0;
inline constexpr std::int16_t kDefaultLanternCount = 20;
inline constexpr std::int16_t kDefaultLanternEnergy = 0;
inline constexpr std::int16_t kDefaultPumpkinCount = 20;
inline constexpr std::int16_t kDefaultPumpkinEnergy = 0;
inline constexpr std::int16_t kDefaultMoonSize = 0;
inline constexpr std::int16_t kDefaultWitchCount = 1;
inline constexpr std::int16_t kDefaultWitchFrequency = 1000;

// Fills saverSettings from section SectionName of file saverStrings.iniFileName
// (both must be loaded first), with this run's overrides in place of the
// file's values, and clamps it.  Writes nothing back.
void LoadSettings();

// As LoadSettings, without the overrides: what control.ini itself holds, for
// the configuration dialog, which shows and writes the file's values.
void LoadStoredSettings();

// Makes `text` the value of `key` (one of the key names above, not the
// protection flag) for this run: LoadSettings reads it as if control.ini
// held it.  It is never written.
void OverrideSetting(LPCSTR key, const std::string& text);
void ClearSettingOverrides();

// Stores `value` as "%d" text under `key` in `section` of
// saverStrings.iniFileName.  FALSE when it could not be written
// (platform::LastProfileWriteFailure says why).
BOOL WriteSetting(LPCSTR section, LPCSTR key, std::int16_t value);

// Stores every value of saverSettings the configuration dialog owns (the
// eight keys above and the protection flag), each as WriteSetting would,
// in that order, in one replacement of the file: after a crash at any
// moment the file holds all the old values or all the new ones.
BOOL WriteStoredSettings(LPCSTR section);
