// The configure modes on a real X display, used as a person would: the
// program is started with "/c" (or with no argument) on a control.ini that
// other programs share, the dialog is typed at and clicked, and the file is
// read afterwards.  A password set through the dialog is then typed into the
// running saver's prompt.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "program_on_display.h"
#include "second_client.h"
#include "xvfb_harness.h"
#include "tests/support/picture_path.h"

namespace gourdlight::e2e {
namespace {

constexpr int kTimeoutMs = 15000;

// Dialog 2003 is 391 x 266 dialog units; clicks are aimed through the scale
// the window really has.
constexpr double kDialogWidthUnits = 391.0;
constexpr double kDialogHeightUnits = 266.0;

// A control.ini as the desktop leaves it: CRLF lines, comments, sections of
// other programs and the shared screen-saver section.
const std::string kPrefilled =
    "; desktop settings, do not edit by hand\r\n"
    "[MMCPL]\r\n"
    "NumApps=14\r\n"
    "\r\n"
    "[Patterns]\r\n"
    "(None)=(None)\r\n"
    "Boxes=127 65 65 65 65 65 127 0\r\n"
    "\r\n"
    "[ScreenSaver]\r\n"
    "; the password every saver shares\r\n"
    "Password=\r\n"
    "\r\n"
    "[ScreenSaver.Marquee]\r\n"
    "Font=Times New Roman\r\n"
    "Speed=7\r\n";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The non-blank lines of a text, without their line ends.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// What the value of `key` in `section` is, or "<missing>".
std::string ValueOf(const std::string& text, const std::string& section, const std::string& key) {
  bool inSection = false;
  for (const std::string& line : LinesOf(text)) {
    if (line.front() == '[') {
      inSection = line == "[" + section + "]";
    } else if (inSection && line.rfind(key + "=", 0) == 0) {
      return line.substr(key.size() + 1);
    }
  }
  return "<missing>";
}

class ConfigureOnDisplay : public ProgramOnDisplay {
 protected:
  void SetUp() override {
    ProgramOnDisplay::SetUp();
    iniPath_ = home_ + "/control.ini";
  }

  // Waits for the configuration dialog; the clicks are aimed at the window
  // that really shows it.
  std::string WaitForDialog(Process& program) {
    ScreenBox where;
    const std::string window = WaitForConfigurationDialog(program, kTimeoutMs, &where);
    x_ = where.x;
    y_ = where.y;
    width_ = where.width;
    height_ = where.height;
    return window;
  }

  // Clicks at dialog units (x, y) of the dialog window.
  void ClickAt(double unitX, double unitY) {
    const int px = x_ + static_cast<int>(unitX * width_ / kDialogWidthUnits);
    const int py = y_ + static_cast<int>(unitY * height_ / kDialogHeightUnits);
    ASSERT_TRUE(MoveMouse(*display_, px, py));
    ASSERT_TRUE(Click(*display_, 1));
  }

  std::string Screenshot(const std::string& name) {
    const std::string path = test_pictures::PathFor(name);
    EXPECT_TRUE(TakeScreenshot(*display_, path));
    return path;
  }

