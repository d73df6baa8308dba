// The X display, processes, xdotool and screenshots for the end-to-end
// tests.  A private Xvfb is started with -displayfd, so the server itself
// picks a display number no other server holds, even when several test runs
// start at once.
#include "xvfb_harness.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

// Drives programs on an X display and watches them from outside, through child processes and Xlib
// connections of the tests' own. An XDisplay comes first: its name goes into the DISPLAY of each
// child that Process::Start makes, and the Xlib helpers open a connection to it. RunTool is built
// on Process, and the window searches, the key presses and the screenshots on RunTool. WaitUntil
// is the common polling loop beneath these waits. An XDisplay that started its server stops it
// when destroyed, so it has to outlive the programs and helpers that use it.
extern char** environ;

namespace gourdlight::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// StartPrivate may spend this three times in a row, on the display number, the first connection
// and the window manager, so it can take about 30 s to give up.
constexpr int kServerStartMs = 10000;

// A file that cannot be opened reads as "", just like an empty one.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A request about a window that has just gone fails with BadWindow; Xlib's
// default handler would end the whole test program for it.
int IgnoreProtocolError(Display*, XErrorEvent*) { return 0; }

// XOpenDisplay, tried again for a while: a server that has just seen many
// connections open and close may drop a new one at once.
Display* OpenDisplay(const std::string& name, int timeoutMs = 2000) {
  // The handler belongs to the whole process, not to one connection, so it is set before the first
  // request can fail and stays in force afterwards.
  XSetErrorHandler(IgnoreProtocolError);
  Display* display = nullptr;
  // The lambda leaves its last attempt in `display`, so a timeout returns null. One attempt is
  // made even with a timeout of 0.
  WaitUntil([&] { return (display = XOpenDisplay(name.c_str())) != nullptr; }, timeoutMs, 20);
  return display;
}

// The environment of a child: ours, with `overrides` replacing or adding
// entries ("NAME=value"); of two overrides of one name the later wins.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> result;
  std::set<std::string> overridden;
  // An entry without '=' counts as a name as a whole, since substr then takes everything.
  for (const std::string& entry : overrides) overridden.insert(entry.substr(0, entry.find('=')));
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (overridden.count(text.substr(0, text.find('='))) == 0) result.push_back(text);
  }
  // Going backwards, erase succeeds for the last override of a name and fails for earlier ones:
  // {A=1, B=2, A=3} adds A=3, then B=2, and A=1 finds its name already gone.
  for (auto it = overrides.rbegin(); it != overrides.rend(); ++it) {
    const std::string name = it->substr(0, it->find('='));
    if (overridden.erase(name) != 0) result.push_back(*it);
  }
  return result;
}

// Builds the null-ended array that exec takes. The pointers lead into the strings themselves, so
// `strings` must outlive the result and must not change after this call.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

// ---- Displays ------------------------------------------------------------------

std::unique_ptr<XDisplay> XDisplay::Shared(std::string* whyNot) {
  const char* chosen = std::getenv("GOURDLIGHT_TEST_DISPLAY");
  // A variable that is set but empty counts as unset.
  if (chosen == nullptr || chosen[0] == '\0') return StartPrivate(1024, 768, whyNot);
  std::unique_ptr<XDisplay> display(new XDisplay());
  // ReadSize connects by name_, so the name is set first. serverPid_ stays at -1, which keeps Kill
  // and the destructor away from a server this object did not start.
  display->name_ = chosen;
  if (!display->ReadSize()) {
    if (whyNot != nullptr) *whyNot = "cannot open GOURDLIGHT_TEST_DISPLAY=" + display->name_;
    return nullptr;
  }
  return display;
}

std::string XDisplay::WindowManager() {
  const char* name = std::getenv("GOURDLIGHT_TEST_WINDOW_MANAGER");
  return name != nullptr ? name : "";
}

std::unique_ptr<XDisplay> XDisplay::StartPrivate(int width, int height, std::string* whyNot) {
  // 1024 and 768 become the one entry "1024x768"; the other overload adds the depth.
  return StartPrivate({std::to_string(width) + "x" + std::to_string(height)}, whyNot);
}

