// The saver window's own work on the headless screen: the scene built at
// creation, one frame per timer message of any id, the repaint from the
// surface, the palette messages, the release at destruction, the ticks that
// go on behind the password prompt, and the input grab while protected.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/user_testing.h"
#include "render/offscreen_surface.h"
#include "scene/saver_window_proc.h"
#include "scene/scene_model.h"
#include "settings/settings_store.h"
#include "tests/shell/default_saver_fixture.h"

namespace {

bool IsBlack(const std::vector<std::uint32_t>& pixels) {
  for (std::uint32_t pixel : pixels)
    if (pixel != 0) return false;
  return true;
}

// Counts pixels of the form 0xRRGGBB whose green is at most three quarters of red and whose blue
// is at most half of green. 0xFF8000 counts, as 128 x 4 = 512 is below 255 x 3 = 765; white and
// pure yellow fail that same test, so a white moon adds nothing.
int CountOrange(const std::vector<std::uint32_t>& pixels) {
  int count = 0;
  for (std::uint32_t pixel : pixels) {
    const int r = (pixel >> 16) & 0xFF;
    const int g = (pixel >> 8) & 0xFF;
    const int b = pixel & 0xFF;
    count += r >= 140 && g >= 40 && g * 4 <= r * 3 && b * 2 <= g ? 1 : 0;
  }
  return count;
}

// Returns a copy, so a later tick can't change a snapshot that a test holds for comparison.
std::vector<Hopper> LanternsNow() {
  return std::vector<Hopper>(lanterns, lanterns + saverSettings.lanternCount);
}

// Compares position and vertical speed only; image and dx are left out. Two empty lists are the
// same.
bool SameHoppers(const std::vector<Hopper>& a, const std::vector<Hopper>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].dy != b[i].dy) return false;
  return true;
}

class SaverWindowTest : public SaverTest {};

class TimerIds : public SaverWindowTest, public testing::WithParamInterface<WPARAM> {};

TEST_P(TimerIds, AnyTimerMessageAdvancesTheScene) {
  StartSaver();
  // Without lanterns both snapshots would be empty and equal, and the check after the message
  // would fail for the wrong reason.
  ASSERT_GT(saverSettings.lanternCount, 0);
  const std::vector<Hopper> before = LanternsNow();
  // SendMessage returns after the window procedure has run, and no messages are pumped in between,
  // so a moved lantern is the work of this one message.
  SendMessage(SaverWindow, WM_TIMER, GetParam(), 0);
  EXPECT_FALSE(SameHoppers(before, LanternsNow())) << "timer id " << GetParam();
  EXPECT_TRUE(SaverAlive());
}

INSTANTIATE_TEST_SUITE_P(Ids, TimerIds, testing::Values(kAnimationTimerId, 0, 7, 0xFFFF));

TEST_F(SaverWindowTest, CreationCoversTheScreenAndStartsTheAnimation) {
  // The profile has to be written before StartSaver, since the settings are read while the saver
  // starts.
  Profile().WriteFile("control.ini", "[ScreenSaver.Gourdlight]\nRefresh Speed=100\n");
  StartSaver();
  EXPECT_EQ(frameRect.left, 0);
  EXPECT_EQ(frameRect.top, 0);
  EXPECT_EQ(frameRect.right, 1024);
  EXPECT_EQ(frameRect.bottom, 768);
  EXPECT_EQ(frameWidth, 1024);
  EXPECT_EQ(frameHeight, 768);
  EXPECT_EQ(saverSettings.refreshMs, 100);
  EXPECT_NE(offscreenSurface.dc, 0);
  EXPECT_NE(identityPalette.palette, 0);

  // Count the ticks the window gets in a virtual second.
  static int ticks = 0;
  // The lambda must convert to a plain WNDPROC and so can't capture; what it uses has to be
  // static. Statics outlive the test body, hence the fresh values set below before the procedure
  // is replaced.
  static WNDPROC original = nullptr;
  ticks = 0;
  original = SetWindowProc(SaverWindow, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_TIMER && wp == kAnimationTimerId) ++ticks;
    return CallWindowProc(original, w, m, wp, lp);
  });
  PumpMessagesFor(1000);
  // 1000 ms at 100 ms a tick gives 10 ticks; 9 is accepted because the timer is already running
  // when the count begins.
  EXPECT_GE(ticks, 9);
  EXPECT_LE(ticks, 10);
}

