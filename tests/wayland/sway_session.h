// The Wayland tests' desktop: a headless sway of its own per test, run as
// an unprivileged user (sway refuses root), with the desktop painted one
// known colour, outputs added as a test asks, grim for screenshots and a
// virtual keyboard of the tests' own that is made once and kept.
//
//   std::string why;
//   auto sway = wayland_e2e::SwaySession::Start(&why);
//   if (!sway) GTEST_SKIP() << why;
//   sway->AddOutput("HEADLESS-2", "960x540", 1280, 0);
//   auto saver = sway->Start({GOURDLIGHT_BINARY, "/s"});
//   sway->Screenshot("shot", &image);
//   sway->Keyboard()->Type("secret");
//
// When the tests run as root, everything here runs as the user
// "gourdlight" (made when missing); otherwise as the tests' own user.
// Every wait has a timeout; failures return false or null, never hang.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/xvfb_harness.h"

namespace gourdlight::wayland_e2e {

using e2e::Image;

// The desktop's colour: no pixel of it may show while the saver covers.
inline constexpr std::uint32_t kDesktopColour = 0x3465A4;

// A program run as the session's user, its output kept in files.
class UserProcess {
 public:
  ~UserProcess();  // kills and reaps a program that still runs
  UserProcess(const UserProcess&) = delete;
  UserProcess& operator=(const UserProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  // True with the exit code (128 + the signal's number after a signal).
  bool WaitForExit(int timeoutMs, int* exitCode);
  void Signal(int signo);
  std::string Errors() const;
  std::string Output() const;
  // Writes a line to its standard input (when started with one) and waits
  // up to `timeoutMs` for its next line of output.
  bool Ask(const std::string& line, std::string* answer, int timeoutMs);

 private:
  friend class SwaySession;
  UserProcess() = default;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int exitCode_ = -1;
  int input_ = -1;   // its stdin, when piped
  int answers_ = -1;  // its stdout, when piped
  std::string outputPath_;
  std::string errorsPath_;
};

// The tests' own virtual keyboard (tests/wayland/test_keyboard.cpp), with a
// US layout; one per test, kept for the test's whole length.
class VirtualKeyboard {
 public:
  // Without a process every key fails.
  explicit VirtualKeyboard(std::unique_ptr<UserProcess> process) : process_(std::move(process)) {}
  // Types `text` (printable ASCII) key by key.
  bool Type(const std::string& text);
  // Presses and releases the key of an XKB keysym name ("Return", "Escape").
  bool Press(const std::string& keysymName);

 private:
  std::unique_ptr<UserProcess> process_;
};

// The tests' own virtual pointer (tests/wayland/pointer/test_pointer.cpp);
// one per test, made before the saver starts and kept.
class VirtualPointer {
 public:
  explicit VirtualPointer(std::unique_ptr<UserProcess> process) : process_(std::move(process)) {}
  // `notches` turns of the vertical wheel.
  bool Wheel(int notches);

 private:
  bool Command(const std::string& line);
  std::unique_ptr<UserProcess> process_;
};

class SwaySession {
 public:
  // A new headless sway with one output, HEADLESS-1 of 1280x720, showing
  // the desktop colour, and `extraConfig` (sway's own lines) on top.  Null,
  // with the reason, when sway or grim is missing or cannot start here.
  static std::unique_ptr<SwaySession> Start(std::string* whyNot, const std::string& extraConfig = "");
  // The sway version found ("1.10.1"), or "" when there is none.
  static std::string SwayVersion();
  // True when that sway offers the session lock (from 1.8 on).
  static bool OffersSessionLock();

  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  // A new headless output, its mode and its place on the desktop; waited
  // for until the desktop shows on it, or (`desktopShows` false, while the
  // saver covers) until the screen reaches it.
  bool AddOutput(const std::string& name, const std::string& mode, int x, int y, bool desktopShows = true);
  // swaymsg with these arguments; true when it succeeded.
  bool Message(const std::vector<std::string>& arguments, std::string* output = nullptr);
  // Starts a program in the session, in the session's home, with
  // `environment` ("NAME=value") on top of the session's own.
  std::unique_ptr<UserProcess> Start(const std::vector<std::string>& argv,
                                     const std::vector<std::string>& environment = {}, bool pipes = false);
  // The whole desktop (every output), saved as `name`.png in the home and
  // read back.
  bool Screenshot(const std::string& name, Image* image);
  // The virtual keyboard, made at the first call.
  VirtualKeyboard* Keyboard();
  // The virtual pointer, made at the first call.
  VirtualPointer* Pointer();
  // Where control.ini and the screenshots go; the session's user may write it.
  const std::string& Home() const { return home_; }
  void WriteFile(const std::string& name, const std::string& text);

 private:
  SwaySession() = default;
  std::vector<std::string> Environment() const;
  // One of the tests' input devices, started and answering.
  std::unique_ptr<UserProcess> StartDevice(const char* program);

  std::string directory_;  // the whole test's files, removed at the end
  std::string home_;
  std::string runtime_;
  std::string socket_;      // WAYLAND_DISPLAY
  std::string swaySocket_;  // SWAYSOCK
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  std::unique_ptr<UserProcess> sway_;
  std::unique_ptr<VirtualKeyboard> keyboard_;
  std::unique_ptr<VirtualPointer> pointer_;
};

// How many pixels of the desktop colour the image shows.
int DesktopPixels(const Image& image);

}  // namespace gourdlight::wayland_e2e
