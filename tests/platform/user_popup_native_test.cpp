// Owned popups that do not fit inside the native window showing their owner
// get a native window of their own, above the owner's, and are seen, clicked
// and closed there; one that fits is laid over its owner's window as
// before, and so are the full-screen saver's popups, unless the backend
// sends them to another monitor.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/platform/user_test_support.h"

namespace {

using user_test::CountOf;
using user_test::Log;

constexpr std::uint32_t kTeal = 0x008080;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

class PopupNativeTest : public user_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    user_test::CurrentOverride() = [this](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
      if (message == WM_CLOSE) return true;  // kept, so that every close request can be counted
      if (message != WM_ERASEBKGND) return false;
      RECT client{};
      GetClientRect(window, &client);
      const HBRUSH brush = CreateSolidBrush(window == owner_ ? RGB(255, 0, 0) : RGB(0, 0, 255));
      FillRect(static_cast<HDC>(wParam), &client, brush);
      DeleteObject(brush);
      result = 1;
      return true;
    };
  }

  // A red desktop window at 200, 150, 300 x 200 (no frame: its client area
  // is its window rectangle, all of which its native window shows).
  HWND MakeOwner(DWORD exStyle = 0, int x = 200, int y = 150, int width = 300, int height = 200) {
    owner_ = Popup(x, y, width, height, 0, WS_POPUP | WS_VISIBLE, exStyle);
    return owner_;
  }

  // The native windows other than the owner's, as the backend describes them.
  std::vector<platform::NativeWindowDesc> PopupNatives() {
    std::vector<platform::NativeWindowDesc> found;
    for (platform::NativeWindowId id : Headless().NativeWindows()) {
      const platform::NativeWindowDesc* desc = Headless().Describe(id);
      if (desc != nullptr && desc->owner != 0) found.push_back(*desc);
    }
    return found;
  }

  platform::NativeWindowId OwnersNative() {
    for (platform::NativeWindowId id : Headless().NativeWindows())
      if (Headless().Describe(id)->owner == 0) return id;
    return 0;
  }

  HWND owner_ = 0;
};

TEST_F(PopupNativeTest, APopupPastItsOwnersWindowIsShownWholeInANativeWindowOfItsOwn) {
  struct Case {
    const char* name;
    int x, y;              // of a 100 x 60 popup
    bool ownNative;
    int outsideX, outsideY;  // a point of the popup beyond the owner's window, if any
  };
  const Case cases[] = {
      {"inside", 250, 200, false, 0, 0},
      {"just inside at the corner", 400, 290, false, 0, 0},
      {"past the left edge", 150, 200, true, 160, 230},
      {"past the top edge", 250, 120, true, 300, 130},
      {"past the right edge", 450, 200, true, 540, 230},
      {"past the bottom edge", 250, 330, true, 300, 380},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeOwner();
    const HWND popup = Popup(c.x, c.y, 100, 60, owner_);
    RunUntilIdle();
    const std::vector<platform::NativeWindowDesc> natives = PopupNatives();
    ASSERT_EQ(natives.size(), c.ownNative ? 1u : 0u);
    EXPECT_EQ(PixelAt(c.x + 50, c.y + 30), kBlue);
    EXPECT_EQ(PixelAt(210, 340), kRed);  // the owner beside it
    if (c.ownNative) {
      EXPECT_EQ(natives[0].owner, OwnersNative());
      EXPECT_EQ(natives[0].bounds.x, c.x);
      EXPECT_EQ(natives[0].bounds.y, c.y);
      EXPECT_EQ(natives[0].bounds.width, 100);
      EXPECT_EQ(natives[0].bounds.height, 60);
      EXPECT_EQ(PixelAt(c.outsideX, c.outsideY), kBlue);
      EXPECT_EQ(PixelAt(c.x, c.y), kBlue);  // every corner
      EXPECT_EQ(PixelAt(c.x + 99, c.y + 59), kBlue);
      const POINT outside{static_cast<std::int16_t>(c.outsideX), static_cast<std::int16_t>(c.outsideY)};
      EXPECT_EQ(WindowFromPoint(outside), popup);
    }
    DestroyWindow(owner_);
    RunUntilIdle();
    EXPECT_TRUE(Headless().NativeWindows().empty());
    EXPECT_FALSE(IsWindow(popup));
  }
}