TEST_F(SaverWindowTest, PaintBeforeTheFirstTickShowsBlackThenTheComposedFrame) {
  StartSaver();
  InvalidateRect(SaverWindow, nullptr, TRUE);
  RunUntilIdle();
  EXPECT_TRUE(IsBlack(Screenshot()));

  // Each tick shows the frame the previous tick composed, then composes the
  // next; a repaint shows that next one, a frame ahead of the tick's.
  for (int tick = 0; tick < 60; ++tick) SendMessage(SaverWindow, WM_TIMER, kAnimationTimerId, 0);
  RunUntilIdle();
  const std::vector<std::uint32_t> presentedByTheTick = Screenshot();
  // The repaint copies the surface and composes nothing. After 60 ticks the screen shows frame 59
  // while the surface holds frame 60, so the repaint brings up frame 60, and tick 61 presents that
  // same frame before it composes the next.
  InvalidateRect(SaverWindow, nullptr, TRUE);
  RunUntilIdle();
  const std::vector<std::uint32_t> repainted = Screenshot();
  EXPECT_GT(CountOrange(repainted), 500);
  EXPECT_NE(repainted, presentedByTheTick);
  // The next tick presents what the repaint showed.
  SendMessage(SaverWindow, WM_TIMER, kAnimationTimerId, 0);
  RunUntilIdle();
  EXPECT_EQ(Screenshot(), repainted);
}

TEST_F(SaverWindowTest, AnimationFillsTheScreenWithFigures) {
  StartSaver();
  PumpMessagesFor(3000);
  const std::vector<std::uint32_t> first = Screenshot();
  EXPECT_GT(CountOrange(first), 500);
  SaveScreenshot("saver-window-after-3s.png");
  PumpMessagesFor(500);
  EXPECT_NE(Screenshot(), first);
}

// A saver daemon's window resized under the saver: the screen's new size
// reaches the window as WM_SIZE, and the frame, the surface and the figures
// follow it; the old size's frame shows nowhere.
TEST_F(SaverWindowTest, ANewScreenSizeMeasuresFrameSurfaceAndFiguresAgain) {
  // One size larger than the first screen, one smaller, and one of 75 rows, which is less than the
  // height of a 100-pixel figure.
  const struct {
    int width;
    int height;
  } sizes[] = {{1600, 900}, {320, 200}, {100, 75}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    // Each round begins again at 1024 x 768 with a new saver window, so the sizes don't build on
    // one another; the window is destroyed at the end of the round.
    UseScreenSize(1024, 768);
    StartSaver();
    PumpMessagesFor(500);
    Headless().ResizeScreen(size.width, size.height);
    PumpMessagesFor(3000);
    RECT window{};
    GetWindowRect(SaverWindow, &window);
    EXPECT_EQ(window.right - window.left, size.width);
    EXPECT_EQ(window.bottom - window.top, size.height);
    EXPECT_EQ(frameWidth, size.width);
    EXPECT_EQ(frameHeight, size.height);
    EXPECT_EQ(offscreenSurface.info.header.biWidth, size.width);
    // A bitmap stored top row first has a negative biHeight. The product with orientation gives
    // the plain height for either row order, as in -900 x -1 = 900.
    EXPECT_EQ(offscreenSurface.info.header.biHeight * offscreenSurface.orientation, size.height);
    // Placed again for the new floor: every jack-o-lantern ends above it.
    for (const Hopper& lantern : LanternsNow()) EXPECT_LT(lantern.y, size.height);
    const std::vector<std::uint32_t> shot = Screenshot();
    ASSERT_EQ(shot.size(), static_cast<std::size_t>(size.width) * size.height);
    // The limit grows with the area, one pixel in 200: 7200 for 1600 x 900, 320 for 320 x 200 and
    // 37 for 100 x 75.
    EXPECT_GT(CountOrange(shot), size.width * size.height / 200);
    SaveScreenshot("saver-window-resized-" + std::to_string(size.width) + ".png");
    EXPECT_TRUE(SaverAlive());
    DestroyWindow(SaverWindow);
  }
}

// The size change every window gets right after creation changes nothing.
TEST_F(SaverWindowTest, ASizeMessageOfTheSameSizeKeepsTheScene) {
  StartSaver();
  PumpMessagesFor(500);
  const std::vector<Hopper> before = LanternsNow();
  // The address is only compared, never read through; a different one would mean that the surface
  // was made again.
  const std::uint8_t* bits = offscreenSurface.bits;
  SendMessage(SaverWindow, WM_SIZE, 0, MAKELPARAM(1024, 768));
  EXPECT_TRUE(SameHoppers(before, LanternsNow()));
  EXPECT_EQ(offscreenSurface.bits, bits);
}

