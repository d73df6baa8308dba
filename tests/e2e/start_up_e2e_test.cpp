// How the program starts, seen from outside: the saver maps none of the font
// libraries (they come with the first text, as in the configuration
// dialog), and where the environment leads to no session bus it launches
// none, unless fcitx, which SDL reaches over that bus, is named.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "program_on_display.h"
#include "xvfb_harness.h"

namespace gourdlight::e2e {
namespace {

constexpr int kTimeoutMs = 15000;

// Whether a file whose name holds `library` is mapped into process `pid`.
bool Maps(pid_t pid, const std::string& library) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(library) != std::string::npos) return true;
  }
  return false;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

struct FontCase {
  const char* name;
  std::vector<std::string> arguments;
  bool showsText;
};

void PrintTo(const FontCase& c, std::ostream* out) { *out << c.name; }

class FontLibrariesOnDisplay : public ProgramOnDisplay, public testing::WithParamInterface<FontCase> {};

TEST_P(FontLibrariesOnDisplay, MappedOnlyOnceTextIsShown) {
  const FontCase& c = GetParam();
  auto program = StartProgram(c.arguments);
  ASSERT_TRUE(program);
  if (c.showsText) {
    ScreenBox where;
    ASSERT_FALSE(WaitForConfigurationDialog(*program, kTimeoutMs, &where).empty()) << program->Errors();
  } else {
    ASSERT_FALSE(WaitForWindowOf(*display_, program->Pid(), kTimeoutMs).empty()) << program->Errors();
    // The figures are on the screen: the saver is well past its start.
    const bool drawn = WaitUntil(
        [&] {
          Image shot;
          return program->Running() && Shot("saver", &shot) && shot.CountColours() > 4;
        },
        kTimeoutMs, 100);
    ASSERT_TRUE(drawn) << program->Errors();
  }
  ASSERT_TRUE(program->Running()) << program->Errors();
  EXPECT_TRUE(Maps(program->Pid(), "libSDL2-2.0.so")) << "the maps were not read";
  EXPECT_EQ(Maps(program->Pid(), "libSDL2_ttf"), c.showsText);
  EXPECT_EQ(Maps(program->Pid(), "libfontconfig"), c.showsText);
  EXPECT_EQ(Maps(program->Pid(), "libfreetype"), c.showsText);
  program->Signal(SIGTERM);
  int code = -1;
  EXPECT_TRUE(program->WaitForExit(kTimeoutMs, &code)) << program->Errors();
}

INSTANTIATE_TEST_SUITE_P(SaverAndDialog, FontLibrariesOnDisplay,
                         testing::Values(FontCase{"saver", {"/s"}, false}, FontCase{"dialog", {"/c"}, true}),
                         [](const testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

struct BusCase {
  const char* name;
  std::vector<std::string> environment;
  bool launches;
};

void PrintTo(const BusCase& c, std::ostream* out) { *out << c.name; }

class SessionBusOnDisplay : public ProgramOnDisplay, public testing::WithParamInterface<BusCase> {};

// A stand-in for dbus-launch earlier in PATH notes each run and fails, as a
// missing bus does; the D-Bus library runs it only when it finds none in
// the system's own place.
TEST_P(SessionBusOnDisplay, LaunchedOnlyForFcitx) {
  if (access("/usr/bin/dbus-launch", X_OK) == 0) GTEST_SKIP() << "the system's dbus-launch runs before any stand-in";
  const BusCase& c = GetParam();
  const std::string bin = home_ + "/bin";
  const std::string runtime = home_ + "/run";
  const std::string launched = home_ + "/launched";
  ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  {
    std::ofstream script(bin + "/dbus-launch");
    script << "#!/bin/sh\necho \"$@\" >>'" << launched << "'\nexit 1\n";
  }
  ASSERT_EQ(chmod((bin + "/dbus-launch").c_str(), 0755), 0);
  const char* path = std::getenv("PATH");
  std::vector<std::string> environment{"GOURDLIGHT_HOME=" + home_, "XDG_RUNTIME_DIR=" + runtime,
                                       "PATH=" + bin + ":" + (path != nullptr ? path : "/usr/bin:/bin")};
  environment.insert(environment.end(), c.environment.begin(), c.environment.end());
  auto program = Process::Start({"env", "-u", "DBUS_SESSION_BUS_ADDRESS", GOURDLIGHT_BINARY, "/s"}, environment,
                                *display_);
  ASSERT_TRUE(program);
  // The bus is looked for before SDL makes any window.
  ASSERT_FALSE(WaitForWindowOf(*display_, program->Pid(), kTimeoutMs).empty()) << program->Errors();
  EXPECT_EQ(Exists(launched), c.launches);
  program->Signal(SIGTERM);
  int code = -1;
  EXPECT_TRUE(program->WaitForExit(kTimeoutMs, &code)) << program->Errors();
  EXPECT_EQ(program->Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SessionBusOnDisplay,
    testing::Values(BusCase{"no_bus_anywhere", {}, false}, BusCase{"fcitx_named", {"XMODIFIERS=@im=fcitx"}, true}),
    [](const testing::TestParamInfo<BusCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gourdlight::e2e
