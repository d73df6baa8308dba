// What a recording that cannot be made leaves behind: one line on standard
// error, exit code 2, and no file at all, neither under the asked name nor
// as a temporary beside it; and a recording stopped by a signal, no file and
// an end by that signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/app/program_runner.h"
#include "tests/support/temp_profile.h"

namespace gourdlight::app {
namespace {

using testing::RunProgram;
using testing::StartProgram;
using testing::WaitForProgram;

std::set<std::string> Entries(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

TEST(RecordingErrors, OneLineExitCodeTwoAndNoFileLeft) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;  // "@" stands for the scratch directory
  };
  const Case cases[] = {
      {"no such directory", {"--record", "@/missing/saver.gif"}},
      {"a directory as the file", {"--record", "@"}},
      {"a file as the directory", {"--record", "@/plain/saver.gif"}},
      {"screenshot into no such directory", {"--screenshot", "@/missing/saver.png"}},
      {"narrower than 16", {"--record", "@/saver.gif", "--size", "15x16"}},
      {"lower than 16", {"--record", "@/saver.gif", "--size", "16x15"}},
      {"wider than 7680", {"--record", "@/saver.gif", "--size", "7681x4320"}},
      {"higher than 4320", {"--screenshot", "@/saver.png", "--size", "7680x4321"}},
      {"no size at all", {"--record", "@/saver.gif", "--size", "x"}},
      {"zero seconds", {"--record", "@/saver.gif", "--seconds", "0"}},
      {"zero seconds with decimals", {"--record", "@/saver.gif", "--seconds", "0.000"}},
      {"zero frames", {"--record", "@/saver.gif", "--frames", "0"}},
      {"a negative length", {"--record", "@/saver.gif", "--seconds", "-3"}},
  };
  // Standard error goes to a directory of its own, outside the one checked.
  const testing::TempProfile output;
  const std::string errors = output.PathOf("errors.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::TempProfile scratch;
    std::ofstream(scratch.PathOf("plain")) << "not a directory\n";
    const std::set<std::string> before = Entries(scratch.Directory());
    std::vector<std::string> arguments;
    for (const std::string& word : c.arguments) {
      arguments.push_back(word[0] == '@' ? scratch.Directory() + word.substr(1) : word);
    }
    EXPECT_EQ(RunProgram(arguments, errors), 2);
    std::ifstream in(errors);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(text.starts_with("gourdlight: ")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(Entries(scratch.Directory()), before);
  }
}

TEST(RecordingErrors, ASignalStopsTheRecordingAndRemovesItsFile) {
  for (int signo : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signo);
    const testing::TempProfile scratch;
    // A day of frames: far longer than the test waits.
    const pid_t pid = StartProgram({"--record", scratch.PathOf("long.gif"), "--seconds", "86400", "--size", "64x64"});
    ASSERT_GT(pid, 0);
    // The temporary file beside the target shows that the recording runs.
    for (int i = 0; i < 2000 && Entries(scratch.Directory()).empty(); ++i) usleep(5000);
    ASSERT_FALSE(Entries(scratch.Directory()).empty());
    kill(pid, signo);
    int signal = 0;
    EXPECT_EQ(WaitForProgram(pid, &signal), -1);
    EXPECT_EQ(signal, signo);
    EXPECT_TRUE(Entries(scratch.Directory()).empty());
  }
}

}  // namespace
}  // namespace gourdlight::app
