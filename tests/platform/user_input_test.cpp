// Input reaching windows: keys to the focus window, characters through
// TranslateMessage, WM_SETCURSOR before mouse messages, the cursor kept on
// the screen, closing by WM_CLOSE, Alt+F4 and the desktop's close button.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/user_test_support.h"

using user_test::CountOf;
using user_test::CurrentOverride;
using user_test::Log;
using user_test::MessagesTo;
using user_test::Seen;

namespace {

// Checks input by driving a headless backend: a test makes windows with Popup or Child, schedules
// keys, clicks or pointer moves (or calls the window functions directly), and pumps the message
// queue. Scheduled input has no effect on a window until that pump, so checks on messages come
// after it. The shared log then shows which window got which message and in what order, while
// cursor visibility and native windows are asked of the backend. Some tests install an override
// that sees messages first; returning true from it stops the default handling, returning false
// lets it go on.
class InputTest : public user_test::WindowTest {};

// WM_CLOSE is posted, so nothing happens until the queue is pumped; the default handling then
// destroys the window.
TEST_F(InputTest, WmCloseDestroysTheWindow) {
  const HWND window = Popup(0, 0, 50, 50);
  PostMessage(window, WM_CLOSE, 0, 0);
  RunUntilIdle();
  EXPECT_EQ(IsWindow(window), FALSE);
  EXPECT_EQ(CountOf(window, WM_DESTROY), 1);
}

TEST_F(InputTest, AltF4AsksForCloseOnlyWhileTheCloseItemIsEnabled) {
  struct Case {
    bool closeDisabled;
    bool altHeld;
    int expectedCloseCommands;
  };
  // With Alt held, F4 asks for a close once while the item is enabled and not at all once it is
  // greyed. Without Alt it is an ordinary key.
  const Case cases[] = {{false, true, 1}, {true, true, 0}, {false, false, 0}};
  for (const Case& c : cases) {
    Log().clear();
    // The window refuses WM_CLOSE, so it stays for the next case.
    CurrentOverride() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT&) { return message == WM_CLOSE; };
    const HWND window = Popup(0, 0, 50, 50, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    if (c.closeDisabled) {
      // EnableMenuItem returns the state the item had before the call, so MF_ENABLED here shows
      // that close starts out enabled.
      EXPECT_EQ(EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED), MF_ENABLED);
      EXPECT_EQ(GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND), MF_DISABLED | MF_GRAYED);
    }
    Headless().PressKey(VK_F4, {c.altHeld, false, false});
    RunUntilIdle();
    int closes = 0;
    // This counts over all windows in the log, so the log has to be cleared at the start of each
    // case.
    for (const Seen& seen : Log()) closes += (seen.message == WM_SYSCOMMAND && seen.wParam == SC_CLOSE) ? 1 : 0;
    EXPECT_EQ(closes, c.expectedCloseCommands) << c.closeDisabled << c.altHeld;
    // The key itself arrives even when close is disabled; only the command that would follow from
    // it is held back. Alt turns the key-down into its WM_SYSKEYDOWN form.
    EXPECT_EQ(CountOf(window, c.altHeld ? WM_SYSKEYDOWN : WM_KEYDOWN), 1);
    EXPECT_EQ(CountOf(window, WM_CLOSE), c.expectedCloseCommands);
    CurrentOverride() = nullptr;
    DestroyWindow(window);
  }
}

TEST_F(InputTest, RestoringTheSystemMenuEnablesCloseAgain) {
  const HWND window = Popup(0, 0, 50, 50, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  const HMENU menu = GetSystemMenu(window, FALSE);
  ASSERT_NE(menu, 0);
  EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
  // Passing TRUE resets the menu and returns no handle. The state is read next through the handle
  // taken earlier, so that handle has to outlive the reset.
  EXPECT_EQ(GetSystemMenu(window, TRUE), 0);
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), MF_ENABLED);
  // An unknown item is reported as -1 when it is changed and as 0xFFFF, the same bits in 16-bit
  // form, when it is read.
  EXPECT_EQ(EnableMenuItem(menu, 0x1234, MF_BYCOMMAND | MF_GRAYED), -1);
  EXPECT_EQ(GetMenuState(menu, 0x1234, MF_BYCOMMAND), 0xFFFF);
}

