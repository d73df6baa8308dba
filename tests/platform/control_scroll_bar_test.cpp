// SCROLLBAR: what clicks on the arrows and the track, a thumb drag and the
// keyboard send, that the bar never moves by itself, the message-filter
// code of the drag loop, and the range and position calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/user/user.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"

namespace {

using dialog_test::Rec;
using dialog_test::RunDialog;
using gourdlight::testing::Probe;

constexpr std::int16_t kBar = 1008;  // 122 x 8 dialog units: 183 x 13 pixels

class ScrollBarControl : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    StartAtTheMiddle();
  }

  // A fresh recorder, and the bar starts at 500 of 0..1000.
  static void StartAtTheMiddle() {
    dialog_test::ResetRecorder();
    Rec().onInit = [](HWND dialog, HWND) {
      SetScrollRange(GetDlgItem(dialog, kBar), SB_CTL, 0, 1000, FALSE);
      SetScrollPos(GetDlgItem(dialog, kBar), SB_CTL, 500, TRUE);
      return TRUE;
    };
  }

  // Screen point `x` pixels from the bar's left edge, on its middle row.
  static POINT OnBar(HWND dialog, int x) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, kBar), &rect);
    return POINT{static_cast<std::int16_t>(rect.left + (x >= 0 ? x : rect.right - rect.left + x)),
                 static_cast<std::int16_t>((rect.top + rect.bottom) / 2)};
  }

  // Runs dialog 2003, does `act` 20 ms in, and ends it 1 s later.
  void Run(const std::function<void(HWND dialog)>& act) {
    Probe(20, [act] { act(GetActiveWindow()); });
    Probe(1020, [] { EndDialog(GetActiveWindow(), 1); });
    EXPECT_EQ(RunDialog(2003, 0), 1);
  }

  std::vector<WPARAM> Codes() const {
    std::vector<WPARAM> codes;
    for (const auto& scroll : Rec().scrolls) codes.push_back(scroll.code);
    return codes;
  }
};