std::unique_ptr<XDisplay> XDisplay::StartPrivate(const std::vector<std::string>& screens, std::string* whyNot) {
  // The usual place is tried first, which saves starting a shell; otherwise the shell searches
  // PATH.
  if (access("/usr/bin/Xvfb", X_OK) != 0 && std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
    if (whyNot != nullptr) *whyNot = "Xvfb is not installed (apt-get install xvfb)";
    return nullptr;
  }
  int numberPipe[2];
  // Plain pipe() leaves its ends open across exec. The server needs that, as it is told the number
  // of the write end and writes its display number there.
  if (pipe(numberPipe) != 0) {
    if (whyNot != nullptr) *whyNot = "no pipe for Xvfb";
    return nullptr;
  }
  std::vector<std::string> arguments{"Xvfb", "-displayfd", std::to_string(numberPipe[1])};
  for (std::size_t i = 0; i < screens.size(); ++i) {
    // {"1280x1024", "1920x1080"} gives "-screen 0 1280x1024x24 -screen 1 1920x1080x24".
    arguments.insert(arguments.end(), {"-screen", std::to_string(i), screens[i] + "x24"});
  }
  // Without -noreset the server would reset itself whenever its last client leaves, and the
  // helpers here open and close connections all the time.
  arguments.insert(arguments.end(), {"-nolisten", "tcp", "-noreset"});
  // Taken after the last insert, because growing the vector would move the strings and leave the
  // pointers dangling.
  std::vector<char*> argPointers = PointersTo(arguments);
  const pid_t pid = fork();
  if (pid == 0) {
    close(numberPipe[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    setpgid(0, 0);  // a Ctrl+C meant for the tests does not end the server under them
    execvp(argPointers[0], argPointers.data());
    // _exit skips the exit handlers and stdio buffers the child copied from the test program,
    // which exit would run and flush a second time.
    _exit(127);
  }
  // A read reports end of file only when no write end is open. With this copy closed, a server
  // that dies early ends the loop below at once instead of after the full timeout.
  close(numberPipe[1]);
  std::unique_ptr<XDisplay> display(new XDisplay());
  // From here on the object owns the server, so the early returns below also stop it.
  display->serverPid_ = pid;
  // The server writes its display number once it accepts connections.
  std::string number;
  const auto giveUp = Clock::now() + std::chrono::milliseconds(kServerStartMs);
  // The number may arrive in pieces, so the newline marks its end: "9" and then "3\n" make 93.
  while (number.find('\n') == std::string::npos && Clock::now() < giveUp) {
    pollfd ready{numberPipe[0], POLLIN, 0};
    // Waiting at most 100 ms at a time lets the loop look at its deadline again; a timeout and an
    // interrupted poll are treated alike.
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[16];
    const ssize_t got = read(numberPipe[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
  }
  close(numberPipe[0]);
  if (number.find('\n') == std::string::npos) {
    if (whyNot != nullptr) *whyNot = "Xvfb did not start";
    return nullptr;  // the destructor stops what started
  }
  char name[16];
  // atoi stops at the newline, so "93\n" becomes ":93".
  std::snprintf(name, sizeof name, ":%d", std::atoi(number.c_str()));
  display->name_ = name;
  // Shows that a client can really connect, and fills in width_ and height_ on the way.
  if (!WaitUntil([&] { return display->ReadSize(); }, kServerStartMs, 50)) {
    if (whyNot != nullptr) *whyNot = "Xvfb on " + display->name_ + " does not answer";
    return nullptr;
  }
  const std::string windowManager = WindowManager();
  if (!windowManager.empty() && !display->StartWindowManager(windowManager)) {
    if (whyNot != nullptr) *whyNot = windowManager + " did not start on " + display->name_;
    return nullptr;
  }
  return display;
}

// A window manager announces itself with _NET_SUPPORTING_WM_CHECK on the
// root window once it manages the screen.
bool XDisplay::StartWindowManager(const std::string& command) {
  // The command is a single argv entry and is not split at spaces, so it can carry no options.
  std::vector<std::string> arguments{command};
  // Both entries replace what the tests inherited: the window manager goes to this display and is
  // not told of the desktop's session manager.
  std::vector<std::string> environment = ChildEnvironment({"DISPLAY=" + name_, "SESSION_MANAGER="});
  std::vector<char*> argPointers = PointersTo(arguments);
  std::vector<char*> envPointers = PointersTo(environment);
  const pid_t pid = fork();
  if (pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    setpgid(0, 0);
    execvpe(argPointers[0], argPointers.data(), envPointers.data());
    _exit(127);
  }
  if (pid < 0) return false;
  // Stored before the wait, so that the destructor also ends a window manager that never announced
  // itself.
  windowManagerPid_ = pid;
  return WaitUntil(
      [&] {
        Display* x = OpenDisplay(name_, 200);
        if (x == nullptr) return false;
        // With True the atom is looked up but not created; it is None until some client has made
        // it, and must not be used as a property then.
        const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The call returns Success for a missing property too, with a count of 0, so the count is
        // what decides.
        const bool managed = check != None &&
                             XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, AnyPropertyType, &type,
                                                &format, &count, &after, &data) == Success &&
                             count == 1;
        if (data != nullptr) XFree(data);
        XCloseDisplay(x);
        return managed;
      },
      kServerStartMs, 50);
}

// The window manager goes first, while its server still runs. It stays an unreaped child even if
// it ended earlier, so its pid cannot have passed to another process. Each waitpid keeps a zombie
// from being left behind.
XDisplay::~XDisplay() {
  int status;
  if (windowManagerPid_ > 0) {
    kill(windowManagerPid_, SIGTERM);
    waitpid(windowManagerPid_, &status, 0);
  }
  if (serverPid_ <= 0) return;
  kill(serverPid_, SIGTERM);
  waitpid(serverPid_, &status, 0);
}

// Records the size of the default screen only, also on a display with several. On failure the old
// values stay.
bool XDisplay::ReadSize() {
  Display* display = OpenDisplay(name_, 200);
  if (display == nullptr) return false;
  width_ = DisplayWidth(display, DefaultScreen(display));
  height_ = DisplayHeight(display, DefaultScreen(display));
  XCloseDisplay(display);
  return true;
}

bool XDisplay::Kill() {
  if (serverPid_ <= 0) return false;
  kill(serverPid_, SIGKILL);
  int status;
  waitpid(serverPid_, &status, 0);
  // Keeps the destructor from signalling a pid that may since belong to another process.
  // IsPrivate() is false from now on, and a second Kill returns false.
  serverPid_ = -1;
  return true;
}

// ---- Processes -----------------------------------------------------------------

std::unique_ptr<Process> Process::Start(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& environment, const XDisplay& display) {
  if (argv.empty()) return nullptr;
  std::unique_ptr<Process> process(new Process());
  // Each process gets a directory of its own, so the outputs of programs running side by side
  // cannot mix.
  const std::string directory = MakeTempDirectory();
  if (directory.empty()) return nullptr;
  process->outputPath_ = directory + "/stdout";
  process->errorsPath_ = directory + "/stderr";

  // Everything the child needs is made before fork: only exec-safe calls
  // happen in between.
  std::vector<std::string> arguments = argv;
  // DISPLAY comes first because the later of two overrides wins: a caller's own DISPLAY entry
  // would take its place.
  std::vector<std::string> overrides{"DISPLAY=" + display.Name()};
  overrides.insert(overrides.end(), environment.begin(), environment.end());
  std::vector<std::string> childEnvironment = ChildEnvironment(overrides);
  std::vector<char*> argPointers = PointersTo(arguments);
  std::vector<char*> envPointers = PointersTo(childEnvironment);
  // O_CLOEXEC closes these descriptors at exec, while the copies dup2 makes on stdout and stderr
  // do not inherit the flag and stay open.
  const int out = open(process->outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = open(process->errorsPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0 || err < 0) {
    if (out >= 0) close(out);
    if (err >= 0) close(err);
    return nullptr;
  }

  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // A program that reads stdin meets end of file at once instead of taking input from the tests'
    // terminal.
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    execvpe(argPointers[0], argPointers.data(), envPointers.data());
    // A program that cannot be executed therefore shows as exit code 127, not as a null result
    // from Start.
    _exit(127);
  }
  close(out);
  close(err);
  if (pid < 0) return nullptr;
  process->pid_ = pid;
  return process;
}

// The pid is signalled only while unreaped, since the system may reuse it afterwards. Both files
// go before rmdir, which removes empty directories only, so Output and Errors must be read while
// the object lives.
Process::~Process() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
  const std::string directory = outputPath_.substr(0, outputPath_.rfind('/'));
  unlink(outputPath_.c_str());
  unlink(errorsPath_.c_str());
  rmdir(directory.c_str());
}

// Besides answering, this reaps the child and records how it ended; exitCode_ and endingSignal_
// are set nowhere else, so they mean nothing until it has returned false.
bool Process::Running() {
  if (reaped_) return false;
  int status;
  // With WNOHANG, waitpid returns 0 while the child still runs.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  reaped_ = true;
  // Exiting with 3 gives 3, and death by SIGTERM (15) gives 128 + 15 = 143; endingSignal_ tells
  // that from a program that itself exits with 143.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  endingSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return false;
}

// On a timeout the program keeps running and *exitCode is left as it was.
bool Process::WaitForExit(int timeoutMs, int* exitCode) {
  const bool ended = WaitUntil([&] { return !Running(); }, timeoutMs, 10);
  if (ended && exitCode != nullptr) *exitCode = exitCode_;
  return ended;
}

void Process::Signal(int signo) {
  // A child that has ended but is not yet reaped still holds its pid, so the signal cannot reach a
  // stranger.
  if (!reaped_) kill(pid_, signo);
}

// Output still held in the program's own stdio buffers is not in the file yet.
std::string Process::Output() const { return ReadWholeFile(outputPath_); }
std::string Process::Errors() const { return ReadWholeFile(errorsPath_); }

// ---- Tools and waiting -----------------------------------------------------------

bool RunTool(const std::vector<std::string>& argv, const XDisplay& display, std::string* output, int timeoutMs) {
  std::unique_ptr<Process> tool = Process::Start(argv, {}, display);
  if (!tool) return false;
  int code = -1;
  if (!tool->WaitForExit(timeoutMs, &code)) return false;  // the destructor kills it
  // Handed over even when the tool exits with an error; after a timeout `output` is untouched.
  if (output != nullptr) *output = tool->Output();
  return code == 0;
}

// The condition is tested before the deadline, so it runs at least once, even with a timeout of 0.
// A slow condition is not interrupted and can carry the wait past `timeoutMs`.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int stepMs) {
  const auto giveUp = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
  }
}