TEST_F(InputTest, TheDesktopCloseButtonBecomesScClose) {
  const HWND window = Popup(100, 100, 200, 100, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  const std::vector<platform::NativeWindowId> natives = Headless().NativeWindows();
  ASSERT_EQ(natives.size(), 1u);
  Headless().RequestClose(natives.front());
  RunUntilIdle();
  // The chain runs through the default handling: SC_CLOSE leads to WM_CLOSE, and that destroys the
  // window, which takes its native window with it.
  EXPECT_EQ(MessagesTo(window, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
            (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_TRUE(Headless().NativeWindows().empty());
}

TEST_F(InputTest, KeysGoToTheFocusWindowAndTypedTextBecomesCharacters) {
  const HWND parent = Popup(0, 0, 200, 200);
  const HWND field = Child(parent, 107, 10, 10, 100, 20);
  // SetFocus returns the window that had the focus before, so this also shows that the new popup
  // took it.
  EXPECT_EQ(SetFocus(field), parent);
  // Only the capital A needs Shift, so these four characters make five key presses.
  Headless().TypeText("Ab1\r");
  RunUntilIdle();
  std::string typed;
  for (const Seen& seen : Log()) {
    if (seen.message == WM_CHAR) {
      EXPECT_EQ(seen.window, field);
      typed.push_back(static_cast<char>(seen.wParam));
    }
  }
  EXPECT_EQ(typed, "Ab1\r");
  EXPECT_EQ(CountOf(parent, WM_CHAR), 0);
  EXPECT_EQ(CountOf(field, WM_KEYUP), 5);  // Shift, A, B, 1, Enter
}

// WM_CHAR comes into being through TranslateMessage, so a loop that only dispatches delivers the
// key-down and no character.
TEST_F(InputTest, AKeyDownNobodyTranslatesTypesNothing) {
  const HWND window = Popup(0, 0, 200, 200);
  Headless().TypeText("x");
  MSG message{};
  while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) DispatchMessage(&message);  // no TranslateMessage
  EXPECT_EQ(CountOf(window, WM_KEYDOWN), 1);
  EXPECT_EQ(CountOf(window, WM_CHAR), 0);
}

TEST_F(InputTest, KeysTypedBeforeTheFocusMovesGoWhereTheFocusIsWhenRead) {
  const HWND parent = Popup(0, 0, 200, 200);
  const HWND field = Child(parent, 107, 10, 10, 100, 20);
  Headless().PressKey('A');
  PostMessage(parent, WM_USER, 0, 0);
  CurrentOverride() = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message == WM_USER) SetFocus(field);
    return false;
  };
  // The posted message is older than the key, which is queued when the
  // backend is first read: the focus moves before the key is read.
  RunUntilIdle();
  EXPECT_EQ(CountOf(field, WM_KEYDOWN), 1);
  EXPECT_EQ(CountOf(parent, WM_KEYDOWN), 0);
}

// The focus moves while the key-down is being handled, before its character is reported. The
// character must still follow its key to the parent, not the focus to the field, or the space
// would be typed into the newly opened prompt.
TEST_F(InputTest, ALateCharacterGoesToTheWindowThatGotItsKey) {
  const HWND parent = Popup(0, 0, 200, 200);
  const HWND field = Child(parent, 107, 10, 10, 100, 20);
  CurrentOverride() = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT&) {
    if (window == parent && message == WM_KEYDOWN) SetFocus(field);  // as a key that opens a prompt
    return false;
  };
  Headless().KeyDown(VK_SPACE);
  platform::InputEvent late;
  late.kind = platform::InputEvent::Kind::Char;
  late.ch = ' ';
  Headless().Schedule(Headless().NowMs() + 5, late);  // reported after the key-down was read
  // Ten milliseconds of pumping cover the character that is due after five.
  PumpMessagesFor(10);
  EXPECT_EQ(CountOf(parent, WM_CHAR), 1);
  EXPECT_EQ(CountOf(field, WM_CHAR), 0);
}