TEST_F(ScrollBarControl, ClicksOnArrowsAndTrackSendCodesAndNeverMoveTheBar) {
  struct Case {
    int x;  // from the left edge; negative from the right
    WPARAM code;
  };
  const Case cases[] = {{3, SB_LINEUP}, {-3, SB_LINEDOWN}, {30, SB_PAGEUP}, {-30, SB_PAGEDOWN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    StartAtTheMiddle();
    Run([this, c](HWND dialog) {
      const POINT at = OnBar(dialog, c.x);
      Headless().Click(at.x, at.y, 0, 5);
    });
    ASSERT_EQ(Codes(), (std::vector<WPARAM>{c.code, SB_ENDSCROLL}));
    for (const auto& scroll : Rec().scrolls) {
      EXPECT_EQ(scroll.position, 0);      // no position word with these codes
      EXPECT_EQ(scroll.barAtTime, 500);   // the bar did not move
      EXPECT_NE(scroll.bar, 0);
    }
  }
}

TEST_F(ScrollBarControl, HoldingAnArrowRepeatsUntilRelease) {
  Run([this](HWND dialog) {
    const POINT at = OnBar(dialog, 3);
    Headless().ButtonDown(at.x, at.y, 0, 5);
    Headless().ButtonUp(at.x, at.y, 0, 5 + 400 + 3 * 100 + 50);  // the first repeat after 400 ms, then every 100
  });
  const std::vector<WPARAM> expected{SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL};
  EXPECT_EQ(Codes(), expected);
}

TEST_F(ScrollBarControl, HoldingTheTrackRepeatsUntilTheThumbReachesThePointer) {
  struct Case {
    std::int16_t start;
    int numerator, denominator;  // where in the bar the pointer is held
    std::int16_t step;           // what the parent does with each page code
  };
  const Case cases[] = {{0, 1, 2, 100}, {1000, 1, 2, -100}, {0, 3, 4, 100}, {1000, 1, 4, -100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " held at " << c.numerator << "/" << c.denominator);
    dialog_test::ResetRecorder();
    Rec().onInit = [c](HWND dialog, HWND) {
      SetScrollRange(GetDlgItem(dialog, kBar), SB_CTL, 0, 1000, FALSE);
      SetScrollPos(GetDlgItem(dialog, kBar), SB_CTL, c.start, TRUE);
      return TRUE;
    };
    // The parent moves the bar by a page for each page code, as a program does.
    Rec().onScroll = [c](HWND, const dialog_test::Scroll& scroll) {
      if (scroll.code == SB_PAGEUP || scroll.code == SB_PAGEDOWN)
        SetScrollPos(scroll.bar, SB_CTL, static_cast<std::int16_t>(scroll.barAtTime + c.step), TRUE);
    };
    int pointer = 0, width = 0, arrow = 0;
    Probe(20, [&] {
      const HWND dialog = GetActiveWindow();
      RECT rect{};
      GetWindowRect(GetDlgItem(dialog, kBar), &rect);
      width = rect.right - rect.left;
      arrow = rect.bottom - rect.top;
      pointer = width * c.numerator / c.denominator;
      const POINT at = OnBar(dialog, pointer);
      Headless().ButtonDown(at.x, at.y, 0, 5);
      Headless().ButtonUp(at.x, at.y, 0, 5 + 3000);  // time for thirty repeats
    });
    Probe(3100, [] { EndDialog(GetActiveWindow(), 1); });
    EXPECT_EQ(RunDialog(2003, 0), 1);
    // Where the thumb of a position lies, and the first position on the way
    // whose thumb covers the pointer: there the repeat must stop.
    auto thumbLeft = [&](int position) { return arrow + position * (width - 3 * arrow) / 1000; };
    int expected = c.start, pages = 0;
    while (pages < 10 && !(thumbLeft(expected) <= pointer && pointer < thumbLeft(expected) + arrow))
      expected += c.step, ++pages;
    ASSERT_GT(pages, 1);
    ASSERT_LT(pages, 10);
    const WPARAM page = c.step > 0 ? SB_PAGEDOWN : SB_PAGEUP;
    std::vector<WPARAM> codes(static_cast<std::size_t>(pages), page);
    codes.push_back(SB_ENDSCROLL);
    EXPECT_EQ(Codes(), codes);
    EXPECT_EQ(Rec().scrolls.back().barAtTime, expected);
  }
}

TEST_F(ScrollBarControl, HoldingTheTrackOfABarNobodyMovesRepeatsUntilRelease) {
  Run([this](HWND dialog) {
    const POINT at = OnBar(dialog, 30);
    Headless().ButtonDown(at.x, at.y, 0, 5);
    Headless().ButtonUp(at.x, at.y, 0, 5 + 400 + 3 * 100 + 50);
  });
  const std::vector<WPARAM> expected{SB_PAGEUP, SB_PAGEUP, SB_PAGEUP, SB_PAGEUP, SB_PAGEUP, SB_ENDSCROLL};
  EXPECT_EQ(Codes(), expected);
}

TEST_F(ScrollBarControl, ThumbDragTracksThenReportsTheFinalPosition) {
  Run([this](HWND dialog) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, kBar), &rect);
    const int width = rect.right - rect.left, arrow = rect.bottom - rect.top;
    const int thumbCentre = arrow + (width - 3 * arrow) / 2 + arrow / 2;  // at 500 of 0..1000
    const POINT grab = OnBar(dialog, thumbCentre);
    Headless().ButtonDown(grab.x, grab.y, 0, 5);
    Headless().MoveMouse(grab.x + 20, grab.y, 10);
    Headless().MoveMouse(grab.x + 400, grab.y, 15);  // far past the right end
    Headless().ButtonUp(grab.x + 400, grab.y, 0, 20);
  });
  const auto& scrolls = Rec().scrolls;
  ASSERT_EQ(Codes(), (std::vector<WPARAM>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_GT(scrolls[0].position, 500);
  EXPECT_LT(scrolls[0].position, 1000);
  EXPECT_EQ(scrolls[1].position, 1000);
  EXPECT_EQ(scrolls[2].position, 1000);
  EXPECT_EQ(scrolls[3].position, 0);
  for (const auto& scroll : scrolls) EXPECT_EQ(scroll.barAtTime, 500);  // only SetScrollPos moves it
}

TEST_F(ScrollBarControl, KeysSendCodesWhileTheBarHasTheFocus) {
  const WPARAM keys[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
  Run([this, &keys](HWND dialog) {
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, kBar), 1);
    int at = 5;
    for (WPARAM key : keys) Headless().PressKey(static_cast<std::uint16_t>(key), {}, at += 5);
  });
  const std::vector<WPARAM> expected{SB_LINEUP,   SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL,
                                     SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL,
                                     SB_TOP,      SB_ENDSCROLL, SB_BOTTOM, SB_ENDSCROLL};
  EXPECT_EQ(Codes(), expected);
}

