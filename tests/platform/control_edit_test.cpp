// EDIT: the EM_LIMITTEXT limit, the right edge of a box without automatic
// scrolling, editing keys and selection, the clipboard (never out of a
// password field), notifications, and the caret.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/user.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/modal_probe.h"

namespace {

using dialog_test::Rec;
using dialog_test::RunDialog;
using gourdlight::testing::Probe;

// Plays scripted keys, characters and mouse events into edit boxes and checks the text, selection,
// clipboard and notifications that result. Input is scheduled with millisecond delays before
// RunDialog is called, since that call blocks in the dialog's loop and the events arrive while it
// runs. A later Probe reads the state and ends the dialog, and the recorder behind Rec() keeps the
// commands for counting afterwards. The mouse test instead creates a bare control and pumps
// messages itself.
class EditControl : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dialog_test::ResetRecorder();
    Rec().showOnInit = true;
    owner_ = dialog_test::MakeOwner();
  }

  // Runs `dialog` with the focus in its first field, plays `script`
  // (scheduled from 20 ms on), then reads control `id`'s text at `readAt`.
  std::string TextAfter(WORD dialog, std::int16_t id, const std::function<void()>& script, std::uint32_t readAt = 400) {
    std::string text;
    // The script runs before the dialog exists, so it may only schedule input, not touch a window.
    // Everything it schedules has to be over before `readAt`, when the text is taken and the
    // dialog closed.
    script();
    // Capturing the local `text` by reference works because RunDialog does not return until this
    // probe has called EndDialog; its 1 is the result expected below.
    Probe(readAt, [&text, id] {
      char buffer[64];
      GetDlgItemText(GetActiveWindow(), id, buffer, sizeof buffer);
      text = buffer;
      EndDialog(GetActiveWindow(), 1);
    });
    EXPECT_EQ(RunDialog(dialog, dialog == 2003 ? 0 : owner_), 1);
    return text;
  }

  int Notifications(std::int16_t id, WORD code) const {
    int count = 0;
    // Each comparison adds 0 or 1, so only commands matching both the control and the code are
    // counted.
    for (const auto& command : Rec().commands) count += command.id == id && command.notification == code;
    return count;
  }

  HWND owner_ = 0;
};

TEST_F(EditControl, LimitOfTwentyRefusesTheTwentyFirstCharacter) {
  Rec().onInit = [](HWND dialog, HWND) {
    // Posted rather than sent, so the limit takes effect once the dialog's loop fetches the
    // message, ahead of the typing at 20 ms.
    PostMessage(GetDlgItem(dialog, 107), EM_LIMITTEXT, 20, 0);
    return TRUE;
  };
  // The beep counter is not reset here, so only the difference across the run counts.
  const int beepsBefore = platform::user::BeepCount();
  const std::string text = TextAfter(2001, 107, [this] { Headless().TypeText("abcdefghijklmnopqrstu", 20); });
  EXPECT_EQ(text, "abcdefghijklmnopqrst");
  EXPECT_EQ(platform::user::BeepCount() - beepsBefore, 1);
  EXPECT_EQ(Notifications(107, EN_MAXTEXT), 1);
  EXPECT_EQ(Notifications(107, EN_CHANGE), 20);
}

TEST_F(EditControl, WithoutAutoScrollTypingStopsAtTheRightEdge) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // The refresh box is 17 dialog units (25 pixels) wide: three digits fit.
  for (const Case& c : {Case{"500", "500"}, Case{"123456", "123"}, Case{"-50", "-50"}}) {
    SCOPED_TRACE(c.typed);
    // Without a reset for each case, the EN_MAXTEXT commands would add up: "123456" alone must
    // give 6 - 3 = 3.
    dialog_test::ResetRecorder();
    const std::string text = TextAfter(2003, 101, [&] { Headless().TypeText(c.typed, 20); });
    EXPECT_EQ(text, c.kept);
    // One EN_MAXTEXT for each refused character.
    EXPECT_EQ(Notifications(101, EN_MAXTEXT), static_cast<int>(std::strlen(c.typed) - std::strlen(c.kept)));
  }
}