struct PaletteCase {
  const char* name;
  UINT message;
  // Has a meaning for WM_PALETTECHANGED only, whose wParam names the window that changed the
  // palette. WM_QUERYNEWPALETTE carries no window and is sent with 0.
  bool fromItself;
  bool systemPaletteDisturbed;
  // Stands for two results at once: a count above 0 returned from the message, and a window left
  // invalid.
  bool expectRealized;
};

class PaletteMessages : public SaverWindowTest, public testing::WithParamInterface<PaletteCase> {};

TEST_P(PaletteMessages, RealizeOnlyForOthersAndInvalidateOnlyOnChange) {
  const PaletteCase c = GetParam();
  StartSaver();
  RunUntilIdle();
  // Another palette takes the free system entries, as a program of the
  // desktop would.
  if (c.systemPaletteDisturbed) FlushSystemPalette();
  // Clears what start-up and the flush may have left to repaint. No messages are pumped before
  // GetUpdateRect, so an invalid area found there comes from the message under test.
  ValidateRect(SaverWindow, nullptr);
  const WPARAM changer = c.fromItself ? SaverWindow : static_cast<WPARAM>(GetDesktopWindow());
  const LRESULT result = SendMessage(SaverWindow, c.message, c.message == WM_PALETTECHANGED ? changer : 0, 0);
  RECT update{};
  const bool invalid = GetUpdateRect(SaverWindow, &update, FALSE) != 0;
  // The case "changed by itself" expects nothing although the system palette was disturbed. A
  // window that answered its own WM_PALETTECHANGED by realizing again could keep sending itself
  // the message.
  if (c.expectRealized) {
    EXPECT_GT(result, 0) << c.name;
    EXPECT_TRUE(invalid) << c.name;
    RunUntilIdle();
    EXPECT_TRUE(IsBlack(Screenshot())) << c.name << ": the repaint is the black surface";
  } else {
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_FALSE(invalid) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteMessages,
    testing::Values(PaletteCase{"changed by itself", WM_PALETTECHANGED, true, true, false},
                    PaletteCase{"changed by another", WM_PALETTECHANGED, false, true, true},
                    PaletteCase{"query after another", WM_QUERYNEWPALETTE, false, true, true},
                    PaletteCase{"query with nothing changed", WM_QUERYNEWPALETTE, false, false, false},
                    PaletteCase{"another, nothing changed", WM_PALETTECHANGED, false, false, false}),
    [](const testing::TestParamInfo<PaletteCase>& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter name. A comma and the
      // space after it each become one, so "another, nothing changed" turns into
      // "another__nothing_changed".
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ' || ch == ',') ch = '_';
      return name;
    });

// Another program's palette disturbs the system palette once: the saver
// realizes its own again and repaints once, and its own realization, which
// tells every window too, starts nothing more.
TEST_F(SaverWindowTest, APaletteChangeByAnotherSettlesAfterOneRepaint) {
  StartSaver();
  // Lets the palette messages and paints of the start go by before the counting procedure is put
  // in.
  PumpMessagesFor(300);
  static int paletteChanges = 0;
  static int fromItself = 0;
  static int paints = 0;
  static WNDPROC original = nullptr;
  paletteChanges = fromItself = paints = 0;
  original = SetWindowProc(SaverWindow, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_PALETTECHANGED) ++paletteChanges;
    if (m == WM_PALETTECHANGED && wp == w) ++fromItself;
    if (m == WM_PAINT) ++paints;
    return CallWindowProc(original, w, m, wp, lp);
  });
  PumpMessagesFor(500);
  EXPECT_EQ(paletteChanges, 0) << "the ticks realize a palette that is already in place";
  // Ticks draw straight to the window without WM_PAINT. This quiet half second shows it, so the
  // one paint counted later belongs to the palette change.
  EXPECT_EQ(paints, 0);

  FlushSystemPalette();
  PumpMessagesFor(1000);
  EXPECT_EQ(paletteChanges, 2) << "the other's change, then its own";
  EXPECT_EQ(fromItself, 1);
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(SaverAlive());
}

