// The demonstration program behind the SDL end-to-end tests.  It talks to
// the backend directly, so what the tests see is the backend's own
// behaviour: window, picture, input translation, grab, signals.
#include "sdl_demo.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <SDL.h>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/user.h"

namespace gourdlight::e2e {
namespace {

using platform::InputEvent;

// Longest wait in the main demo loop, in milliseconds, before a full-screen picture is presented
// again.
constexpr std::uint64_t kTickMs = 50;

const char* KindName(InputEvent::Kind kind) {
  switch (kind) {
    case InputEvent::Kind::KeyDown: return "KeyDown";
    case InputEvent::Kind::KeyUp: return "KeyUp";
    case InputEvent::Kind::Char: return "Char";
    case InputEvent::Kind::ButtonDown: return "ButtonDown";
    case InputEvent::Kind::ButtonUp: return "ButtonUp";
    case InputEvent::Kind::MouseMove: return "MouseMove";
    case InputEvent::Kind::CloseRequest: return "CloseRequest";
    case InputEvent::Kind::Moved: return "Moved";
    case InputEvent::Kind::FocusGained: return "FocusGained";
    case InputEvent::Kind::FocusLost: return "FocusLost";
    case InputEvent::Kind::Terminate: return "Terminate";
    case InputEvent::Kind::ScreenResized: return "ScreenResized";
    case InputEvent::Kind::Exposed: return "Exposed";
  }
  // The switch has no default, so a compiler can warn when a new kind lacks a name; a value
  // outside the enumeration still prints as a question mark.
  return "?";
}

void Log(const InputEvent& e) {
  std::printf("%s vk=0x%02X ch=0x%02X alt=%d shift=%d ctrl=%d repeat=%d button=%d x=%d y=%d code=%d\n",
              KindName(e.kind), e.vk, e.ch, e.alt, e.shift, e.ctrl, e.repeat, e.button, e.x, e.y, e.exitCode);
  // Output to a pipe is buffered in blocks, so without the flush a reader waiting for this line
  // could wait until the program ends.
  std::fflush(stdout);
}

// A width x height frame with `colourAt(x, y)` at each pixel.
template <typename ColourAt>
std::vector<std::uint32_t> Picture(int width, int height, ColourAt colourAt) {
  // Pixels lie row by row with no padding: (x, y) is at y * width + x. The cast comes before the
  // multiplication so that the product is computed in size_t, not int.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = colourAt(x, y);
  }
  return pixels;
}

// The index adds 2 for the lower half and 1 for the right half, giving 0 and 1 on top, 2 and 3
// below. At 320x200, pixel (160, 99) gets band 1. With an odd size the middle row or column goes
// to the lower or right part.
std::vector<std::uint32_t> Quarters(int width, int height) {
  return Picture(width, height,
                 [&](int x, int y) { return kDemoBands[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)]; });
}

// Four horizontal bands. Since y stays below height, y * 4 / height stays within 0 to 3: at height
// 200, row 49 gives 0, row 50 gives 1 and row 199 gives 3.
std::vector<std::uint32_t> Bands(int width, int height) {
  return Picture(width, height, [&](int, int y) { return kDemoBands[y * 4 / height]; });
}

// Colours alternate at every pixel, both along a row and down a column.
std::vector<std::uint32_t> Checks(int width, int height) {
  return Picture(width, height, [](int x, int y) { return kDemoChecks[(x + y) % 2]; });
}

// ---- The partial demo: squares moving over the checkerboard. ----

constexpr int kFigureSize = 24;

// Gives a figure's square as a pure function of its number and the step, so old positions can be
// computed again instead of stored. Width and height must both exceed kFigureSize, or the
// remainder has no valid divisor. The remainder keeps the square wholly inside the frame and makes
// it wrap round: at 320x200, figure 4 at step 10 has x = 368 % 296 = 72 and y = 282 % 176 = 106.
platform::ScreenRect FigureBox(int width, int height, int figure, int step) {
  const int x = (37 * figure + 11 * step * (1 + figure % 3)) % (width - kFigureSize);
  const int y = (53 * figure + 7 * step * (1 + figure % 2)) % (height - kFigureSize);
  return platform::ScreenRect{x, y, kFigureSize, kFigureSize};
}

// Steps asked for with SIGUSR1 and not yet taken: a daemon's window gets no keys.
volatile std::sig_atomic_t stepsAsked = 0;
// Runs as a signal handler, so it does no more than change a volatile sig_atomic_t; the drawing is
// left to the loop in NextStep. A count rather than a flag lets two handled signals give two
// steps.
void AskForStep(int) { stepsAsked = stepsAsked + 1; }

