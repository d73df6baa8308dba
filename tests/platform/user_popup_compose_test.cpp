// The frame a native window shows with owned popups laid over it, step
// after step while the window under them animates and the popups are drawn
// into, moved, stacked, raised, hidden and closed: after every present the
// screen holds what laying the buffers over one another afresh gives, and
// most presents send only what changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/user/windows/window_manager.h"
#include "tests/platform/user_test_support.h"

namespace {

using platform::user::LookupWindow;
using platform::user::NativeRootOf;
using platform::user::Window;

class PopupComposeTest : public user_test::WindowTest {
 protected:
  // `root`'s native window content built from scratch: its buffer, then
  // every visible popup it shows, bottom of the z-order first.
  std::vector<std::uint32_t> FreshComposition(HWND root, const platform::ScreenRect& bounds) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(bounds.width) * bounds.height, 0);
    auto lay = [&](const Window& window) {
      for (int y = 0; y < window.pixelHeight; ++y) {
        for (int x = 0; x < window.pixelWidth; ++x) {
          const int frameX = window.rect.left + x - bounds.x;
          const int frameY = window.rect.top + y - bounds.y;
          if (frameX < 0 || frameY < 0 || frameX >= bounds.width || frameY >= bounds.height) continue;
          frame[static_cast<std::size_t>(frameY) * bounds.width + frameX] =
              window.pixels[static_cast<std::size_t>(y) * window.pixelWidth + x];
        }
      }
    };
    Window* rootRecord = LookupWindow(root);
    lay(*rootRecord);
    const std::vector<HWND>& order = platform::user::TopLevelWindows();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      Window* popup = LookupWindow(*it);
      if (popup == nullptr || popup == rootRecord || (popup->style & WS_VISIBLE) == 0) continue;
      if (NativeRootOf(popup) == rootRecord) lay(*popup);
    }
    return frame;
  }

  // The part of the screen that `bounds` covers.
  std::vector<std::uint32_t> OnScreen(const platform::ScreenRect& bounds) {
    const std::vector<std::uint32_t> screen = Screenshot();
    const int width = Headless().ScreenWidth();
    std::vector<std::uint32_t> part;
    for (int y = bounds.y; y < bounds.y + bounds.height; ++y) {
      const std::uint32_t* row = screen.data() + static_cast<std::size_t>(y) * width;
      part.insert(part.end(), row + bounds.x, row + bounds.x + bounds.width);
    }
    return part;
  }
};

// Three boxes cross the window each step, some of them under the popups,
// and flip the pixels they cover, as moving figures change the frame.
void Animate(HWND window, int step) {
  const HDC dc = GetDC(window);
  for (int figure = 0; figure < 3; ++figure) {
    const int x = (figure * 110 + step * 9) % 360;
    const int y = (figure * 70 + step * 5) % 260;
    PatBlt(dc, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 30, 24, DSTINVERT);
  }
  ReleaseDC(window, dc);
}

void FlipInside(HWND window, int x, int y) {
  const HDC dc = GetDC(window);
  PatBlt(dc, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 20, 10, DSTINVERT);
  ReleaseDC(window, dc);
}

TEST_F(PopupComposeTest, EveryPresentShowsTheBuffersLaidAfresh) {
  struct Case {
    const char* name;
    int x, y, width, height;
    DWORD exStyle;
    const char* picture;
  };
  const Case cases[] = {
      {"full-screen saver", 0, 0, 1024, 768, WS_EX_TOPMOST, "popup-compose-saver.png"},
      {"desktop window", 200, 150, 400, 300, 0, "popup-compose-desktop.png"},
  };
  const DWORD popupStyle = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  auto moveTo = [](HWND window, int x, int y) {
    MoveWindow(window, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 200, 120, TRUE);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless().CheckPartialPresents(true);
    const int partialBefore = Headless().PartialPresents();
    const HWND root = Popup(c.x, c.y, c.width, c.height, 0, WS_POPUP | WS_VISIBLE, c.exStyle);
    const HWND dialog = Popup(c.x + 60, c.y + 50, 200, 120, root, popupStyle);
    HWND box = 0;
    RunUntilIdle();
    const std::vector<std::function<void()>> acts = {
        [&] { FlipInside(dialog, 10, 10); },
        [&] { moveTo(dialog, c.x + 75, c.y + 58); },
        [&] { box = Popup(c.x + 150, c.y + 100, 150, 80, dialog, popupStyle); },
        [&] { FlipInside(box, 5, 5); },
        [&] { SetWindowText(dialog, "Another caption"); },
        [&] { BringWindowToTop(dialog); },
        [&] { ShowWindow(box, SW_HIDE); },
        [&] { ShowWindow(box, SW_SHOWNORMAL); },
        [&] { DestroyWindow(box); },
        [&] { ShowWindow(dialog, SW_HIDE); },
        [&] { ShowWindow(dialog, SW_SHOWNORMAL); },
        [&] { moveTo(dialog, c.x + 20, c.y + 30); },
    };
    for (int step = 0; step < 4 * static_cast<int>(acts.size()); ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      Animate(root, step);
      if (step % 4 == 3) acts[static_cast<std::size_t>(step / 4)]();
      RunUntilIdle();
      const platform::ScreenRect bounds = platform::user::NativeContentBounds(*LookupWindow(root));
      ASSERT_EQ(OnScreen(bounds), FreshComposition(root, bounds));
      if (step == 13) SaveScreenshot(c.picture);  // the box over the dialog, both drawn into
    }
    EXPECT_EQ(Headless().PresentMismatches(), 0);
    EXPECT_GT(Headless().PartialPresents() - partialBefore, 20);
    DestroyWindow(root);
    RunUntilIdle();
  }
}

// A popup's style or owner changed straight through SetWindowLong or
// SetWindowWord shows at the next present, as any other change does.  Two
// desktop windows overlap, the second on top; the popup lies inside both.
TEST_F(PopupComposeTest, StyleAndOwnerSetDirectlyShowAtTheNextPresent) {
  struct Case {
    const char* name;
    bool ownedBySecond;
    std::function<void(HWND popup, HWND second)> change;
  };
  const Case cases[] = {
      {"the style loses WS_VISIBLE", true,
       [](HWND popup, HWND) {
         SetWindowLong(popup, GWL_STYLE, GetWindowLong(popup, GWL_STYLE) & ~static_cast<LONG>(WS_VISIBLE));
       }},
      {"the owner becomes the window on top", false,
       [](HWND popup, HWND second) { SetWindowWord(popup, GWW_HWNDPARENT, second); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND first = Popup(100, 100, 500, 400);
    const HWND second = Popup(300, 150, 500, 400);
    const HWND popup = Popup(350, 200, 200, 120, c.ownedBySecond ? second : first, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    FlipInside(popup, 10, 10);
    RunUntilIdle();
    const platform::ScreenRect bounds = platform::user::NativeContentBounds(*LookupWindow(second));
    const std::vector<std::uint32_t> before = FreshComposition(second, bounds);
    ASSERT_EQ(OnScreen(bounds), before);
    c.change(popup, second);
    RunUntilIdle();
    const std::vector<std::uint32_t> after = FreshComposition(second, bounds);
    ASSERT_NE(after, before);  // the change is one the screen must show
    EXPECT_EQ(OnScreen(bounds), after);
    DestroyWindow(popup);
    DestroyWindow(second);
    DestroyWindow(first);
    RunUntilIdle();
  }
}

}  // namespace