// The WM_SETCURSOR (with its lParam), WM_MOUSEMOVE and WM_RBUTTONDOWN
// messages `window` got, in order.
std::vector<std::pair<UINT, LPARAM>> CursorAndMouseMessagesOf(HWND window) {
  std::vector<std::pair<UINT, LPARAM>> order;
  for (const Seen& seen : Log()) {
    if (seen.window == window && (seen.message == WM_SETCURSOR || seen.message == WM_MOUSEMOVE ||
                                  seen.message == WM_RBUTTONDOWN)) {
      // Mouse messages get 0 in place of their position, so the expected lists need not carry
      // coordinates.
      order.emplace_back(seen.message, seen.message == WM_SETCURSOR ? seen.lParam : 0);
    }
  }
  return order;
}

TEST_F(InputTest, SetCursorComesBeforeEachMouseMessage) {
  const HWND window = Popup(0, 0, 200, 200);
  Headless().MoveMouse(20, 30);
  // Button 1 is the right one, pressed 5 ms after the move so that the two stay apart.
  Headless().ButtonDown(20, 30, 1, 5);
  PumpMessagesFor(10);
  const std::vector<std::pair<UINT, LPARAM>> order = CursorAndMouseMessagesOf(window);
  // The low word of WM_SETCURSOR's lParam is the hit code and the high word is the mouse message
  // that is about to follow.
  const std::vector<std::pair<UINT, LPARAM>> expected = {{WM_SETCURSOR, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)},
                                                         {WM_MOUSEMOVE, 0},
                                                         {WM_SETCURSOR, MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN)},
                                                         {WM_RBUTTONDOWN, 0}};
  EXPECT_EQ(order, expected);
  // The class has no cursor, so the default handling hides it.
  EXPECT_FALSE(Headless().CursorVisible());
}

// A disabled window (under a modal popup) takes no mouse input, but it is
// still asked to set the cursor over itself, with the error hit; its default
// handling then leaves the cursor as it is, and a procedure may hide it.
TEST_F(InputTest, ADisabledWindowIsAskedForTheCursorWithTheErrorHitAndGetsNoInput) {
  const HWND window = Popup(0, 0, 200, 200);
  EnableWindow(window, FALSE);
  // The cursor must be showing beforehand, or the later check could not tell whether the default
  // handling left it alone.
  SetCursor(LoadCursor(0, IDC_ARROW));
  Headless().MoveMouse(20, 30);
  Headless().ButtonDown(20, 30, 1, 5);
  PumpMessagesFor(10);
  const std::vector<std::pair<UINT, LPARAM>> order = CursorAndMouseMessagesOf(window);
  // HTERROR is negative, so it is cut to a WORD to fill just the low half of lParam.
  const std::vector<std::pair<UINT, LPARAM>> expected = {
      {WM_SETCURSOR, MAKELPARAM(static_cast<WORD>(HTERROR), WM_MOUSEMOVE)},
      {WM_SETCURSOR, MAKELPARAM(static_cast<WORD>(HTERROR), WM_RBUTTONDOWN)}};
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(Headless().CursorVisible()) << "the default handling changed the cursor";
  CurrentOverride() = [&](HWND target, UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (target != window || message != WM_SETCURSOR) return false;
    SetCursor(0);
    result = TRUE;
    return true;
  };
  Headless().MoveMouse(40, 30);
  PumpMessagesFor(10);
  EXPECT_FALSE(Headless().CursorVisible());
}