// The next step asked for, by the N key or by SIGUSR1; false with `exitCode`
// when the demo is to end.  A window that lost what it showed is shown
// whole again with `frame`.
bool NextStep(platform::Backend& backend, platform::NativeWindowId window, const std::vector<std::uint32_t>& frame,
              int width, int height, bool bySignal, int& exitCode) {
  for (;;) {
    if (bySignal && stepsAsked > 0) {
      stepsAsked = stepsAsked - 1;
      return true;
    }
    InputEvent event;
    // With signals the wait ends after 10 ms, so that stepsAsked is looked at again even when no
    // event comes. With keys there is nothing else to poll, so the deadline is as far off as it
    // can be.
    if (!backend.WaitEvent(event, bySignal ? backend.NowMs() + 10 : UINT64_MAX)) continue;
    if (event.kind == InputEvent::Kind::Terminate) {
      exitCode = event.exitCode;
      return false;
    }
    if (event.kind == InputEvent::Kind::Exposed) {
      backend.Present(window, frame.data(), width, height, width);
      std::printf("exposed\n");
      std::fflush(stdout);
      continue;
    }
    // When steps come by signal, keys are ignored and only Terminate ends the demo. Otherwise N
    // takes a step and any other key ends it with exit code 0.
    if (bySignal || event.kind != InputEvent::Kind::KeyDown) continue;
    exitCode = 0;
    return event.vk == 'N';
  }
}

int RunPartialDemo(platform::Backend& backend, platform::NativeWindowId window, int width, int height,
                   bool bySignal) {
  // The handler must be in place before "ready" is printed: the default action of SIGUSR1 ends the
  // process, and a test may send it as soon as it reads that line.
  if (bySignal) std::signal(SIGUSR1, AskForStep);
  int step = 0;
  std::vector<std::uint32_t> frame = PartialDemoFrame(width, height, step);
  backend.Present(window, frame.data(), width, height, width);
  std::printf("ready screen=%dx%d\n", backend.ScreenWidth(), backend.ScreenHeight());
  std::fflush(stdout);
  for (;;) {
    int exitCode = 0;
    if (!NextStep(backend, window, frame, width, height, bySignal, exitCode)) return exitCode;
    std::vector<platform::ScreenRect> changed;
    for (int figure = 0; figure < kDemoFigures; ++figure) {
      // Each figure adds two rectangles: the one it leaves, where the checkerboard must come back,
      // and the one it enters. They may overlap, as for figure 0 going from (0, 0) to (11, 7).
      // Leaving out the first would leave a trail on the screen.
      changed.push_back(FigureBox(width, height, figure, step));
      changed.push_back(FigureBox(width, height, figure, step + 1));
    }
    // The step goes up only after the rectangles were worked out from its old value. Replacing the
    // frame here also means that a later Exposed event shows the current picture.
    frame = PartialDemoFrame(width, height, ++step);
    backend.PresentChanged(window, frame.data(), width, height, width, changed.data(), static_cast<int>(changed.size()));
    std::printf("step=%d\n", step);
    std::fflush(stdout);
  }
}

// ---- The dialog: the configuration dialog's template with a procedure
// that only reports what reaches it. ----

constexpr std::int16_t kDialogTemplate = 2003;
constexpr std::int16_t kReportedControls[] = {kDemoRefreshEdit, kDemoProtectedBox, kDemoLargeMoon, kDemoLanternBar};

// The controls' rectangles in the dialog's client area, which is what the
// native window shows: they hold wherever the desktop puts the window.
void ReportControls(HWND dialog) {
  for (const std::int16_t id : kReportedControls) {
    RECT rect;
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(dialog, &corners[0]);
    ScreenToClient(dialog, &corners[1]);
    std::printf("control id=%d left=%d top=%d right=%d bottom=%d\n", id, corners[0].x, corners[0].y, corners[1].x,
                corners[1].y);
  }
  std::printf("ready\n");
  std::fflush(stdout);
}