namespace {

// The first visible window xdotool's search with `criteria` finds, once one
// shows (up to `timeoutMs`); "" when none did.
std::string WaitForFirstWindow(const XDisplay& display, const std::vector<std::string>& criteria, int timeoutMs) {
  std::vector<std::string> argv{"xdotool", "search", "--onlyvisible"};
  argv.insert(argv.end(), criteria.begin(), criteria.end());
  std::string found;
  WaitUntil(
      [&] {
        std::string ids;
        // A failed search counts as nothing found yet. Each try has 5 s of its own, so one that
        // hangs can outlast `timeoutMs`.
        if (!RunTool(argv, display, &ids, 5000)) return false;
        // The ids come one to a line: "123\n456\n" gives "123".
        found = ids.substr(0, ids.find('\n'));
        return !found.empty();
      },
      timeoutMs, 100);
  return found;
}

}  // namespace

std::string WaitForWindow(const XDisplay& display, const std::string& title, int timeoutMs) {
  // xdotool takes a regular expression; the title is matched whole.
  std::string pattern = "^";
  for (const char c : title) {
    // "Setup (1)" becomes "^Setup \(1\)$", so the brackets match themselves instead of forming a
    // group.
    if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) pattern += '\\';
    pattern += c;
  }
  pattern += "$";
  return WaitForFirstWindow(display, {"--name", pattern}, timeoutMs);
}