TEST_F(PopupNativeTest, ThePopupTakesAndGivesUpItsNativeWindowAsItAndItsOwnerMove) {
  MakeOwner();
  const HWND popup = Popup(250, 200, 100, 60, owner_);
  RunUntilIdle();
  struct Step {
    const char* name;
    std::function<void()> act;
    bool ownNative;
    int blueX, blueY, tealX, tealY;  // a point of the popup, and a point of the desktop
  };
  const Step steps[] = {
      {"the popup moved past the right edge", [&] { MoveWindow(popup, 450, 200, 100, 60, TRUE); }, true, 540, 230,
       600, 230},
      {"and back inside", [&] { MoveWindow(popup, 300, 200, 100, 60, TRUE); }, false, 350, 230, 540, 230},
      {"the owner moved away from it", [&] { MoveWindow(owner_, 350, 150, 300, 200, TRUE); }, true, 320, 230, 310,
       160},
      {"the owner grown round it again", [&] { MoveWindow(owner_, 250, 150, 400, 200, TRUE); }, false, 320, 230, 240,
       230},
      {"the popup moved out and hidden", [&] {
         MoveWindow(popup, 600, 200, 100, 60, TRUE);
         ShowWindow(popup, SW_HIDE);
       }, false, 0, 0, 680, 230},
      {"and shown again", [&] { ShowWindow(popup, SW_SHOWNORMAL); }, true, 680, 230, 720, 230},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    RunUntilIdle();
    EXPECT_EQ(PopupNatives().size(), step.ownNative ? 1u : 0u);
    if (step.blueX != 0) {
      EXPECT_EQ(PixelAt(step.blueX, step.blueY), kBlue);
    }
    EXPECT_EQ(PixelAt(step.tealX, step.tealY), kTeal);
  }
  DestroyWindow(popup);
  RunUntilIdle();
  EXPECT_TRUE(PopupNatives().empty());
  EXPECT_EQ(Headless().NativeWindows().size(), 1u);
  EXPECT_EQ(PixelAt(680, 230), kTeal);
}

TEST_F(PopupNativeTest, TheFullScreenSaversPopupsStayInsideItsWindow) {
  MakeOwner(WS_EX_TOPMOST, 0, 0, 1024, 768);
  const HWND popup = Popup(-40, -20, 200, 100, owner_);
  RunUntilIdle();
  EXPECT_EQ(Headless().NativeWindows().size(), 1u);
  EXPECT_TRUE(PopupNatives().empty());
  EXPECT_EQ(PixelAt(100, 50), kBlue);
  EXPECT_EQ(PixelAt(300, 300), kRed);
  DestroyWindow(popup);
}

// With the pointer on another monitor than the screen's, the saver's popup
// comes up in a native window of its own (which the backend shows on that
// monitor), and keeps it while it is up, wherever the pointer goes.
TEST_F(PopupNativeTest, TheFullScreenSaversPopupGoesToAnotherMonitorWhenTheBackendSaysSoAndStays) {
  MakeOwner(WS_EX_TOPMOST, 0, 0, 1024, 768);
  Headless().SendPopupsToAnotherMonitor(true);
  const HWND popup = Popup(412, 334, 200, 100, owner_);
  RunUntilIdle();
  ASSERT_EQ(PopupNatives().size(), 1u);
  EXPECT_EQ(PopupNatives()[0].owner, OwnersNative());
  EXPECT_EQ(PopupNatives()[0].bounds, (platform::ScreenRect{412, 334, 200, 100}));
  Headless().SendPopupsToAnotherMonitor(false);
  MoveWindow(popup, 400, 300, 200, 100, TRUE);
  RunUntilIdle();
  ASSERT_EQ(PopupNatives().size(), 1u);
  EXPECT_EQ(PopupNatives()[0].bounds, (platform::ScreenRect{400, 300, 200, 100}));
  DestroyWindow(popup);
  RunUntilIdle();
  EXPECT_TRUE(PopupNatives().empty());
  EXPECT_EQ(PixelAt(500, 350), kRed);
}