BOOL OnDemoCommand(HWND dialog, WPARAM id) {
  std::printf("command id=%d\n", id);
  if (id == IDOK) {
    // The controls are read before EndDialog, while the dialog is still up.
    char text[32] = "";
    GetDlgItemText(dialog, kDemoRefreshEdit, text, sizeof text);
    std::printf("ok text=%s protected=%d large=%d count=%d\n", text, IsDlgButtonChecked(dialog, kDemoProtectedBox),
                IsDlgButtonChecked(dialog, kDemoLargeMoon), GetScrollPos(GetDlgItem(dialog, kDemoLanternBar), SB_CTL));
    // The value given here comes back from DialogBox and is added to the exit code: 1 for OK, 0
    // for Cancel. Other commands are only reported and leave the dialog open.
    EndDialog(dialog, 1);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, 0);
  }
  std::fflush(stdout);
  return TRUE;
}

// The bar moves only when told to, so the demo moves it a step per arrow.
BOOL OnDemoHScroll(HWND dialog, WPARAM code, LPARAM lParam) {
  // The high word of lParam holds the scroll bar's handle, as in 16-bit Windows messages.
  const HWND bar = HIWORD(lParam);
  std::printf("hscroll id=%d code=%d\n", GetDlgCtrlID(bar), code);
  std::fflush(stdout);
  const std::int16_t position = GetScrollPos(bar, SB_CTL);
  if (code == SB_LINEDOWN) SetScrollPos(bar, SB_CTL, static_cast<std::int16_t>(position + 1), TRUE);
  if (code == SB_LINEUP) SetScrollPos(bar, SB_CTL, static_cast<std::int16_t>(position - 1), TRUE);
  return TRUE;
}

BOOL DemoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // The range is set before the position so that 5 already lies within it. Neither call asks
      // for a redraw.
      SetScrollRange(GetDlgItem(dialog, kDemoLanternBar), SB_CTL, 0, 10, FALSE);
      SetScrollPos(GetDlgItem(dialog, kDemoLanternBar), SB_CTL, 5, FALSE);
      ReportControls(dialog);
      return TRUE;
    case WM_COMMAND:
      return OnDemoCommand(dialog, wParam);
    case WM_HSCROLL:
      return OnDemoHScroll(dialog, wParam, lParam);
    case WM_MOVE:
      // The casts bring back the sign of each 16-bit half: 0xFFF6 prints as -10, not 65526.
      std::printf("moved x=%d y=%d\n", static_cast<std::int16_t>(LOWORD(lParam)),
                  static_cast<std::int16_t>(HIWORD(lParam)));
      std::fflush(stdout);
      return FALSE;
    default:
      return FALSE;
  }
}

int RunDialogDemo() {
  std::string error;
  std::unique_ptr<platform::Backend> backend = platform::CreateSdlBackend({}, &error);
  if (!backend) {
    std::fprintf(stderr, "demo: %s\n", error.c_str());
    return 90;
  }
  // The backend is handed over before DialogBox, which takes no backend argument, and is removed
  // again once the dialog has ended.
  platform::InstallBackend(std::move(backend));
  const std::int16_t result =
      DialogBox(platform::kProgramInstance, MAKEINTRESOURCE(kDialogTemplate), 0, DemoDialogProc);
  std::printf("result=%d\n", result);
  std::fflush(stdout);
  platform::InstallBackend(nullptr);
  return kDemoDialogExitBase + result;
}

}  // namespace

// Each call starts from a fresh checkerboard, so the picture depends only on the arguments and no
// earlier step leaves traces. Where squares overlap, the higher figure number is on top.
std::vector<std::uint32_t> PartialDemoFrame(int width, int height, int step) {
  std::vector<std::uint32_t> frame = Checks(width, height);
  for (int figure = 0; figure < kDemoFigures; ++figure) {
    const platform::ScreenRect box = FigureBox(width, height, figure, step);
    for (int y = box.y; y < box.y + box.height; ++y) {
      std::fill_n(frame.begin() + static_cast<std::ptrdiff_t>(y) * width + box.x, box.width,
                  kDemoBands[figure % 4]);
    }
  }
  return frame;
}