std::string WaitForWindowOf(const XDisplay& display, pid_t pid, int timeoutMs) {
  // xdotool goes by the _NET_WM_PID property, so a window whose program does not set it is not
  // found.
  return WaitForFirstWindow(display, {"--pid", std::to_string(pid)}, timeoutMs);
}

std::string WaitForWindowAt(const XDisplay& display, int screen, int x, int y, int width, int height,
                            int timeoutMs) {
  Display* d = OpenDisplay(display.Name());
  if (d == nullptr) return "";
  std::string found;
  WaitUntil(
      [&] {
        // True only ends the wait here: `found` is still empty, so a screen that does not exist
        // gives "" at once.
        if (screen < 0 || screen >= ScreenCount(d)) return true;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, RootWindow(d, screen), &root, &parent, &children, &count) == 0) return false;
        // Top to bottom.
        for (unsigned int i = count; i-- > 0 && found.empty();) {
          XWindowAttributes attributes;
          // The window may have gone since the list was made; the search moves on to the next.
          if (XGetWindowAttributes(d, children[i], &attributes) == 0) continue;
          if (attributes.map_state == IsViewable && attributes.x == x && attributes.y == y &&
              attributes.width == width && attributes.height == height) {
            found = std::to_string(children[i]);
          }
        }
        if (children != nullptr) XFree(children);
        return !found.empty();
      },
      timeoutMs);
  XCloseDisplay(d);
  return found;
}

