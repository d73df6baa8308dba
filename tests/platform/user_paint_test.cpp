// Painting and the composed screen: WM_PAINT from an invalid area, erasing
// with the class brush, children painted after their parent and clipped to
// it, owned popups laid over their owner's native window with the frame and
// caption the platform draws, and hidden windows left out.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/user/user_testing.h"
#include "tests/platform/user_test_support.h"

using user_test::CountOf;
using user_test::CurrentOverride;
using user_test::Log;
using user_test::Seen;

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kTeal = 0x008080;
constexpr std::uint32_t kNavy = 0x000080;

// Windows whose WM_PAINT fills the client area with the colour kept in
// their first extra long (as COLORREF).
class PaintTest : public user_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    CurrentOverride() = [](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
      if (message != WM_PAINT) return false;
      PAINTSTRUCT paint{};
      const HDC dc = BeginPaint(window, &paint);
      const HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLong(window, 0)));
      RECT client{};
      GetClientRect(window, &client);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      result = 0;
      return true;
    };
  }

  HWND Filled(HWND window, COLORREF colour) {
    SetWindowLong(window, 0, static_cast<LONG>(colour));
    return window;
  }
};

TEST_F(PaintTest, AnInvalidAreaGivesOneWmPaintAndBeginPaintValidatesIt) {
  const HWND window = Filled(Popup(0, 0, 100, 100), RGB(255, 0, 0));
  RunUntilIdle();
  EXPECT_EQ(CountOf(window, WM_PAINT), 1);
  RECT update{};
  EXPECT_EQ(GetUpdateRect(window, &update, FALSE), FALSE);

  const RECT part{10, 10, 20, 30};
  InvalidateRect(window, &part, FALSE);
  EXPECT_EQ(GetUpdateRect(window, &update, FALSE), TRUE);
  EXPECT_EQ(EqualRect(&update, &part), TRUE);
  RunUntilIdle();
  EXPECT_EQ(CountOf(window, WM_PAINT), 2);

  InvalidateRect(window, nullptr, FALSE);
  ValidateRect(window, nullptr);
  RunUntilIdle();
  EXPECT_EQ(CountOf(window, WM_PAINT), 2);
}

TEST_F(PaintTest, DefaultPaintingErasesWithTheClassBrush) {
  CurrentOverride() = nullptr;  // DefWindowProc paints: it only erases
  const HWND window = Popup(10, 10, 50, 40);
  RunUntilIdle();
  EXPECT_EQ(CountOf(window, WM_ERASEBKGND), 1);
  EXPECT_EQ(PixelAt(30, 30), kWhite);
  EXPECT_EQ(PixelAt(5, 5), kTeal);
}

TEST_F(PaintTest, AnOwnedPopupIsComposedOverItsOwner) {
  const HWND owner = Filled(Popup(0, 0, 1024, 768, 0, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST), RGB(255, 0, 0));
  const HWND popup = Filled(Popup(300, 200, 200, 100, owner), RGB(0, 0, 255));
  RunUntilIdle();
  EXPECT_EQ(Headless().NativeWindows().size(), 1u);  // the popup lives in the owner's native window
  EXPECT_EQ(PixelAt(100, 100), kRed);
  EXPECT_EQ(PixelAt(400, 250), kBlue);
  EXPECT_EQ(PixelAt(299, 250), kRed);
  EXPECT_EQ(PixelAt(500, 250), kRed);

  // Drawing on the owner behind the popup leaves the popup on top.
  InvalidateRect(owner, nullptr, TRUE);
  RunUntilIdle();
  EXPECT_EQ(PixelAt(400, 250), kBlue);

  ShowWindow(popup, SW_HIDE);
  EXPECT_EQ(PixelAt(400, 250), kRed);
  const std::string path = SaveScreenshot("user-owned-popup-hidden.png");
  EXPECT_FALSE(path.empty());
}

TEST_F(PaintTest, ChildrenPaintAfterTheirParentClippedToIt) {
  const HWND parent = Filled(Popup(100, 100, 200, 150), RGB(255, 0, 0));
  const HWND child = Filled(Child(parent, 1, 150, 100, 100, 100), RGB(0, 0, 255));
  RunUntilIdle();
  std::vector<HWND> painted;
  for (const Seen& seen : Log()) {
    if (seen.message == WM_PAINT) painted.push_back(seen.window);
  }
  EXPECT_EQ(painted, (std::vector<HWND>{parent, child}));
  EXPECT_EQ(PixelAt(120, 120), kRed);
  EXPECT_EQ(PixelAt(260, 210), kBlue);
  EXPECT_EQ(PixelAt(320, 240), kTeal);  // beyond the parent: the child is clipped
  Log().clear();
  InvalidateRect(parent, nullptr, TRUE);
  RunUntilIdle();
  EXPECT_EQ(CountOf(child, WM_PAINT), 1);
}

