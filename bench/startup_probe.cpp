// Start-up, memory and exit of the real program on an X display, as a user
// sees them: starts the program, polls one screen pixel until the saver's
// black covers the desktop there and then until the first animated frame's
// white shows there, reads the program's peak memory and threads
// from /proc once it has run a while, presses a key through the X test
// extension (or, with --sigterm, sends SIGTERM: a daemon's program takes no
// keys) and waits for the program to end.  bench/startup.sh runs it.
//
//   bench_startup_probe [--sigterm] [--host-window] X Y SETTLE_MS -- PROGRAM [ARGUMENT]...
//
// The desktop must not be black at that pixel (bench/startup.sh paints it).
// With --host-window the probe first maps a window of its own over the
// whole screen, in the desktop's colour, as a saver daemon does, and an
// argument "%WINDOW%" becomes its id: the time to a covered desktop is then
// the time until the program's black covers that window.
//
// Prints one line: "covered_ms=... first_frame_ms=... peak_kb=... rss_kb=... threads=...
// exit_ms=... exit_code=..." and, on stderr, the names of the threads.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long StatusField(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
      return std::strtol(line.c_str() + length + 1, nullptr, 10);
    }
  }
  return -1;
}

int CountThreads(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* directory = opendir(tasks.c_str());
  if (directory == nullptr) return -1;
  int count = 0;
  while (dirent* entry = readdir(directory)) {
    if (entry->d_name[0] == '.') continue;
    ++count;
    std::ifstream comm(tasks + "/" + entry->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    std::fprintf(stderr, "thread %s: %s\n", entry->d_name, name.c_str());
  }
  closedir(directory);
  return count;
}

// The X test extension's key press, looked up at run time: only its
// run-time library is needed, not its headers.
using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);
FakeKey LoadFakeKey() {
  void* library = dlopen("libXtst.so.6", RTLD_NOW);
  return library == nullptr ? nullptr : reinterpret_cast<FakeKey>(dlsym(library, "XTestFakeKeyEvent"));
}

}  // namespace

// A window over the whole screen in the colour at (x, y), mapped and on
// the screen when this returns; 0 when it did not show within 5 s.
Window MapHostWindow(Display* display, Window root, int x, int y) {
  XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
  const unsigned long desktop = image != nullptr ? XGetPixel(image, 0, 0) : WhitePixel(display, DefaultScreen(display));
  if (image != nullptr) XDestroyImage(image);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = desktop;
  attributes.override_redirect = True;
  const Window window = XCreateWindow(display, root, 0, 0, DisplayWidth(display, DefaultScreen(display)),
                                      DisplayHeight(display, DefaultScreen(display)), 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
  XMapRaised(display, window);
  const Clock::time_point start = Clock::now();
  while (MsSince(start) < 5'000) {
    XWindowAttributes state;
    if (XGetWindowAttributes(display, window, &state) != 0 && state.map_state == IsViewable) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  XDestroyWindow(display, window);
  return 0;
}

int main(int argc, char** argv) {
  bool bySignal = false;
  bool hostWindow = false;
  for (; argc > 1 && argv[1][0] == '-' && argv[1][1] == '-'; --argc, ++argv) {
    if (std::strcmp(argv[1], "--sigterm") == 0) {
      bySignal = true;
    } else if (std::strcmp(argv[1], "--host-window") == 0) {
      hostWindow = true;
    } else {
      break;
    }
  }
  if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
    std::fprintf(stderr, "usage: %s [--sigterm] [--host-window] X Y SETTLE_MS -- PROGRAM [ARGUMENT]...\n", argv[0]);
    return 2;
  }
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  const int settleMs = std::atoi(argv[3]);
  Display* display = XOpenDisplay(nullptr);
  FakeKey fakeKey = LoadFakeKey();
  if (display == nullptr || fakeKey == nullptr) {
    std::fprintf(stderr, "%s\n", display == nullptr ? "cannot open the display" : "no libXtst.so.6");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  Window host = 0;
  std::string hostId;
  if (hostWindow) {
    host = MapHostWindow(display, root, x, y);
    if (host == 0) {
      std::fprintf(stderr, "the host window did not show\n");
      return 2;
    }
    hostId = std::to_string(host);
    for (int i = 5; i < argc; ++i) {
      if (std::strcmp(argv[i], "%WINDOW%") == 0) argv[i] = hostId.data();
    }
  }

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[5], argv + 5);
    _exit(127);
  }
  double coveredMs = -1;
  double firstFrameMs = -1;
  while (MsSince(start) < 10'000) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
    if (image != nullptr) XDestroyImage(image);
    if (pixel == 0x000000 && coveredMs < 0) coveredMs = MsSince(start);
    if (pixel == 0xFFFFFF) {
      if (coveredMs < 0) coveredMs = MsSince(start);
      firstFrameMs = MsSince(start);
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  const long peakKb = StatusField(pid, "VmHWM");
  const long rssKb = StatusField(pid, "VmRSS");
  const int threads = CountThreads(pid);

  const unsigned int key = XKeysymToKeycode(display, XK_q);
  const Clock::time_point pressed = Clock::now();
  if (bySignal) {
    kill(pid, SIGTERM);
  } else {
    fakeKey(display, key, True, 0);
    fakeKey(display, key, False, 0);
    XFlush(display);
  }
  int status = 0;
  double exitMs = -1;
  while (MsSince(pressed) < 5'000) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      exitMs = MsSince(pressed);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  if (exitMs < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  std::printf("covered_ms=%.1f first_frame_ms=%.1f peak_kb=%ld rss_kb=%ld threads=%d exit_ms=%.1f exit_code=%d\n",
              coveredMs, firstFrameMs, peakKb, rssKb, threads, exitMs, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  if (host != 0) XDestroyWindow(display, host);
  XCloseDisplay(display);
  return 0;
}