TEST_F(InputTest, TheCursorStaysOnTheScreen) {
  struct Case {
    int x, y, expectedX, expectedY;
  };
  // On a 1024 x 768 screen the last pixel is (1023, 767): x 1030 becomes 1023, y 800 becomes 767,
  // and negative values become 0.
  const Case cases[] = {{100, 200, 100, 200}, {1030, 300, 1023, 300}, {-5, 800, 0, 767}, {2000, -1, 1023, 0}};
  for (const Case& c : cases) {
    SetCursorPos(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y));
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, c.expectedX) << c.x;
    EXPECT_EQ(at.y, c.expectedY) << c.y;
    int bx = 0, by = 0;
    Headless().CursorPos(bx, by);
    EXPECT_EQ(bx, c.expectedX);
  }
  // SetCursor returns the cursor it replaces, here the arrow, and a null cursor hides the pointer.
  EXPECT_EQ(SetCursor(0), LoadCursor(0, IDC_ARROW));
  EXPECT_FALSE(Headless().CursorVisible());
  SetCursor(LoadCursor(0, IDC_ARROW));
  EXPECT_TRUE(Headless().CursorVisible());
  // Pointer input beyond an edge lands on the edge too, in the message and
  // in the cursor position.
  const HWND screen = Popup(0, 0, 1024, 768);
  for (const Case& c : cases) {
    Headless().MoveMouse(c.x, c.y);
    MSG message{};
    // The filter takes just this window's WM_MOUSEMOVE, and the message is examined without being
    // dispatched.
    ASSERT_TRUE(PeekMessage(&message, screen, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(message.pt.x, c.expectedX) << c.x;
    EXPECT_EQ(message.pt.y, c.expectedY) << c.y;
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, c.expectedX) << c.x;
    EXPECT_EQ(at.y, c.expectedY) << c.y;
  }
}

TEST_F(InputTest, ShowCursorCountsAndMetricsAreTheClassicOnes) {
  // The count starts at 0 and the cursor shows while it is not negative, so two hides need two
  // shows: -1, -2, -1, 0.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_FALSE(Headless().CursorVisible());
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_FALSE(Headless().CursorVisible());
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_TRUE(Headless().CursorVisible());

  UseScreenSize(800, 600);
  struct Case {
    std::int16_t index;
    std::int16_t value;
  };
  const Case cases[] = {{SM_CXSCREEN, 800}, {SM_CYSCREEN, 600}, {SM_CYCAPTION, 20}, {SM_CXBORDER, 1},
                        {SM_CXDLGFRAME, 4}, {SM_CXVSCROLL, 17},  {SM_CYHSCROLL, 17}, {SM_CXHTHUMB, 17},
                        {SM_CXICON, 32},    {SM_CYICON, 32},     {SM_PENWINDOWS, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
}

TEST_F(InputTest, DisabledWindowsGetNoInput) {
  const HWND window = Popup(0, 0, 200, 200);
  // EnableWindow returns whether the window was disabled before the call, hence FALSE first and
  // TRUE the second time.
  EXPECT_EQ(EnableWindow(window, FALSE), FALSE);
  EXPECT_EQ(EnableWindow(window, FALSE), TRUE);
  Headless().Click(10, 10);
  Headless().PressKey('A');
  RunUntilIdle();
  EXPECT_EQ(CountOf(window, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(CountOf(window, WM_KEYDOWN), 0);
  // A disabled window cannot take the focus, and no other window holds it here.
  EXPECT_EQ(SetFocus(window), 0);
  EXPECT_EQ(GetFocus(), 0);
}

TEST_F(InputTest, TheCaptureWindowGetsTheMouseWhereverItIs) {
  const HWND left = Popup(0, 0, 100, 100);
  const HWND right = Popup(200, 0, 100, 100);
  SetCapture(left);
  // The point lies inside the right window, so without the capture that window would get the move.
  Headless().MoveMouse(250, 50);
  RunUntilIdle();
  EXPECT_EQ(CountOf(right, WM_MOUSEMOVE), 0);
  ASSERT_EQ(CountOf(left, WM_MOUSEMOVE), 1);
  for (const Seen& seen : Log()) {
    if (seen.window == left && seen.message == WM_MOUSEMOVE) {
      // Positions are relative to the capturing window and may lie outside it; its client area
      // starts at (0, 0), so they equal the screen position here.
      EXPECT_EQ(seen.lParam, MAKELPARAM(250, 50));
    }
  }
  // Once the capture is released, the window under the pointer gets the mouse again.
  ReleaseCapture();
  Headless().MoveMouse(260, 50);
  RunUntilIdle();
  EXPECT_EQ(CountOf(right, WM_MOUSEMOVE), 1);
}

}  // namespace