class Destruction : public SaverWindowTest, public testing::WithParamInterface<bool> {};

TEST_P(Destruction, ReleasesSurfaceAndPaletteWhetherOrNotTheTimerCame) {
  const bool timerFails = GetParam();
  // Has to come before StartSaver, because the call it makes fail is the one that starts the
  // animation timer during creation.
  if (timerFails) platform::user::FailNextSetTimerForTesting();
  StartSaver();
  const std::vector<Hopper> before = LanternsNow();
  PumpMessagesFor(1000);
  // Without a timer no tick comes: the scene stands and the screen is black.
  EXPECT_EQ(SameHoppers(before, LanternsNow()), timerFails);
  EXPECT_EQ(IsBlack(Screenshot()), timerFails);
  // Destruction sets both globals to 0, so the handles are copied first. DeleteDC and DeleteObject
  // on the copies must then fail, which shows that the objects themselves are gone and not just
  // the globals cleared.
  const HDC dc = offscreenSurface.dc;
  const HPALETTE palette = identityPalette.palette;
  ASSERT_NE(dc, 0);
  ASSERT_NE(palette, 0);

  DestroyWindow(SaverWindow);
  RunUntilIdle();
  EXPECT_TRUE(QuitReceived());
  EXPECT_EQ(QuitCode(), 0);
  EXPECT_EQ(offscreenSurface.dc, 0);
  EXPECT_EQ(identityPalette.palette, 0);
  EXPECT_FALSE(DeleteDC(dc)) << "the surface context is still there";
  EXPECT_FALSE(DeleteObject(palette)) << "the palette is still there";
}

INSTANTIATE_TEST_SUITE_P(Timer, Destruction, testing::Values(false, true));

TEST_F(SaverWindowTest, FailedTimerStillEndsOnInput) {
  platform::user::FailNextSetTimerForTesting();
  StartSaver();
  // With no timer the scene never moves, so the key press is what has to bring the message loop to
  // its end, with exit code 0.
  Headless().PressKey('A', {}, 100);
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_FALSE(Headless().ScriptExhausted());
}

TEST_F(SaverWindowTest, TicksGoOnBehindThePasswordPrompt) {
  Protect("secret");
  StartSaver();
  PumpMessagesFor(3000);
  Headless().PressKey('A', {}, 100);
  std::vector<Hopper> whenPromptOpened;
  std::vector<Hopper> later;
  bool promptShown = false;
  // The inner probe is set from within the outer one, so its 500 ms count from there: the
  // snapshots are taken at about 200 and 700 ms, well inside the 1500 ms pumped below. The lambdas
  // hold the locals by reference, so both must have run before the test returns.
  Probe(200, [&] {
    promptShown = IsPrompt(ActiveLockDialog());
    whenPromptOpened = LanternsNow();
    Probe(500, [&] {
      later = LanternsNow();
      SaveScreenshot("saver-window-prompt.png");
      // Escape closes the prompt without a password, and the saver has to be still alive
      // afterwards.
      Headless().PressKey(VK_ESCAPE);
    });
  });
  PumpMessagesFor(1500);
  // Checked first, because without a prompt the comparison of the two snapshots would say nothing
  // about ticks behind it.
  ASSERT_TRUE(promptShown);
  EXPECT_FALSE(SameHoppers(whenPromptOpened, later)) << "the scene stood still behind the prompt";
  EXPECT_TRUE(SaverAlive());
}

struct GrabCase {
  bool protectedSaver;
  bool expectGrab;
};

class InputGrab : public SaverWindowTest, public testing::WithParamInterface<GrabCase> {};

TEST_P(InputGrab, HeldWhileProtectedAndGivenBackAtDestruction) {
  const GrabCase c = GetParam();
  if (c.protectedSaver) Protect("secret");
  StartSaver();
  const std::vector<platform::NativeWindowId> natives = Headless().NativeWindows();
  ASSERT_EQ(natives.size(), 1u);
  EXPECT_EQ(Headless().GrabbedWindow(), c.expectGrab ? natives[0] : 0);
  // Asked for at creation, so that a real display can grab before it shows.
  EXPECT_EQ(Headless().MadeToHoldInput(natives[0]), c.expectGrab);
  DestroyWindow(SaverWindow);
  RunUntilIdle();
  EXPECT_EQ(Headless().GrabbedWindow(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Protection, InputGrab, testing::Values(GrabCase{true, true}, GrabCase{false, false}));

}  // namespace
