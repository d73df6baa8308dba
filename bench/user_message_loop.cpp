// What the window manager costs per tick of the saver: a posted message
// through PeekMessage and DispatchMessage, one WM_TIMER made and handed out,
// and composing a full-screen native window with an owned popup over it
// and presenting it to the headless backend, with nothing drawn or with
// figures moving under the popup; and a line of dialog text drawn and
// presented.  The saver has a 50 ms tick.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"

namespace {

constexpr HINSTANCE kInstance = 0x0100;

LRESULT Quiet(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER || message >= WM_USER) return 0;
  return DefWindowProc(window, message, wParam, lParam);
}

platform::HeadlessBackend& FreshPlatform() {
  platform::user::ResetForTesting();
  auto backend = std::make_unique<platform::HeadlessBackend>(1024, 768);
  platform::HeadlessBackend& headless = *backend;
  headless.SetTimeLimit(UINT64_MAX - 1);  // millions of virtual ticks
  platform::InstallBackend(std::move(backend));
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = Quiet;
  windowClass.hInstance = kInstance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "BenchWindow";
  RegisterClass(&windowClass);
  return headless;
}

HWND FullScreen() {
  return CreateWindowEx(WS_EX_TOPMOST, "BenchWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, 0, 0, kInstance,
                        nullptr);
}

void Drain() {
  MSG message{};
  while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) DispatchMessage(&message);
}

void BM_PostPeekDispatch(benchmark::State& state) {
  FreshPlatform();
  const HWND window = FullScreen();
  Drain();
  MSG message{};
  for (auto _ : state) {
    PostMessage(window, WM_USER, 1, 2);
    PeekMessage(&message, 0, 0, 0, PM_REMOVE);
    benchmark::DoNotOptimize(DispatchMessage(&message));
  }
}
BENCHMARK(BM_PostPeekDispatch);

void BM_TimerTick(benchmark::State& state) {
  platform::HeadlessBackend& headless = FreshPlatform();
  const HWND window = FullScreen();
  SetTimer(window, 200, 50, nullptr);
  Drain();
  MSG message{};
  for (auto _ : state) {
    headless.AdvanceClock(50);
    if (!PeekMessage(&message, 0, 0, 0, PM_REMOVE) || message.message != WM_TIMER) {
      state.SkipWithError("no tick came");
      break;
    }
    benchmark::DoNotOptimize(DispatchMessage(&message));
  }
}
BENCHMARK(BM_TimerTick);

// How many frames reached the backend per iteration: 1 when each iteration
// really composed and presented the screen.
void CountPresents(benchmark::State& state, const platform::HeadlessBackend& headless) {
  int frames = 0;
  for (platform::NativeWindowId window : headless.NativeWindows()) frames += headless.FramesPresented(window);
  state.counters["presents"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

// The saver's window with a prompt-sized popup over it.
HWND FullScreenWithPrompt() {
  const HWND saver = FullScreen();
  CreateWindowEx(0, "BenchWindow", "Gourdlight", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 400, 300, 260, 140,
                 saver, 0, kInstance, nullptr);
  Drain();
  return saver;
}

void BM_ComposeAndPresentWithPopup(benchmark::State& state) {
  platform::HeadlessBackend& headless = FreshPlatform();
  const HWND saver = FullScreenWithPrompt();
  for (auto _ : state) {
    const HDC dc = GetDC(saver);
    ReleaseDC(saver, dc);  // marks the frame changed, as the saver's tick does
    platform::user::PresentDirtyWindows();
  }
  CountPresents(state, headless);
}
BENCHMARK(BM_ComposeAndPresentWithPopup)->Unit(benchmark::kMicrosecond);

// Twenty figure-sized boxes move a few pixels each tick under the popup,
// as the animation does behind the password prompt.
void BM_ComposeAndPresentFiguresUnderPopup(benchmark::State& state) {
  platform::HeadlessBackend& headless = FreshPlatform();
  const HWND saver = FullScreenWithPrompt();
  int step = 0;
  for (auto _ : state) {
    const HDC dc = GetDC(saver);
    for (int figure = 0; figure < 20; ++figure) {
      const int x = (figure * 97 + step * 3) % 960;
      const int y = (figure * 53 + step * 2) % 700;
      const DWORD rop = (step & 1) != 0 ? WHITENESS : BLACKNESS;
      PatBlt(dc, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 48, 48, rop);
    }
    ReleaseDC(saver, dc);
    platform::user::PresentDirtyWindows();
    ++step;
  }
  CountPresents(state, headless);
}
BENCHMARK(BM_ComposeAndPresentFiguresUnderPopup)->Unit(benchmark::kMicrosecond);

// A line of a dialog's text drawn into a window and presented.
void BM_DrawTextLine(benchmark::State& state) {
  platform::HeadlessBackend& headless = FreshPlatform();
  const HWND window = CreateWindowEx(0, "BenchWindow", "Bench", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, 0, 0,
                                     kInstance, nullptr);
  Drain();
  RECT line{10, 10, 390, 40};
  for (auto _ : state) {
    const HDC dc = GetDC(window);
    DrawText(dc, "Number of Jack-O-Lanterns and Pumpkins", -1, &line, DT_LEFT | DT_SINGLELINE);
    ReleaseDC(window, dc);
    platform::user::PresentDirtyWindows();
  }
  CountPresents(state, headless);
}
BENCHMARK(BM_DrawTextLine)->Unit(benchmark::kMicrosecond);

void BM_ComposeAndPresentAlone(benchmark::State& state) {
  platform::HeadlessBackend& headless = FreshPlatform();
  const HWND saver = FullScreen();
  Drain();
  for (auto _ : state) {
    const HDC dc = GetDC(saver);
    ReleaseDC(saver, dc);
    platform::user::PresentDirtyWindows();
  }
  CountPresents(state, headless);
}
BENCHMARK(BM_ComposeAndPresentAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