  std::string iniPath_;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
};

TEST_F(ConfigureOnDisplay, OkWritesTheNineKeysAfterTheOtherLinesUntouched) {
  WriteFile(iniPath_, kPrefilled);
  auto program = StartProgram({"/c"});
  ASSERT_TRUE(program);
  const std::string window = WaitForDialog(*program);
  ASSERT_FALSE(window.empty());
  Screenshot("config.png");

  // The focus starts in the refresh box: a new period is typed over the
  // selected default.  Tab then reaches the protection box (Space turns it
  // on), the now enabled Set Password button and the jack-o-lantern count
  // bar, where three line steps and one page step add 30 and 100.
  ASSERT_TRUE(SendKeys(*display_, window, {"ctrl+a", "BackSpace"}));
  ASSERT_TRUE(TypeText(*display_, window, "75"));
  ASSERT_TRUE(SendKeys(*display_, window, {"Tab", "space", "Tab", "Tab", "Right", "Right", "Right", "Next"}));
  // The moon: a click on "Large".
  ClickAt(347 + 17, 97 + 5);
  ASSERT_TRUE(SendKeys(*display_, window, {"Return"}));

  int code = -1;
  ASSERT_TRUE(program->WaitForExit(kTimeoutMs, &code)) << program->Errors();
  EXPECT_EQ(code, 1);

  const std::string after = ReadFile(iniPath_);
  ASSERT_EQ(after.compare(0, kPrefilled.size(), kPrefilled), 0) << "the foreign lines changed:\n" << after;
  const std::vector<std::string> added = LinesOf(after.substr(kPrefilled.size()));
  const std::vector<std::string> expected{
      "[ScreenSaver.Gourdlight]", "Refresh Speed=75", "Jack-O-Lanterns=150", "Lanterns Energy=0",
      "Pumpkins=20",              "Pumpkins Energy=0", "Harvest Moon=3",     "Witches=1",
      "Witch Frequency=1000",     "PWProtected=1",
  };
  EXPECT_EQ(added, expected) << after;
}

// Another program takes the focus, and the desktop gives it back: what is
// typed then reaches the control that had the focus.
TEST_F(ConfigureOnDisplay, TypingAfterAnotherProgramHadTheFocusReachesTheDialog) {
  std::string why;
  auto other = SecondClient::Connect(*display_, &why);
  if (!other) GTEST_SKIP() << why;
  WriteFile(iniPath_, kPrefilled);
  auto program = StartProgram({"/c"});
  ASSERT_TRUE(program);
  const std::string window = WaitForDialog(*program);
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(other->TakeFocus());
  // SendKeys gives the focus back to the dialog's window first.
  ASSERT_TRUE(SendKeys(*display_, window, {"ctrl+a", "BackSpace"}));
  ASSERT_TRUE(TypeText(*display_, window, "75"));
  ASSERT_TRUE(SendKeys(*display_, window, {"Return"}));
  int code = -1;
  ASSERT_TRUE(program->WaitForExit(kTimeoutMs, &code)) << program->Errors();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(ValueOf(ReadFile(iniPath_), "ScreenSaver.Gourdlight", "Refresh Speed"), "75");
}

TEST_F(ConfigureOnDisplay, PasswordSetInTheDialogUnlocksTheSaver) {
  WriteFile(iniPath_, kPrefilled);
  auto configure = StartProgram({"/c"});
  ASSERT_TRUE(configure);
  const std::string window = WaitForDialog(*configure);
  ASSERT_FALSE(window.empty());

  // Alt+P turns protection on, Alt+S opens the change-password dialog in
  // first-password mode with the focus on New.
  ASSERT_TRUE(SendKeys(*display_, window, {"alt+p", "alt+s"}));
  ASSERT_TRUE(TypeText(*display_, window, "Pumpkin"));
  ASSERT_TRUE(SendKeys(*display_, window, {"Tab"}));
  ASSERT_TRUE(TypeText(*display_, window, "pumpkin"));
  Screenshot("config-password.png");
  // Enter presses OK once New holds text; the focus is back on the
  // configuration dialog's OK, and Enter presses that.
  ASSERT_TRUE(SendKeys(*display_, window, {"Return"}));
  ASSERT_TRUE(WaitUntil([&] { return ValueOf(ReadFile(iniPath_), "ScreenSaver", "Password") != ""; }, kTimeoutMs));
  ASSERT_TRUE(SendKeys(*display_, window, {"Return"}));
  int code = -1;
  ASSERT_TRUE(configure->WaitForExit(kTimeoutMs, &code)) << configure->Errors();
  EXPECT_EQ(code, 1);

  const std::string after = ReadFile(iniPath_);
  const std::string stored = ValueOf(after, "ScreenSaver", "Password");
  EXPECT_EQ(stored.size(), 7u);
  EXPECT_EQ(stored.find("umpkin"), std::string::npos) << "the password is stored in clear";
  EXPECT_EQ(ValueOf(after, "ScreenSaver.Gourdlight", "PWProtected"), "1");

  // The saver now asks for it: a key brings up the prompt, and the password
  // in other letter case unlocks it.
  auto saver = StartProgram({"/s"});
  ASSERT_TRUE(saver);
  std::string saverWindow;
  // Once the night is on the screen the saver's window is the one to type at.
  ASSERT_TRUE(WaitUntil(
      [&] {
        Image shot;
        if (!saver->Running() || !Shot("night", &shot) || shot.CountColours() < 8)
          return false;
        saverWindow = WaitForWindowOf(*display_, saver->Pid(), 0);
        return !saverWindow.empty();
      },
      kTimeoutMs, 200))
      << saver->Errors();
  ASSERT_TRUE(SendKeys(*display_, saverWindow, {"space"}));
  ASSERT_TRUE(WaitUntil([&] { return DialogFaceInMiddle() > 3000; }, kTimeoutMs, 100)) << "no password prompt";
  ASSERT_TRUE(TypeText(*display_, saverWindow, "PUMPKIN"));
  ASSERT_TRUE(SendKeys(*display_, saverWindow, {"Return"}));
  ASSERT_TRUE(saver->WaitForExit(kTimeoutMs, &code)) << saver->Errors();
  EXPECT_EQ(code, 0);
}

constexpr uid_t kNobody = 65534;

// A lock on control.ini that another user's program keeps does not leave
// OK waiting for ever: after a bounded wait a message box says that the
// settings could not be saved, and once it is answered the dialog ends as
// OK ends it, with the file as it was.
TEST_F(ConfigureOnDisplay, OkWithTheLockKeptByAnotherUserTellsWhyAndEnds) {
  if (geteuid() != 0) GTEST_SKIP() << "keeping the lock as another user needs the superuser";
  WriteFile(iniPath_, kPrefilled);
  const std::string lock = iniPath_ + ".lock";
  WriteFile(lock, "");
  // The other user may open the lock to take it, and reach it.
  ASSERT_EQ(chmod(lock.c_str(), 0644), 0);
  ASSERT_EQ(chmod(home_.c_str(), 0711), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    // Only calls that are safe after a fork.
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    const int fd = open(lock.c_str(), O_RDONLY);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(3);
    pause();
    _exit(0);
  }
  ASSERT_GT(holder, 0);
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } reaper{holder};
  const int probe = open(lock.c_str(), O_RDONLY);
  ASSERT_GE(probe, 0);
  const bool taken = WaitUntil(
      [&] {
        if (flock(probe, LOCK_EX | LOCK_NB) != 0) return true;
        flock(probe, LOCK_UN);
        return false;
      },
      kTimeoutMs);
  ASSERT_TRUE(taken) << "the other user has no lock";
  close(probe);