TEST_F(EditControl, EditingKeysMoveTheCaretAndDelete) {
  using Mods = platform::KeyModifiers;
  struct Key {
    WPARAM vk;
    Mods mods;
  };
  // `typedAfter` is a mark that shows where the caret or selection ended up; it is empty where the
  // keys themselves change the text.
  struct Case {
    const char* name;
    std::vector<Key> keys;
    const char* typedAfter;
    const char* result;
  };
  const Mods none{}, shift{false, true, false};
  // Every case starts from "abcd" with the caret at 4. Two Lefts bring it to 2, so backspace
  // removes the "b"; two Shift+Lefts select "cd", which the "X" then replaces.
  const std::vector<Case> cases = {
      {"backspace in the middle", {{VK_LEFT, none}, {VK_LEFT, none}, {VK_BACK, none}}, "", "acd"},
      {"delete at the start", {{VK_HOME, none}, {VK_DELETE, none}}, "", "bcd"},
      {"shift+left then type", {{VK_END, none}, {VK_LEFT, shift}, {VK_LEFT, shift}}, "X", "abX"},
      {"shift+home replaces all", {{VK_HOME, shift}}, "Z", "Z"},
      {"right past the end", {{VK_RIGHT, none}, {VK_RIGHT, none}}, "e", "abcde"},
      {"left collapses a selection", {{VK_HOME, shift}, {VK_LEFT, none}}, "0", "0abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog_test::ResetRecorder();
    Rec().showOnInit = true;
    const std::string text = TextAfter(2000, 104, [&] {
      Headless().TypeText("abcd", 20);
      std::uint64_t at = 40;
      // `at` is raised before use, so the keys come at 50, 60 and 70 ms and the closing text 10 ms
      // after the last, well before the read at 400.
      for (const Key& key : c.keys) Headless().PressKey(static_cast<std::uint16_t>(key.vk), key.mods, at += 10);
      Headless().TypeText(c.typedAfter, at + 10);
    });
    EXPECT_EQ(text, c.result);
  }
}

TEST_F(EditControl, ClipboardCopiesPlainTextButNeverAPassword) {
  using Mods = platform::KeyModifiers;
  const Mods ctrl{false, false, true}, shift{false, true, false};
  struct Case {
    WORD dialog;
    std::int16_t field;
    const char* clipboardAfter;
  };
  for (const Case& c : {Case{2003, 101, "12"}, Case{2001, 107, "before"}}) {
    SCOPED_TRACE(c.dialog);
    dialog_test::ResetRecorder();
    Rec().showOnInit = true;
    // A known text beforehand tells a refused copy, which leaves "before", from one that empties
    // the clipboard.
    Headless().SetClipboardText("before");
    const std::string text = TextAfter(c.dialog, c.field, [&] {
      Headless().TypeText("12", 20);
      Headless().PressKey(VK_HOME, shift, 30);
      Headless().PressKey('C', ctrl, 40);
      Headless().PressKey('X', ctrl, 50);
    });
    EXPECT_EQ(Headless().ClipboardText(), c.clipboardAfter);
    // Cut took the text out of the plain box only.
    EXPECT_EQ(text, c.dialog == 2003 ? "" : "12");
  }
}

TEST_F(EditControl, PasteInsertsOneLineWithinTheLimit) {
  Rec().onInit = [](HWND dialog, HWND) {
    // Sent, not posted, so the limit of 5 already holds when initialisation returns.
    SendMessage(GetDlgItem(dialog, 107), EM_LIMITTEXT, 5, 0);
    return TRUE;
  };
  Headless().SetClipboardText("abcdefgh\nsecond line");
  const std::string text = TextAfter(2001, 107, [this] { Headless().PressKey('V', {false, false, true}, 20); });
  EXPECT_EQ(text, "abcde");
}

TEST_F(EditControl, SetTextNotifiesAndTabSelectsAll) {
  LRESULT selection = 0;
  // The text must be in place before the Tab at 30 ms, or there would be nothing to select on
  // arrival.
  Probe(20, [] { SetDlgItemText(GetActiveWindow(), 105, "hello"); });
  Headless().PressKey(VK_TAB, {}, 30);  // from 104 to 105
  // EM_GETSEL packs the start in the low word and the end in the high word, so "hello" fully
  // selected gives 0 and 5. It has to be asked before Escape closes the dialog at 60 ms.
  Probe(40, [&] { selection = SendDlgItemMessage(GetActiveWindow(), 105, EM_GETSEL, 0, 0); });
  Headless().PressKey(VK_ESCAPE, {}, 60);
  EXPECT_EQ(RunDialog(2000, owner_), IDCANCEL);
  EXPECT_EQ(Notifications(105, EN_CHANGE), 1);
  EXPECT_EQ(Notifications(105, EN_UPDATE), 1);
  EXPECT_EQ(Notifications(105, EN_SETFOCUS), 1);
  EXPECT_EQ(Notifications(104, EN_KILLFOCUS), 1);
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 5);
}