bool SendKeys(const XDisplay& display, const std::string& window, const std::vector<std::string>& keys) {
  // One xdotool run does both steps in turn, and --sync holds the keys back until the window has
  // the focus.
  std::vector<std::string> argv{"xdotool", "windowfocus", "--sync", window, "key", "--delay", "30"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  return RunTool(argv, display);
}

bool TypeText(const XDisplay& display, const std::string& window, const std::string& text) {
  return RunTool({"xdotool", "windowfocus", "--sync", window, "type", "--delay", "30", text}, display);
}

bool MoveMouse(const XDisplay& display, int x, int y) {
  // xdotool's --sync waits for a movement, so it would wait for ever when
  // the pointer is already there.
  if (Display* d = OpenDisplay(display.Name())) {
    Window root, child;
    int rootX = -1, rootY = -1, windowX, windowY;
    unsigned int buttons;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons);
    XCloseDisplay(d);
    if (rootX == x && rootY == y) return true;
  }
  return RunTool({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)}, display);
}

bool Click(const XDisplay& display, int button) {
  return RunTool({"xdotool", "click", std::to_string(button)}, display);
}

std::string WindowName(const XDisplay& display, const std::string& window) {
  std::string name;
  if (!RunTool({"xdotool", "getwindowname", window}, display, &name)) return {};
  // Takes off the newline xdotool prints after the name, and no more than that one.
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

// Asked of the server itself: xdotool's own answer counts a window
// manager's frame twice once the window has been put into one.
bool WindowGeometry(const XDisplay& display, const std::string& window, int* x, int* y, int* width,
                    int* height) {
  Display* d = OpenDisplay(display.Name());
  if (d == nullptr) return false;
  // Base 0 accepts a decimal id, as xdotool prints it, as well as one written with 0x.
  const Window id = std::strtoul(window.c_str(), nullptr, 0);
  Window root = 0, child = 0;
  int left = 0, top = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  // XGetGeometry measures from the parent, which may be a window manager's frame, so the second
  // call overwrites left and top with root coordinates. Without borders, a window at (1, 20) in a
  // frame at (100, 50) gives (101, 70).
  const bool known = XGetGeometry(d, id, &root, &left, &top, &w, &h, &border, &depth) != 0 &&
                     XTranslateCoordinates(d, id, root, 0, 0, &left, &top, &child) != 0;
  XCloseDisplay(d);
  // On failure the caller's four values are left as they were.
  if (!known) return false;
  *x = left;
  *y = top;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

// ---- The X server itself -----------------------------------------------------

bool SendCloseRequest(const XDisplay& display, const std::string& window) {
  Display* x = OpenDisplay(display.Name());
  if (x == nullptr) return false;
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = std::strtoul(window.c_str(), nullptr, 10);
  message.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window, whatever events
  // that client selected.
  const Status sent = XSendEvent(x, message.xclient.window, False, NoEventMask, &message);
  // Closing also flushes the queued event to the server; until then it may sit in Xlib's buffer.
  XCloseDisplay(x);
  return sent != 0;
}

bool OthersCanGrab(const XDisplay& display, bool* keyboard, bool* pointer) {
  Display* x = OpenDisplay(display.Name());
  if (x == nullptr) return false;
  // The grabs come from a new connection, so one held by any other client, the tested program
  // included, makes them fail.
  const Window root = DefaultRootWindow(x);
  *keyboard = XGrabKeyboard(x, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  *pointer = XGrabPointer(x, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                          CurrentTime) == GrabSuccess;
  XCloseDisplay(x);  // which ends any grab it got
  return true;
}

// The XFIXES library is opened at run time, so the tests need no more than
// the libraries the program links.
bool CursorLooksHidden(const XDisplay& display, bool* hidden) {
  void* library = dlopen("libXfixes.so.3", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  using GetCursorImage = XFixesCursorImage* (*)(Display*);
  const auto getCursorImage = reinterpret_cast<GetCursorImage>(dlsym(library, "XFixesGetCursorImage"));
  // Each missing piece (function, display, image) makes the next one null, so all cases share the
  // one cleanup below.
  Display* x = getCursorImage != nullptr ? OpenDisplay(display.Name()) : nullptr;
  XFixesCursorImage* image = x != nullptr ? getCursorImage(x) : nullptr;
  if (image != nullptr) {
    bool transparent = true;
    for (std::size_t i = 0; i < std::size_t{image->width} * image->height; ++i) {
      transparent = transparent && (image->pixels[i] >> 24) == 0;  // alpha in the top byte
    }
    *hidden = transparent;
    XFree(image);
  }
  if (x != nullptr) XCloseDisplay(x);
  // Closed after the display, because XCloseDisplay may call hooks the library registered on that
  // connection.
  dlclose(library);
  return image != nullptr;
}

std::unique_ptr<KeyboardGrab> KeyboardGrab::Take(const XDisplay& display) {
  Display* x = OpenDisplay(display.Name());
  if (x == nullptr) return nullptr;
  // A program that just ended may still hold it until the server has seen
  // its connection close.
  const bool taken = WaitUntil(
      [&] {
        return XGrabKeyboard(x, DefaultRootWindow(x), False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
               GrabSuccess;
      },
      2000, 20);
  if (!taken) {
    XCloseDisplay(x);
    return nullptr;
  }
  XSync(x, False);
  std::unique_ptr<KeyboardGrab> grab(new KeyboardGrab());
  // The grab lasts as long as this connection, so it is kept open in the object instead of closed
  // here.
  grab->connection_ = x;
  return grab;
}

KeyboardGrab::~KeyboardGrab() {
  auto* x = static_cast<Display*>(connection_);
  XUngrabKeyboard(x, CurrentTime);
  XCloseDisplay(x);
}

// ---- Pictures ------------------------------------------------------------------

int Image::CountColours() const {
  std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
  return static_cast<int>(colours.size());
}

int Image::CountOf(std::uint32_t colour, int left, int top, int right, int bottom) const {
  int count = 0;
  // The rectangle is cut to the image, with right and bottom left out: left -5 and right 3 count
  // columns 0 to 2. One wholly outside counts 0.
  for (int y = std::max(top, 0); y < std::min(bottom, height); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, width); ++x) count += At(x, y) == colour ? 1 : 0;
  }
  return count;
}

bool ReadPng(const std::string& path, Image& image) {
  png_image png;
  // libpng's simplified interface wants the struct zeroed and its version set before the first
  // call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Set before PNG_IMAGE_SIZE, which depends on it: at 3 bytes a pixel, 1024 x 768 needs 2359296
  // bytes.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means rows packed without gaps, which the 3 * i indexing below relies on.
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // The bytes 0x12, 0x34, 0x56 become 0x123456.
    image.pixels[i] = (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  }
  return true;
}

bool TakeScreenshot(const XDisplay& display, const std::string& path, Image* image) {
  return TakeScreenshotOfScreen(display, 0, path, image);
}

bool TakeScreenshotOfScreen(const XDisplay& display, int screen, const std::string& path, Image* image) {
  // png24: keeps every pixel's own colour instead of a palette.
  std::vector<std::string> argv{"import"};
  // Screen 0 needs no option, since Process::Start already sets DISPLAY; screen 1 of ":93" is
  // named ":93.1".
  if (screen != 0) argv.insert(argv.end(), {"-display", display.Name() + "." + std::to_string(screen)});
  argv.insert(argv.end(), {"-window", "root", "png24:" + path});
  if (!RunTool(argv, display)) return false;
  // With no `image` the tool's success is enough, and the file is not read back.
  return image == nullptr || ReadPng(path, *image);
}

std::string MakeTempDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/gourdlight-e2e-XXXXXX";
  // mkdtemp replaces the six X's in place, so they must stay at the end of the pattern, and
  // `pattern` then holds the real path. Removing the directory is left to the caller.
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace gourdlight::e2e
