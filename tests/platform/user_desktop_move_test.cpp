// Windows whose native window the desktop places or moves (a window
// manager's placement and frame, a drag): the window, and the popups drawn
// over it, go where the screen shows them, so clicks land on what is under
// the pointer.
#include <gtest/gtest.h>

#include "tests/platform/user_test_support.h"

using namespace user_test;

namespace {

class DesktopMoveTest : public WindowTest {
 protected:
  static constexpr DWORD kDecorated = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

  // The native window of `window`, which must be the only one.
  platform::NativeWindowId OnlyNative() {
    const std::vector<platform::NativeWindowId> natives = Headless().NativeWindows();
    EXPECT_EQ(natives.size(), 1u);
    return natives.empty() ? 0 : natives.front();
  }
  platform::ScreenRect NativeBounds(platform::NativeWindowId native) {
    const platform::NativeWindowDesc* desc = Headless().Describe(native);
    return desc != nullptr ? desc->bounds : platform::ScreenRect{};
  }
};

struct MoveCase {
  int dx;
  int dy;
};

// A frame of a few pixels, a drag to the left and up, one far to the right.
const MoveCase kMoves[] = {{1, 20}, {-40, -30}, {300, 5}};

TEST_F(DesktopMoveTest, TheWindowAndThePopupsOverItFollowTheNativeWindow) {
  for (const MoveCase& move : kMoves) {
    SCOPED_TRACE(testing::Message() << move.dx << "," << move.dy);
    const HWND window = Popup(100, 80, 300, 200, 0, kDecorated);
    const HWND popup = Popup(150, 120, 100, 60, window, kDecorated);
    RunUntilIdle();
    const platform::NativeWindowId native = OnlyNative();
    const platform::ScreenRect asked = NativeBounds(native);
    RECT windowBefore, popupBefore;
    GetWindowRect(window, &windowBefore);
    GetWindowRect(popup, &popupBefore);
    Log().clear();

    Headless().MoveByDesktop(native, asked.x + move.dx, asked.y + move.dy);
    RunUntilIdle();

    RECT windowAfter, popupAfter;
    GetWindowRect(window, &windowAfter);
    GetWindowRect(popup, &popupAfter);
    EXPECT_EQ(windowAfter.left, windowBefore.left + move.dx);
    EXPECT_EQ(windowAfter.top, windowBefore.top + move.dy);
    EXPECT_EQ(windowAfter.right - windowAfter.left, windowBefore.right - windowBefore.left);
    EXPECT_EQ(popupAfter.left, popupBefore.left + move.dx);
    EXPECT_EQ(popupAfter.top, popupBefore.top + move.dy);
    // The client area's corner is where the desktop put the content area,
    // and the native window is left where the desktop put it.
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    EXPECT_EQ(corner.x, asked.x + move.dx);
    EXPECT_EQ(corner.y, asked.y + move.dy);
    EXPECT_EQ(NativeBounds(native).x, asked.x + move.dx);
    EXPECT_EQ(NativeBounds(native).y, asked.y + move.dy);
    ASSERT_EQ(CountOf(window, WM_MOVE), 1);
    for (const Seen& seen : Log()) {
      if (seen.window == window && seen.message == WM_MOVE) {
        EXPECT_EQ(static_cast<std::int16_t>(LOWORD(seen.lParam)), corner.x);
        EXPECT_EQ(static_cast<std::int16_t>(HIWORD(seen.lParam)), corner.y);
      }
    }
    DestroyWindow(window);
    RunUntilIdle();
  }
}

TEST_F(DesktopMoveTest, AClickWhereTheScreenShowsAControlReachesIt) {
  const HWND window = Popup(100, 80, 300, 200, 0, kDecorated);
  const HWND box = CreateWindowEx(0, "BUTTON", "Password Protected", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 20, 40,
                                  140, 16, window, 108, kInstance, nullptr);
  ASSERT_NE(box, 0);
  RunUntilIdle();
  const platform::NativeWindowId native = OnlyNative();
  const platform::ScreenRect asked = NativeBounds(native);
  // A window manager's frame pushes the content area down by its caption.
  Headless().MoveByDesktop(native, asked.x + 1, asked.y + 20);
  RunUntilIdle();
  const platform::ScreenRect shown = NativeBounds(native);
  // The middle of the box as the screen shows it: 20 + 70, 40 + 8 inside
  // the content area.
  Headless().Click(shown.x + 90, shown.y + 48);
  RunUntilIdle();
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
  // Just below it, where the box used to be believed, is nothing.
  Headless().Click(shown.x + 90, shown.y + 48 + 20);
  RunUntilIdle();
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
}

TEST_F(DesktopMoveTest, TheFullScreenWindowStaysWhereItCoversTheScreen) {
  const HWND saver = Popup(0, 0, 1024, 768, 0, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  RunUntilIdle();
  const platform::NativeWindowId native = OnlyNative();
  Log().clear();
  Headless().MoveByDesktop(native, 10, 10);
  RunUntilIdle();
  RECT rect;
  GetWindowRect(saver, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(CountOf(saver, WM_MOVE), 0);
}

}  // namespace
