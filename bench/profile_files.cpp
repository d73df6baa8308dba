// How long the profile file operations take on a control.ini of typical
// size: one setting read, a whole LoadSettings (nine reads), and one write
// (a locked read-modify-write with fsync and rename).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/module_resources.h"
#include "resources/program_resources.h"
#include "settings/settings_store.h"
#include "shell/program_state.h"
#include "shell/saver_strings.h"

namespace {

// A profile directory of its own, holding a control.ini with the saver's
// section among some sixty lines of other savers' settings.
class BenchProfile {
 public:
  BenchProfile() {
    directory_ = std::filesystem::temp_directory_path() / ("gourdlight-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory_);
    setenv("GOURDLIGHT_HOME", directory_.c_str(), 1);
    std::ofstream out(directory_ / "control.ini", std::ios::binary);
    out << "[ScreenSaver]\nPassword=A*\n\n";
    for (int s = 0; s < 6; ++s) {
      out << "[ScreenSaver.Other" << s << "]\n";
      for (int k = 0; k < 8; ++k) out << "Key " << k << "=" << k * 11 << "\n";
      out << "\n";
    }
    out << "[ScreenSaver.Gourdlight]\nRefresh Speed=50\nPWProtected=0\nJack-O-Lanterns=20\nLanterns Energy=0\n"
           "Pumpkins=20\nPumpkins Energy=0\nHarvest Moon=2\nWitches=1\nWitch Frequency=1000\n";
  }
  ~BenchProfile() { std::filesystem::remove_all(directory_); }

 private:
  std::filesystem::path directory_;
};

void ReadOneSetting(benchmark::State& state) {
  BenchProfile profile;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetPrivateProfileInt("ScreenSaver.Gourdlight", "Witch Frequency", 1000, "control.ini"));
  }
}
BENCHMARK(ReadOneSetting);

void LoadAllSettings(benchmark::State& state) {
  BenchProfile profile;
  gourdlight::InstallProgramResources();
  instanceHandle = platform::kProgramInstance;
  LoadSectionName();
  LoadSaverStrings();
  for (auto _ : state) {
    LoadSettings();
    benchmark::DoNotOptimize(saverSettings);
  }
}
BENCHMARK(LoadAllSettings);

void WriteOneSetting(benchmark::State& state) {
  BenchProfile profile;
  int value = 0;
  for (auto _ : state) {
    const std::string text = std::to_string(value++ % 500);
    benchmark::DoNotOptimize(WritePrivateProfileString("ScreenSaver.Gourdlight", "Refresh Speed", text.c_str(),
                                                       "control.ini"));
  }
}
BENCHMARK(WriteOneSetting);

}  // namespace

BENCHMARK_MAIN();