TEST_F(EditControl, PasswordShowsAStarPerCharacterAndTheCaretBlinks) {
  // Dark pixels in the field's row of text: stars only, so the count is the
  // same for any six characters.
  auto darkPixels = [](HWND field) {
    const HDC dc = GetDC(field);
    RECT client{};
    GetClientRect(field, &client);
    int dark = 0;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x)
        dark += GetRValue(GetPixel(dc, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y))) < 128;
    ReleaseDC(field, dc);
    return dark;
  };
  std::vector<int> counts;
  auto look = [&] {
    const HWND field = GetDlgItem(GetActiveWindow(), 107);
    // Paints anything still pending first, so that the count does not come from the old picture.
    UpdateWindow(field);
    counts.push_back(darkPixels(field));
  };
  Headless().TypeText("qwerty", 20);
  Probe(30, look);
  Probe(30 + 530, look);  // the caret has blinked off
  // Six characters again, like "qwerty", but of other widths: letters drawn in clear would change
  // the count. The caret is off at both 560 and 580 ms, so it does not disturb the comparison.
  Probe(40 + 530, [] { SetDlgItemText(GetActiveWindow(), 107, "W@W@W@"); });
  Probe(50 + 530, look);
  Probe(60 + 530, [] { EndDialog(GetActiveWindow(), 1); });
  EXPECT_EQ(RunDialog(2001, owner_), 1);
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_GT(counts[0], counts[1]);   // the caret's pixels are gone
  EXPECT_EQ(counts[1], counts[2]);   // other letters, the same stars
  // Rules out two equal counts from an empty field.
  EXPECT_GT(counts[1], 0);
}

// An edit box made directly in a window, not from a template.
TEST_F(EditControl, MouseClicksDragsAndDoubleClicksSelect) {
  const HWND edit = CreateWindow("EDIT", "hello big world", WS_CHILD | WS_VISIBLE | WS_BORDER, 100, 100, 300, 20,
                                 owner_, static_cast<HMENU>(55), platform::kProgramInstance, nullptr);
  ASSERT_NE(edit, 0);
  RunUntilIdle();
  // Screen x of the boundary before character `i`.
  auto boundary = [&](int i) {
    const HDC dc = GetDC(edit);
    SelectObject(dc, static_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0)));
    const int width = LOWORD(GetTextExtent(dc, "hello big world", static_cast<std::int16_t>(i)));
    ReleaseDC(edit, dc);
    POINT origin{0, 0};
    ClientToScreen(edit, &origin);
    return origin.x + 2 + width;
  };
  // Used as a screen row, this meets the box, at 100 to 120 in its owner, because the owner's
  // client area starts at the top of the screen.
  const int y = 110;
  // Equal halves mean a bare caret with nothing selected.
  auto selection = [&] {
    const LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
    return std::make_pair(static_cast<int>(LOWORD(sel)), static_cast<int>(HIWORD(sel)));
  };
  Headless().Click(boundary(6) + 1, y, 0, 10);
  // Each pump must outlast the last event scheduled before it, or the selection would be read too
  // early.
  PumpMessagesFor(20);
  EXPECT_EQ(selection(), std::make_pair(6, 6));
  // The press fixes one end at 2 and the move carries the other to 9.
  Headless().ButtonDown(boundary(2), y, 0, 10);
  Headless().MoveMouse(boundary(9), y, 20);
  Headless().ButtonUp(boundary(9), y, 0, 30);
  PumpMessagesFor(40);
  EXPECT_EQ(selection(), std::make_pair(2, 9));
  Headless().Click(boundary(11), y, 0, 600);  // well after, so not a double click
  // Only 50 ms after the previous click at the same point, so the two make a double click.
  // Position 11 lies inside the word that spans 10 to 15.
  Headless().Click(boundary(11), y, 0, 650);
  PumpMessagesFor(700);
  EXPECT_EQ(selection(), std::make_pair(10, 15));  // the word "world"
}

}  // namespace