// The mode picks the backend options, the picture and the loop; a name not tested for here gives
// the full-screen bands. Returns the process exit code: 90 when there is no backend, 91 when there
// is no window, otherwise the way the demo ended.
int RunSdlDemo(const std::string& mode) {
  if (mode == "dialog") return RunDialogDemo();
  const bool windowed = mode == "window";
  platform::SdlBackendOptions options;
  options.scale = mode == "scaled" || mode == "partial-scaled" ? 2 : 1;
  if (mode == "partial-root") options.target = platform::SdlTarget::RootWindow;
  if (mode == "partial-window") {
    const char* id = std::getenv("GOURDLIGHT_SDL_DEMO_WINDOW");
    options.target = platform::SdlTarget::ForeignWindow;
    // Base 0 accepts decimal as well as 0x hexadecimal numbers. An unset variable gives window 0.
    options.windowId = id != nullptr ? std::strtoul(id, nullptr, 0) : 0;
  }
  options.showFps = mode == "partial-fps";
  std::string error;
  std::unique_ptr<platform::Backend> backend = platform::CreateSdlBackend(options, &error);
  if (!backend) {
    std::fprintf(stderr, "demo: %s\n", error.c_str());
    return 90;
  }
  platform::NativeWindowDesc desc;
  desc.fullscreenTopmost = !windowed;
  desc.title = kDemoWindowTitle;
  desc.bounds = windowed ? platform::ScreenRect{100, 80, 320, 200}
                         : platform::ScreenRect{0, 0, backend->ScreenWidth(), backend->ScreenHeight()};
  const platform::NativeWindowId window = backend->CreateNativeWindow(desc);
  if (window == 0) return 91;
  const int width = desc.bounds.width;
  const int height = desc.bounds.height;
  // Partial modes have their own loop and never reach the code below. Only "partial" and
  // "partial-scaled" step by key; the others step by SIGUSR1.
  if (mode.starts_with("partial")) {
    backend->ShowCursor(false);
    return RunPartialDemo(*backend, window, width, height, mode != "partial" && mode != "partial-scaled");
  }
  const std::vector<std::uint32_t> frame =
      windowed ? Quarters(width, height) : mode == "scaled" ? Checks(width, height) : Bands(width, height);
  if (!windowed) backend->ShowCursor(false);
  if (mode == "grab") backend->SetInputGrab(window, true);
  backend->Present(window, frame.data(), width, height, width);
  std::printf("ready screen=%dx%d\n", backend->ScreenWidth(), backend->ScreenHeight());
  std::fflush(stdout);
  // Never back in the loop, as if stuck in a library call.
  while (mode == "stuck") SDL_Delay(1000);

  // The deadline is a point in time, not a duration, so events arriving in between do not put off
  // the next tick.
  std::uint64_t nextTick = backend->NowMs() + kTickMs;
  for (;;) {
    InputEvent event;
    if (!backend->WaitEvent(event, nextTick)) {
      if (!windowed) backend->Present(window, frame.data(), width, height, width);
      nextTick = backend->NowMs() + kTickMs;
      continue;
    }
    Log(event);
    switch (event.kind) {
      case InputEvent::Kind::Terminate:
        std::printf("termination=%d\n", backend->TerminationExitCode());
        std::fflush(stdout);
        return event.exitCode;
      case InputEvent::Kind::CloseRequest:
        return kDemoClosedExitCode;
      case InputEvent::Kind::KeyDown:
        // M moves and renames the window, then presents the same frame again. In the windowed mode
        // no key ends the demo, only CloseRequest or Terminate; in full screen any key or button
        // does.
        if (windowed && event.vk == 'M') {
          backend->MoveNativeWindow(window, kDemoMovedBounds);
          backend->SetNativeWindowTitle(window, kDemoMovedTitle);
          backend->Present(window, frame.data(), width, height, width);
        }
        if (!windowed) return 0;
        break;
      case InputEvent::Kind::ButtonDown:
        if (!windowed) return 0;
        break;
      default:
        break;
    }
  }
}

std::vector<std::string> DemoCommand() {
  // On Linux /proc/self/exe is the running binary itself, so no path is needed. The test's
  // DISABLED_ prefix keeps it out of normal runs, hence the flag, and the filter keeps every other
  // test out of this one.
  return {"/proc/self/exe", "--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_SdlDemo.Run"};
}

// Not a test: the entry of the demonstration program, run only when a test
// starts this binary again with GOURDLIGHT_SDL_DEMO set.
TEST(DISABLED_SdlDemo, Run) {
  const char* mode = std::getenv("GOURDLIGHT_SDL_DEMO");
  // The skip also returns from the test, so a null mode never reaches the std::string parameter.
  if (mode == nullptr) GTEST_SKIP() << "started without GOURDLIGHT_SDL_DEMO";
  const int code = RunSdlDemo(mode);
  std::fflush(stdout);
  std::fflush(stderr);
  // Ends the process with the demo's own code, where returning would let the test runner choose
  // the exit status. _Exit runs no destructors of static objects and need not flush the streams,
  // so they are flushed first.
  std::_Exit(code);
}

}  // namespace gourdlight::e2e
