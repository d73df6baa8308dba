// Frames that take longer than the frame period: at a period of 1 ms with
// the largest scene a tick is always due, yet every frame drawn still
// reaches the screen before the next tick, the password prompt is shown,
// and a key still ends the saver at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/shell/default_saver_fixture.h"

namespace {

constexpr std::uint64_t kBusyMsPerLoad = 4;

// A task timer that keeps the program busy: each of its ticks takes four
// periods of the saver's timer, so a tick is due whenever the queue is asked.
platform::HeadlessBackend* busyBackend = nullptr;
void BusyTick(HWND, UINT, UINT, DWORD) { busyBackend->AdvanceClock(kBusyMsPerLoad); }

class SlowFramesTest : public SaverTest {
 protected:
  void SetUp() override {
    SaverTest::SetUp();
    busyBackend = &Headless();
  }
  void TearDown() override {
    busyBackend = nullptr;
    SaverTest::TearDown();
  }

  // The largest scene at a period of 1 ms; with `password`, protected by it.
  void LargestSceneAtTheShortestPeriod(const char* password = nullptr) {
    WriteSaverSettings("Refresh Speed=1\nJack-O-Lanterns=1000\nPumpkins=1000\nWitches=100\nHarvest Moon=3\n",
                       password);
  }

  std::uint32_t SaverNative() {
    const std::vector<platform::NativeWindowId> natives = Headless().NativeWindows();
    return natives.empty() ? 0 : natives.front();
  }

  // The program's loop, counting the saver's ticks, until WM_QUIT.
  int RunCountingTicks(int& ticks) {
    MSG message{};
    while (GetMessage(&message, 0, 0, 0)) {
      if (message.message == WM_TIMER && message.hwnd == SaverWindow) ++ticks;
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
    return static_cast<int>(message.wParam);
  }
};

TEST_F(SlowFramesTest, AKeyStillEndsTheSaverAtOnce) {
  LargestSceneAtTheShortestPeriod();
  StartSaver();
  ASSERT_NE(SetTimer(0, 0, 1, &BusyTick), 0);
  constexpr std::uint64_t kKeyAt = 2000;
  Headless().PressKey('Q', {}, kKeyAt);
  int ticks = 0;
  EXPECT_EQ(RunCountingTicks(ticks), 0);
  EXPECT_FALSE(Headless().ScriptExhausted());
  // The busy timer's ticks take 4 ms each, so there are a few hundred.
  EXPECT_GE(ticks, 200);
  EXPECT_LE(Headless().NowMs(), kKeyAt + 2 * kBusyMsPerLoad) << "the key waited behind the ticks";
}

TEST_F(SlowFramesTest, PresentsKeepUpWithTicks) {
  LargestSceneAtTheShortestPeriod();
  StartSaver();
  ASSERT_NE(SetTimer(0, 0, 1, &BusyTick), 0);
  const platform::NativeWindowId native = SaverNative();
  int ticks = 0;
  int unshownTicks = 0;
  int presentsAtLastTick = 0;
  Probe(1000, [&] { Headless().PressKey('Q'); });
  MSG message{};
  while (GetMessage(&message, 0, 0, 0)) {
    if (message.message == WM_TIMER && message.hwnd == SaverWindow) {
      // Whatever the tick before drew is on the screen by now.
      if (ticks > 0 && Headless().FramesPresented(native) != presentsAtLastTick + 1) ++unshownTicks;
      presentsAtLastTick = Headless().FramesPresented(native);
      ++ticks;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  EXPECT_GE(ticks, 100);
  EXPECT_EQ(unshownTicks, 0) << "of " << ticks << " ticks";
}

TEST_F(SlowFramesTest, ThePasswordPromptIsShownWhileTicksAreAlwaysDue) {
  LargestSceneAtTheShortestPeriod("secret");
  StartSaver();
  ASSERT_NE(SetTimer(0, 0, 1, &BusyTick), 0);
  Headless().PressKey('A', {}, 100);
  bool promptOpen = false;
  std::uint32_t shownAtPrompt = 0;
  std::uint32_t drawnAtPrompt = 0;
  Probe(600, [&] {
    const HWND prompt = ActiveLockDialog();
    promptOpen = IsPrompt(prompt);
    if (!promptOpen) return;
    // The screen as the backend last showed it, without presenting first.
    RECT rect{};
    GetWindowRect(prompt, &rect);
    const int x = (rect.left + rect.right) / 2;
    const int y = rect.bottom - 4;
    shownAtPrompt = Headless().Screenshot()[static_cast<std::size_t>(y) * Headless().ScreenWidth() + x];
    HDC dc = GetWindowDC(prompt);
    drawnAtPrompt = static_cast<std::uint32_t>(GetPixel(dc, x - rect.left, y - rect.top));
    ReleaseDC(prompt, dc);
    Headless().TypeText("secret\r");
  });
  int ticks = 0;
  EXPECT_EQ(RunCountingTicks(ticks), 0);
  ASSERT_TRUE(promptOpen);
  const std::uint32_t drawnRgb = ((drawnAtPrompt & 0xFF) << 16) | (drawnAtPrompt & 0xFF00) | ((drawnAtPrompt >> 16) & 0xFF);
  EXPECT_EQ(shownAtPrompt, drawnRgb) << "the prompt never reached the screen";
}

}  // namespace
