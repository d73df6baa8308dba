// The end-to-end tests' way of using the program as a person would: on a
// real X display, started as a process, driven with xdotool, looked at with
// screenshots.
//
//   std::string why;
//   auto display = e2e::XDisplay::Shared(&why);
//   if (!display) GTEST_SKIP() << why;
//   auto saver = e2e::Process::Start({GOURDLIGHT_BINARY, "/s"}, {"GOURDLIGHT_HOME=" + home}, *display);
//   ASSERT_TRUE(e2e::WaitForWindow(*display, "Gourdlight", 10000).size() > 0);
//   e2e::Image shot;
//   ASSERT_TRUE(e2e::TakeScreenshot(*display, "/tmp/shot.png", &shot));
//   e2e::SendKeys(*display, window, {"space"});
//   int code = -1;
//   ASSERT_TRUE(saver->WaitForExit(10000, &code));
//
// The shared display is the one $GOURDLIGHT_TEST_DISPLAY names when it is
// set (scripts/test starts one for the whole run), else a private Xvfb of
// 1024x768x24 started on a free display number and stopped with the
// XDisplay; $DISPLAY is never used, so the tests leave the desktop they were
// started from alone.  A test that must kill its display, or needs more
// than one screen, asks for a private one.  When
// $GOURDLIGHT_TEST_WINDOW_MANAGER names a window manager (openbox), every
// private display gets one, as the shared one then has.  With no window
// manager on a bare Xvfb, focus follows the pointer: SendKeys and TypeText
// give the window the focus first.  Every wait has a timeout and every failure returns false or
// an empty result, so a test reports what went wrong instead of hanging.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gourdlight::e2e {

class XDisplay {
 public:
  // $GOURDLIGHT_TEST_DISPLAY when set, else a private Xvfb.  Null, with the
  // reason in `whyNot`, when neither can be had (no Xvfb installed).
  static std::unique_ptr<XDisplay> Shared(std::string* whyNot);
  // Always a new Xvfb of width x height x 24 on a free display number.
  static std::unique_ptr<XDisplay> StartPrivate(int width, int height, std::string* whyNot);
  // The same with one X screen of each size ("1280x1024", "1920x1080").
  static std::unique_ptr<XDisplay> StartPrivate(const std::vector<std::string>& screens, std::string* whyNot);
  // The window manager the tests run under ("openbox"), or "" on bare Xvfb.
  static std::string WindowManager();

  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  const std::string& Name() const { return name_; }  // ":93"
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsPrivate() const { return serverPid_ > 0; }
  // Ends a private Xvfb at once (SIGKILL), as a crashed server would go.
  // Returns false for a shared display, which is never killed.
  bool Kill();

 private:
  XDisplay() = default;
  bool ReadSize();

  bool StartWindowManager(const std::string& command);

  std::string name_;
  int width_ = 0;
  int height_ = 0;
  pid_t serverPid_ = -1;
  pid_t windowManagerPid_ = -1;
};

// A program run on a display with its output captured.
class Process {
 public:
  // Runs argv[0] (searched in PATH when it has no slash) with the current
  // environment plus DISPLAY and `environment` ("NAME=value" entries, which
  // override).  Null when it cannot be started.
  static std::unique_ptr<Process> Start(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& environment, const XDisplay& display);
  ~Process();  // kills and reaps a program that still runs
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t Pid() const { return pid_; }
  // Waits up to `timeoutMs` for the end; true with the exit code, or
  // 128 + the signal's number when a signal ended it.
  bool WaitForExit(int timeoutMs, int* exitCode);
  // After the end: the signal that killed it, or 0 when it exited itself
  // (an exit code of 143 is not a death by signal 15).
  int EndingSignal() const { return endingSignal_; }
  bool Running();
  void Signal(int signo);
  std::string Output() const;  // what it wrote on stdout so far
  std::string Errors() const;  // what it wrote on stderr so far

 private:
  Process() = default;

