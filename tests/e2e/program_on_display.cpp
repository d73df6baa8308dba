/*
 * Gives a test its display and its own directory, and runs the program against both. SetUp must
 * succeed first, since the other helpers dereference display_ and build paths from home_. The
 * dialog wait polls the screen through DialogFaceInMiddle, which takes its pictures with Shot.
 */
#include "program_on_display.h"

#include <filesystem>
#include <system_error>

namespace gourdlight::e2e {

void ProgramOnDisplay::SetUp() {
  std::string why;
  display_ = XDisplay::Shared(&why);
  // Skipping leaves home_ empty, and TearDown still runs, hence its check.
  if (!display_) GTEST_SKIP() << why;
  home_ = MakeTempDirectory();
  ASSERT_FALSE(home_.empty());
}

void ProgramOnDisplay::TearDown() {
  // With an error code, a failed removal does not throw out of TearDown.
  std::error_code ignored;
  if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
}

std::unique_ptr<Process> ProgramOnDisplay::StartProgram(const std::vector<std::string>& arguments,
                                                        std::vector<std::string> environment) {
  std::vector<std::string> argv{GOURDLIGHT_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  environment.push_back("GOURDLIGHT_HOME=" + home_);
  return Process::Start(argv, environment, *display_);
}

bool ProgramOnDisplay::Shot(const std::string& name, Image* image) {
  return TakeScreenshot(*display_, home_ + "/" + name + ".png", image);
}

int ProgramOnDisplay::DialogFaceInMiddle() {
  Image shot;
  if (!Shot("middle", &shot)) return -1;
  // On a 1280x1024 screen this counts from (320, 256) up to, not including, (960, 768).
  return shot.CountOf(kDialogFace, shot.width / 4, shot.height / 4, shot.width * 3 / 4, shot.height * 3 / 4);
}

std::string ProgramOnDisplay::WaitForConfigurationDialog(Process& program, int timeoutMs, ScreenBox* where) {
  std::string window = WaitForWindow(*display_, "Gourdlight", timeoutMs);
  EXPECT_FALSE(window.empty()) << "no dialog window; stderr: " << program.Errors();
  if (window.empty()) return window;
  EXPECT_TRUE(WaitUntil([&] { return DialogFaceInMiddle() > 10000; }, timeoutMs)) << "the dialog was not drawn";
  // Each of the three waits gets the full timeoutMs, so the call can last about three times that.
  window = WaitForWindow(*display_, "Gourdlight", timeoutMs);
  EXPECT_TRUE(WindowGeometry(*display_, window, &where->x, &where->y, &where->width, &where->height));
  return window;
}

}  // namespace gourdlight::e2e