TEST_F(PaintTest, APopupWithACaptionGetsTheClassicFrame) {
  UseScreenSize(640, 480);
  RegisterRecorder();
  const HWND saver = Filled(Popup(0, 0, 640, 480, 0, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST), RGB(0, 0, 0));
  const HWND prompt = Filled(Popup(200, 150, 240, 120, saver,
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, WS_EX_DLGMODALFRAME),
                             RGB(192, 192, 192));
  SetWindowText(prompt, "Gourdlight");
  RunUntilIdle();
  EXPECT_EQ(PixelAt(200, 150), 0x000000u);          // the black outer border
  EXPECT_EQ(PixelAt(201, 151), kWhite);             // the frame's light edge
  EXPECT_EQ(PixelAt(438, 268), 0x808080u);          // and its dark one
  EXPECT_EQ(PixelAt(204 + 1, 154 + 2), 0xC0C0C0u);  // the system-menu box
  EXPECT_EQ(PixelAt(300, 154 + 2), kNavy);          // an active caption
  EXPECT_EQ(PixelAt(300, 154 + 19), 0xC0C0C0u);     // the client area
  SaveScreenshot("user-prompt-frame.png");
  platform::user::DeactivateAppForTesting();
  RunUntilIdle();
  EXPECT_EQ(PixelAt(300, 154 + 2), kWhite);  // an inactive caption
}

TEST_F(PaintTest, DraggingAPopupsCaptionMovesItOverItsOwner) {
  const HWND owner = Filled(Popup(0, 0, 1024, 768, 0, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST), RGB(255, 0, 0));
  const HWND popup = Filled(Popup(100, 100, 200, 100, owner, WS_POPUP | WS_CAPTION | WS_VISIBLE), RGB(0, 0, 255));
  RunUntilIdle();
  // Press on the caption, move by (+50, +30), release.
  Headless().ButtonDown(150, 105, 0, 10);
  Headless().MoveMouse(175, 120, 20);
  Headless().MoveMouse(200, 135, 30);
  Headless().ButtonUp(200, 135, 0, 40);
  PumpMessagesFor(50);
  RECT moved{};
  GetWindowRect(popup, &moved);
  EXPECT_EQ(moved.left, 150);
  EXPECT_EQ(moved.top, 130);
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(PixelAt(200, 200), kBlue);
  EXPECT_EQ(PixelAt(120, 150), kRed);  // the owner shows where the popup was
}

TEST_F(PaintTest, BorderedChildrenGetTheirBorderAndDecoratedWindowsTheirTitle) {
  const HWND top = Filled(Popup(100, 100, 300, 200, 0, WS_POPUP | WS_CAPTION | WS_VISIBLE), RGB(255, 255, 255));
  const HWND field = Filled(Child(top, 107, 20, 20, 100, 20, WS_CHILD | WS_BORDER | WS_VISIBLE), RGB(0, 0, 255));
  RunUntilIdle();
  RECT client{};
  GetClientRect(field, &client);
  EXPECT_EQ(client.right, 98);  // one pixel of border on each side
  POINT corner{0, 0};
  ClientToScreen(top, &corner);
  EXPECT_EQ(PixelAt(corner.x + 20, corner.y + 20), 0x000000u);
  EXPECT_EQ(PixelAt(corner.x + 21, corner.y + 21), kBlue);
  // The desktop frames an unowned window and shows its text as the title.
  ASSERT_EQ(Headless().NativeWindows().size(), 1u);
  const platform::NativeWindowDesc* desc = Headless().Describe(Headless().NativeWindows().front());
  ASSERT_NE(desc, nullptr);
  EXPECT_FALSE(desc->fullscreenTopmost);
  EXPECT_EQ(desc->bounds.x, corner.x);
  EXPECT_EQ(desc->title, "popup");
  SetWindowText(top, "Gourdlight Setup");
  EXPECT_EQ(desc->title, "Gourdlight Setup");
  EXPECT_EQ(PixelAt(corner.x + 150, corner.y - 5), kNavy);  // the backend's title strip
  SaveScreenshot("user-decorated-window.png");
}

TEST_F(PaintTest, OnlyChangedFramesArePresented) {
  const HWND window = Filled(Popup(0, 0, 100, 100), RGB(0, 255, 0));
  RunUntilIdle();
  const platform::NativeWindowId native = Headless().NativeWindows().front();
  const int afterFirstPaint = Headless().FramesPresented(native);
  EXPECT_EQ(afterFirstPaint, 1);
  RunUntilIdle();
  EXPECT_EQ(Headless().FramesPresented(native), afterFirstPaint);
  const HDC dc = GetDC(window);
  SetPixel(dc, 1, 1, RGB(1, 2, 3));
  ReleaseDC(window, dc);
  RunUntilIdle();
  EXPECT_EQ(Headless().FramesPresented(native), afterFirstPaint + 1);
  EXPECT_EQ(PixelAt(1, 1), 0x010203u);
}

// A backend that does not keep what a window showed asks for it again: the
// window is presented once more, though nothing was drawn, and an expose of
// a native window that shows nothing of ours changes nothing.
TEST_F(PaintTest, AnExposedWindowIsPresentedAgain) {
  Filled(Popup(0, 0, 100, 100), RGB(0, 255, 0));
  RunUntilIdle();
  const platform::NativeWindowId native = Headless().NativeWindows().front();
  const int afterFirstPaint = Headless().FramesPresented(native);
  platform::InputEvent exposed;
  exposed.kind = platform::InputEvent::Kind::Exposed;
  exposed.window = native + 1000;
  Headless().Schedule(Headless().NowMs(), exposed);
  RunUntilIdle();
  EXPECT_EQ(Headless().FramesPresented(native), afterFirstPaint);
  exposed.window = native;
  Headless().Schedule(Headless().NowMs(), exposed);
  RunUntilIdle();
  EXPECT_EQ(Headless().FramesPresented(native), afterFirstPaint + 1);
  EXPECT_EQ(PixelAt(50, 50), 0x00FF00u);
}

}  // namespace