  auto program = StartProgram({"/c"});
  ASSERT_TRUE(program);
  const std::string window = WaitForDialog(*program);
  ASSERT_FALSE(window.empty());
  // The message box carries the hand icon: its pure red shows where there was none.
  const auto redPixels = [&] {
    Image shot;
    if (!Shot("locked", &shot)) return -1;
    return shot.CountOf(0xFF0000, 0, 0, shot.width, shot.height);
  };
  const int redBefore = redPixels();
  ASSERT_GE(redBefore, 0);
  ASSERT_TRUE(SendKeys(*display_, window, {"Return"}));
  const bool told = WaitUntil([&] { return redPixels() > redBefore + 50; }, kTimeoutMs, 200);
  ASSERT_TRUE(told) << "no message after OK; the program is " << (program->Running() ? "still waiting" : "gone");
  Screenshot("settings-not-saved-locked.png");
  ASSERT_TRUE(SendKeys(*display_, window, {"Return"}));
  int code = -1;
  ASSERT_TRUE(program->WaitForExit(kTimeoutMs, &code)) << program->Errors();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(ReadFile(iniPath_), kPrefilled);
}

TEST_F(ConfigureOnDisplay, NoArgumentOpensTheDialogAndEscapeWritesNothing) {
  WriteFile(iniPath_, kPrefilled);
  auto program = StartProgram({});
  ASSERT_TRUE(program);
  const std::string window = WaitForDialog(*program);
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(SendKeys(*display_, window, {"Tab", "space", "Escape"}));
  int code = -1;
  ASSERT_TRUE(program->WaitForExit(kTimeoutMs, &code)) << program->Errors();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(ReadFile(iniPath_), kPrefilled);
}

}  // namespace
}  // namespace gourdlight::e2e