TEST_F(PopupNativeTest, ClicksAndCloseRequestsReachThePopupInItsOwnWindow) {
  MakeOwner();
  const HWND popup = Popup(450, 200, 100, 60, owner_);
  EnableWindow(owner_, FALSE);  // as while a modal popup runs
  RunUntilIdle();
  ASSERT_EQ(PopupNatives().size(), 1u);
  platform::NativeWindowId popupNative = 0;
  for (platform::NativeWindowId id : Headless().NativeWindows())
    if (Headless().Describe(id)->owner != 0) popupNative = id;
  Log().clear();
  Headless().Click(540, 230, 0, 5);                // beyond the owner's window
  Headless().RequestClose(popupNative, 20);        // the desktop's close shortcut on the popup
  Headless().RequestClose(OwnersNative(), 30);     // and on the disabled owner: the active popup closes
  PumpMessagesFor(50);
  EXPECT_EQ(CountOf(popup, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(CountOf(popup, WM_LBUTTONUP), 1);
  EXPECT_EQ(CountOf(owner_, WM_LBUTTONDOWN), 0);
  int closes = 0;
  for (const user_test::Seen& seen : Log())
    closes += seen.window == popup && seen.message == WM_SYSCOMMAND && seen.wParam == SC_CLOSE;
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(CountOf(owner_, WM_SYSCOMMAND), 0);
}

TEST_F(PopupNativeTest, APopupOfAPopupInItsOwnWindowIsLaidOverThatOneOrGetsItsOwn) {
  MakeOwner();
  const HWND first = Popup(450, 200, 200, 150, owner_);
  const HWND inside = Popup(470, 220, 50, 40, first);
  RunUntilIdle();
  EXPECT_EQ(PopupNatives().size(), 1u);  // `inside` is laid over `first`'s own window
  EXPECT_EQ(PixelAt(495, 240), kBlue);
  const HWND past = Popup(620, 220, 80, 40, first);
  RunUntilIdle();
  const std::vector<platform::NativeWindowDesc> natives = PopupNatives();
  ASSERT_EQ(natives.size(), 2u);
  EXPECT_NE(natives[1].owner, OwnersNative());  // above `first`'s window
  EXPECT_EQ(natives[1].bounds.x, 620);
  EXPECT_EQ(PixelAt(690, 240), kBlue);
  DestroyWindow(first);  // and everything it owns
  RunUntilIdle();
  EXPECT_FALSE(IsWindow(inside));
  EXPECT_FALSE(IsWindow(past));
  EXPECT_TRUE(PopupNatives().empty());
}

TEST_F(PopupNativeTest, WhatTheDesktopMovesThePopupsFollowWithoutNativeWindowsOnTheWay) {
  MakeOwner();
  const HWND inside = Popup(250, 200, 100, 60, owner_);
  const HWND outside = Popup(450, 200, 100, 60, owner_);
  RunUntilIdle();
  ASSERT_EQ(PopupNatives().size(), 1u);
  const platform::NativeWindowId ownerNative = OwnersNative();
  platform::NativeWindowId outsideNative = 0;
  for (platform::NativeWindowId id : Headless().NativeWindows())
    if (id != ownerNative) outsideNative = id;
  // The owner's window moved by 300, 200: the popup laid over it goes with
  // it, and the one in its own window stays where the screen shows it.
  Headless().MoveByDesktop(ownerNative, 500, 350, 5);
  PumpMessagesFor(10);
  RECT rect{};
  GetWindowRect(inside, &rect);
  EXPECT_EQ(rect.left, 550);
  EXPECT_EQ(rect.top, 400);
  GetWindowRect(outside, &rect);
  EXPECT_EQ(rect.left, 450);
  EXPECT_EQ(PixelAt(600, 430), kBlue);
  EXPECT_EQ(PixelAt(500, 230), kBlue);
  // The laid-over popup never had a native window of its own on the way:
  // the next one made is the next after `outside`'s.
  const HWND later = Popup(10, 10, 20, 20);
  RunUntilIdle();
  std::vector<platform::NativeWindowId> ids = Headless().NativeWindows();
  EXPECT_EQ(ids.back(), outsideNative + 1);
  DestroyWindow(later);
  // The desktop moves the popup's own window into the owner's: the popup
  // follows, fits and is laid over the owner's window again.
  Headless().MoveByDesktop(outsideNative, 600, 450, 5);
  PumpMessagesFor(10);
  GetWindowRect(outside, &rect);
  EXPECT_EQ(rect.left, 600);
  EXPECT_EQ(rect.top, 450);
  EXPECT_TRUE(PopupNatives().empty());
  EXPECT_EQ(PixelAt(650, 480), kBlue);
  EXPECT_EQ(PixelAt(500, 230), kTeal);
}

}  // namespace