TEST_F(ScrollBarControl, DisabledBarTakesNoInput) {
  Run([this](HWND dialog) {
    EnableWindow(GetDlgItem(dialog, kBar), FALSE);
    const POINT at = OnBar(dialog, 3);
    Headless().Click(at.x, at.y, 0, 5);
  });
  EXPECT_TRUE(Rec().scrolls.empty());
}

// The drag loop's messages reach the filter hook with MSGF_SCROLLBAR.
std::vector<std::int16_t> codesSeen;
LRESULT RecordingFilter(std::int16_t code, WPARAM, LPARAM) {
  codesSeen.push_back(code);
  return 0;
}

TEST_F(ScrollBarControl, ThumbDragLoopCallsTheFilterWithScrollBarCode) {
  codesSeen.clear();
  SetWindowsHook(WH_MSGFILTER, RecordingFilter);
  Run([this](HWND dialog) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, kBar), &rect);
    const int width = rect.right - rect.left, arrow = rect.bottom - rect.top;
    const POINT grab = OnBar(dialog, arrow + (width - 3 * arrow) / 2 + arrow / 2);
    Headless().ButtonDown(grab.x, grab.y, 0, 5);
    Headless().MoveMouse(grab.x - 10, grab.y, 10);
    Headless().ButtonUp(grab.x - 10, grab.y, 0, 15);
  });
  UnhookWindowsHook(WH_MSGFILTER, RecordingFilter);
  int scrollBarCodes = 0;
  for (std::int16_t code : codesSeen) scrollBarCodes += code == MSGF_SCROLLBAR;
  EXPECT_GE(scrollBarCodes, 2);  // the move and the release at least
  EXPECT_NE(std::count(codesSeen.begin(), codesSeen.end(), MSGF_DIALOGBOX), 0);
}

TEST_F(ScrollBarControl, PositionStaysWithinTheRange) {
  Run([](HWND dialog) {
    const HWND bar = GetDlgItem(dialog, kBar);
    struct Case {
      std::int16_t minimum, maximum, set, expected;
    };
    const Case cases[] = {{0, 1000, 1200, 1000}, {0, 1000, -5, 0}, {-660, 660, 0, 0},
                          {-660, 660, 900, 660}, {1, 5000, 0, 1}, {1, 5000, 4900, 4900}};
    for (const Case& c : cases) {
      SetScrollRange(bar, SB_CTL, c.minimum, c.maximum, FALSE);
      SetScrollPos(bar, SB_CTL, c.set, TRUE);
      EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.expected);
      std::int16_t low = 0, high = 0;
      GetScrollRange(bar, SB_CTL, &low, &high);
      EXPECT_EQ(low, c.minimum);
      EXPECT_EQ(high, c.maximum);
    }
    // SetScrollPos answers the position it replaced.
    SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
    SetScrollPos(bar, SB_CTL, 40, FALSE);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 60, FALSE), 40);
    // Not a scroll bar control: nothing happens.
    EXPECT_EQ(SetScrollPos(dialog, SB_CTL, 5, FALSE), 0);
    EXPECT_EQ(GetScrollPos(bar, SB_HORZ), 0);
  });
}

}  // namespace