  pid_t pid_ = -1;
  bool reaped_ = false;
  int exitCode_ = -1;
  int endingSignal_ = 0;
  std::string outputPath_;
  std::string errorsPath_;
};

// Runs a tool (xdotool, import, ...) on `display` and waits up to
// `timeoutMs`; true when it exited with 0.  Its stdout goes to `output`.
bool RunTool(const std::vector<std::string>& argv, const XDisplay& display, std::string* output = nullptr,
             int timeoutMs = 10000);

// Calls `condition` every `stepMs` until it is true or `timeoutMs` passed.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int stepMs = 50);

// The X id of the first visible window whose title is exactly `title`, once
// one shows (up to `timeoutMs`; 0 looks once); "" when none did.
std::string WaitForWindow(const XDisplay& display, const std::string& title, int timeoutMs);
// The X id of the first visible window of process `pid` (SDL names its
// windows' process), once one shows; "" when none did.
std::string WaitForWindowOf(const XDisplay& display, pid_t pid, int timeoutMs);
// The X id of the topmost viewable child of X screen `screen`'s root that
// lies exactly at (x, y), `width` x `height` (a saver's cover of a monitor),
// once one shows; "" when none did.
std::string WaitForWindowAt(const XDisplay& display, int screen, int x, int y, int width, int height, int timeoutMs);
// Gives `window` the keyboard focus and presses each key (xdotool names:
// "a", "Tab", "Return", "Escape", "alt+F4", ...).
bool SendKeys(const XDisplay& display, const std::string& window, const std::vector<std::string>& keys);
// Gives `window` the focus and types `text`.
bool TypeText(const XDisplay& display, const std::string& window, const std::string& text);
bool MoveMouse(const XDisplay& display, int x, int y);
// Presses and releases a button (1 left, 2 middle, 3 right) where the pointer is.
bool Click(const XDisplay& display, int button);
// The window's title as the desktop shows it (UTF-8); "" when it has none.
std::string WindowName(const XDisplay& display, const std::string& window);
// The window's position and size on the screen.
bool WindowGeometry(const XDisplay& display, const std::string& window, int* x, int* y, int* width, int* height);

// What a window manager sends when its close button is pressed
// (WM_DELETE_WINDOW); a bare Xvfb has no window manager to do it.
bool SendCloseRequest(const XDisplay& display, const std::string& window);

// Whether another program could take the keyboard and the pointer just now
// (it lets go at once).  False when the display cannot be opened.
bool OthersCanGrab(const XDisplay& display, bool* keyboard, bool* pointer);

// Whether the cursor the server shows now is fully transparent.  False
// when it cannot tell (no XFIXES extension or library).
bool CursorLooksHidden(const XDisplay& display, bool* hidden);

// The keyboard held by the test itself, as another program would hold it.
class KeyboardGrab {
 public:
  // Null when another program keeps it for 2 s.
  static std::unique_ptr<KeyboardGrab> Take(const XDisplay& display);
  ~KeyboardGrab();
  KeyboardGrab(const KeyboardGrab&) = delete;
  KeyboardGrab& operator=(const KeyboardGrab&) = delete;

 private:
  KeyboardGrab() = default;
  void* connection_ = nullptr;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  int CountColours() const;
  // How many pixels of the rectangle have exactly `colour`.
  int CountOf(std::uint32_t colour, int left, int top, int right, int bottom) const;
};

// Reads an 8-bit RGB or RGBA PNG (any alpha is dropped).
bool ReadPng(const std::string& path, Image& image);
// The whole screen, saved at `path` (see tests/support/picture_path.h) and,
// when `image` is given, read back.
bool TakeScreenshot(const XDisplay& display, const std::string& path, Image* image = nullptr);
// The same of X screen `screen` of a display with several.
bool TakeScreenshotOfScreen(const XDisplay& display, int screen, const std::string& path, Image* image = nullptr);

// A new empty directory under $TMPDIR (or /tmp) for one test's files.
std::string MakeTempDirectory();

}  // namespace gourdlight::e2e
