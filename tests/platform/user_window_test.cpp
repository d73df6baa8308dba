// Windows and classes: registration, creation and its messages, destruction
// and what it takes along, window words, geometry and z-order.
#include <gtest/gtest.h>

#include "platform/user/queue/input_grab.h"
#include "platform/user/windows/window_manager.h"
#include "tests/platform/user_test_support.h"

using user_test::CountOf;
using user_test::CurrentOverride;
using user_test::Log;
using user_test::MessagesTo;

namespace {

// Drives the window manager's calls on a test screen and checks both what they return and which
// messages they send. Windows come mostly from the Popup and Child helpers; the messages their
// procedure receives gather in Log(), which MessagesTo and CountOf filter by window. A test can
// step into that procedure through CurrentOverride, and clears the log when earlier messages would
// blur what it checks. Two tests start the window state afresh with UseScreenSize, and then call
// RegisterRecorder before they create a window of the recorder class again.
class WindowsTest : public user_test::WindowTest {};

TEST_F(WindowsTest, AClassNameIsRegisteredOnceWhateverItsCase) {
  WNDCLASS again{};
  again.lpfnWndProc = user_test::RecordingProc;
  again.hInstance = kInstance;
  // Differs only in case from the class that was registered before the test body, so it counts as
  // a duplicate and gives 0.
  again.lpszClassName = "recorderCLASS";
  EXPECT_EQ(RegisterClass(&again), 0);
  again.lpszClassName = "";
  EXPECT_EQ(RegisterClass(&again), 0);
  // The same structure is accepted once its name is new, so the two refusals above came from the
  // name alone.
  again.lpszClassName = "Second";
  EXPECT_NE(RegisterClass(&again), 0);
  EXPECT_EQ(CreateWindowEx(0, "no such class", "", WS_POPUP, 0, 0, 1, 1, 0, 0, kInstance, nullptr), 0);
  EXPECT_NE(CreateWindowEx(0, "RECORDERclass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, kInstance, nullptr), 0);
}

TEST_F(WindowsTest, CreationSendsNcCreateThenCreateWithTheCreateStruct) {
  int marker = 5;
  CREATESTRUCT seen{};
  // The structure is copied while the message is being handled, since the pointer in lParam need
  // not outlive it. Returning false leaves the message to its usual handling.
  CurrentOverride() = [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
    if (message == WM_CREATE) seen = *reinterpret_cast<const CREATESTRUCT*>(lParam);
    return false;
  };
  const HWND window = CreateWindowEx(WS_EX_TOPMOST, kClass, "Title", WS_POPUP, 3, 4, 50, 60, 0, 0, kInstance, &marker);
  ASSERT_NE(window, 0);
  EXPECT_EQ(MessagesTo(window, {WM_NCCREATE, WM_CREATE}), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
  EXPECT_EQ(seen.lpCreateParams, &marker);
  EXPECT_EQ(seen.x, 3);
  EXPECT_EQ(seen.cy, 60);
  EXPECT_EQ(seen.dwExStyle, WS_EX_TOPMOST);
  char text[16] = {};
  // The count leaves out the terminating zero: five characters for "Title".
  EXPECT_EQ(GetWindowText(window, text, sizeof text), 5);
  EXPECT_STREQ(text, "Title");
  // The style had no WS_VISIBLE, so creation alone must not show the window.
  EXPECT_EQ(IsWindowVisible(window), FALSE);
}

TEST_F(WindowsTest, CreationFailsWhenCreateAnswersMinusOne) {
  CurrentOverride() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_CREATE) return false;
    // The -1 becomes the answer to WM_CREATE because the override returns true; other messages
    // returned false above and go their usual way.
    result = -1;
    return true;
  };
  EXPECT_EQ(Popup(0, 0, 10, 10), 0);
  ASSERT_FALSE(Log().empty());
  // Creation returned 0, so the handle of the failed window can only be had from the messages it
  // received.
  const HWND attempted = Log().front().window;
  EXPECT_EQ(IsWindow(attempted), FALSE);
  // A window refused at WM_CREATE has already had WM_NCCREATE, so it must still get its one
  // WM_NCDESTROY, where a procedure releases what it holds.
  EXPECT_EQ(CountOf(attempted, WM_NCDESTROY), 1);
}

TEST_F(WindowsTest, DestroyingAnOwnerTakesItsPopupsAndChildrenFirst) {
  const HWND owner = Popup(0, 0, 300, 300);
  const HWND popup = Popup(10, 10, 100, 100, owner);
  const HWND child = Child(owner, 5, 0, 0, 20, 20);
  Log().clear();
  EXPECT_EQ(DestroyWindow(owner), TRUE);
  std::vector<std::pair<HWND, UINT>> order;
  for (const auto& seen : Log()) {
    if (seen.message == WM_DESTROY || seen.message == WM_NCDESTROY) order.emplace_back(seen.window, seen.message);
  }
  // The owned popup is gone completely before the owner hears of its own end. The child goes
  // between the owner's two messages, so it still exists while the owner handles WM_DESTROY.
  const std::vector<std::pair<HWND, UINT>> expected = {
      {popup, WM_DESTROY}, {popup, WM_NCDESTROY}, {owner, WM_DESTROY},
      {child, WM_DESTROY}, {child, WM_NCDESTROY}, {owner, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  for (HWND gone : {owner, popup, child}) EXPECT_EQ(IsWindow(gone), FALSE);
  EXPECT_EQ(GetActiveWindow(), 0);
  EXPECT_EQ(GetFocus(), 0);
  // The handle is dead by now, so a second destruction reports failure.
  EXPECT_EQ(DestroyWindow(owner), FALSE);
}

TEST_F(WindowsTest, WindowWordsGiveInstanceParentOwnerIdAndExtraBytes) {
  const HWND owner = Popup(0, 0, 300, 300);
  const HWND popup = Popup(10, 10, 100, 100, owner);
  const HWND child = Child(popup, 107, 1, 1, 5, 5);
  struct Case {
    HWND window;
    std::int16_t index;
    WORD expected;
  };
  // GWW_HWNDPARENT gives the parent of a child but the owner of a popup, and 0 for a window with
  // neither. The handle 0x7777 belongs to no window and reads as 0.
  const Case cases[] = {
      {child, GWW_HINSTANCE, kInstance}, {child, GWW_HWNDPARENT, popup}, {child, GWW_ID, 107},
      {popup, GWW_HWNDPARENT, owner},    {owner, GWW_HWNDPARENT, 0},     {0x7777, GWW_ID, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetWindowWord(c.window, c.index), c.expected) << c.index;
  // The setters return the value they replace, so 0 here also shows that the extra bytes start
  // zeroed. This word takes bytes 2 and 3 and the long below takes 4 to 7, so neither disturbs the
  // other.
  EXPECT_EQ(SetWindowWord(child, 2, 0xBEEF), 0);
  EXPECT_EQ(GetWindowWord(child, 2), 0xBEEF);
  EXPECT_EQ(SetWindowLong(child, 4, 0x12345678), 0);
  EXPECT_EQ(GetWindowLong(child, 4), 0x12345678);
  EXPECT_EQ(GetWindowWord(child, 7), 0);  // past the 8 extra bytes
  EXPECT_EQ(GetWindowLong(child, GWL_STYLE) & WS_CHILD, static_cast<LONG>(WS_CHILD));
  EXPECT_EQ(GetParent(child), popup);
  // IsChild follows parents, not owners: the chain from the child ends at the popup, although the
  // popup is owned by the owner.
  EXPECT_EQ(IsChild(owner, child), FALSE);
  EXPECT_EQ(IsChild(popup, child), TRUE);
}

TEST_F(WindowsTest, ClassWordsAndLongsGiveTheClassHandlesAndItsZeroedExtraBytes) {
  WNDCLASS withExtra{};
  withExtra.lpfnWndProc = &DefWindowProc;
  withExtra.hInstance = kInstance;
  withExtra.hIcon = LoadIcon(0, IDI_HAND);
  withExtra.hCursor = LoadCursor(0, IDC_ARROW);
  withExtra.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  // Six bytes have offsets 0 to 5, so the last word starts at 4 and the last long at 2. A word at
  // 5 or a long at 3 would reach byte 6, which is outside.
  withExtra.cbClsExtra = 6;
  withExtra.lpszClassName = "WithClassExtra";
  ASSERT_NE(RegisterClass(&withExtra), 0);
  const HWND window = CreateWindowEx(0, "WithClassExtra", "", WS_POPUP, 0, 0, 10, 10, 0, 0, kInstance, nullptr);
  ASSERT_NE(window, 0);
  EXPECT_EQ(GetClassWord(window, GCW_HICON), withExtra.hIcon);
  EXPECT_EQ(GetClassWord(window, GCW_HCURSOR), withExtra.hCursor);
  EXPECT_EQ(GetClassWord(window, GCW_HBRBACKGROUND), withExtra.hbrBackground);
  EXPECT_EQ(GetClassWord(window, 4), 0);  // the last word of the 6 extra bytes
  EXPECT_EQ(GetClassLong(window, 2), 0);  // the last long of them
  // Past the extra bytes, and on a window that is not there, nothing is read.
  const std::int16_t beyond[] = {5, 6, 100};
  for (std::int16_t index : beyond) EXPECT_EQ(GetClassWord(window, index), 0) << index;
  EXPECT_EQ(GetClassLong(window, 3), 0);
  EXPECT_EQ(GetClassLong(window, -1), 0);
  EXPECT_EQ(GetClassWord(0x7777, GCW_HICON), 0);
}

TEST_F(WindowsTest, ClientRectanglesStartAtZeroInsideTheFrame) {
  const HWND dialog = Popup(100, 50, 200, 120, 0, WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_DLGMODALFRAME);
  RECT client{};
  GetClientRect(dialog, &client);
  // A four-pixel dialog frame on every side and a 19-pixel caption band.
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.right, 200 - 8);
  EXPECT_EQ(client.bottom, 120 - 8 - 19);
  POINT corner{0, 0};
  ClientToScreen(dialog, &corner);
  EXPECT_EQ(corner.x, 104);
  EXPECT_EQ(corner.y, 50 + 4 + 19);
  // The client size found above, 192 by 93, must grow back to the window's 200 by 120. The
  // rectangle grows outwards past its zero corner, so the sizes are compared and not the edges.
  RECT adjusted{0, 0, 192, 93};
  AdjustWindowRectEx(&adjusted, WS_POPUP | WS_CAPTION, FALSE, WS_EX_DLGMODALFRAME);
  EXPECT_EQ(adjusted.right - adjusted.left, 200);
  EXPECT_EQ(adjusted.bottom - adjusted.top, 120);
  const HWND child = Child(dialog, 1, 10, 10, 30, 20);
  // The child covers screen columns 114 to 143 and rows 83 to 102, so (119, 88) hits it, while
  // (204, 88) lies to its right and falls to the dialog.
  EXPECT_EQ(WindowFromPoint(POINT{104 + 15, 73 + 15}), child);
  EXPECT_EQ(WindowFromPoint(POINT{104 + 100, 73 + 15}), dialog);
  EXPECT_EQ(WindowFromPoint(POINT{5, 5}), 0);
}

TEST_F(WindowsTest, OwnedPopupsStayAboveOwnersAndTopmostWindowsAboveTheRest) {
  const HWND saver = Popup(0, 0, 1024, 768, 0, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  // No topmost style is passed here: the prompt ranks above the plain window through its owner.
  const HWND prompt = Popup(400, 300, 200, 100, saver);
  const HWND plain = Popup(0, 0, 100, 100);
  // Showing the plain window activates it, yet it stays below the topmost
  // saver and its prompt.
  EXPECT_EQ(GetActiveWindow(), plain);
  EXPECT_EQ(GetTopWindow(0), prompt);
  EXPECT_EQ(GetWindow(prompt, GW_HWNDNEXT), saver);
  EXPECT_EQ(GetWindow(saver, GW_HWNDNEXT), plain);
  // Activation raises a window, but the saver must not rise over the prompt it owns.
  SetActiveWindow(saver);
  EXPECT_EQ(GetTopWindow(0), prompt);
  EXPECT_EQ(WindowFromPoint(POINT{450, 350}), prompt);
  // This point lies in both the plain window and the saver, so the answer depends on the z-order.
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), saver);
}

TEST_F(WindowsTest, MovingAndShowingReportTheNewState) {
  const HWND window = Popup(0, 0, 100, 100, 0, WS_POPUP);
  // ShowWindow returns whether the window was visible before the call, hence FALSE the first time
  // and TRUE the second.
  EXPECT_EQ(ShowWindow(window, SW_SHOWNORMAL), FALSE);
  EXPECT_EQ(ShowWindow(window, SW_SHOWNORMAL), TRUE);
  Log().clear();
  EXPECT_EQ(MoveWindow(window, 10, 20, 30, 40, FALSE), TRUE);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 10);
  // The bottom edge is the top plus the height, 20 + 40.
  EXPECT_EQ(rect.bottom, 60);
  EXPECT_EQ(MessagesTo(window, {WM_MOVE, WM_SIZE}), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
  EXPECT_EQ(ShowWindow(window, SW_HIDE), TRUE);
  EXPECT_EQ(IsWindowVisible(window), FALSE);
  // The hidden window was the sole one, so there is no other to activate.
  EXPECT_EQ(GetActiveWindow(), 0);
}

TEST_F(WindowsTest, WmMoveGivesTheClientCornerOnCreationAndWhenMoved) {
  const auto lastMove = [](HWND window) {
    // Stays -1 if the window never got a WM_MOVE, which matches none of the corners expected
    // below; otherwise the last one logged wins.
    LPARAM corner = -1;
    for (const user_test::Seen& seen : Log()) {
      if (seen.window == window && seen.message == WM_MOVE) corner = seen.lParam;
    }
    return corner;
  };
  // A one-pixel border and a 20-pixel caption whose line under it is shared.
  const HWND top = Popup(10, 20, 200, 150, 0, WS_POPUP | WS_CAPTION | WS_VISIBLE);
  const HWND child = Child(top, 1, 5, 6, 50, 40, WS_CHILD | WS_BORDER | WS_VISIBLE);
  // The frame takes 1 pixel on the left and 1 + 20 - 1 = 20 at the top, so (10, 20) becomes (11,
  // 40).
  EXPECT_EQ(lastMove(top), MAKELPARAM(11, 40));  // on the screen
  EXPECT_EQ(lastMove(child), MAKELPARAM(6, 7));  // in the parent's client area
  MoveWindow(top, 30, 40, 200, 150, TRUE);
  // The child's place counts from the parent's client area, so having moved the parent does not
  // enter into it: 15 + 1 and 16 + 1.
  MoveWindow(child, 15, 16, 50, 40, TRUE);
  EXPECT_EQ(lastMove(top), MAKELPARAM(31, 60));
  EXPECT_EQ(lastMove(child), MAKELPARAM(16, 17));
}

TEST_F(WindowsTest, TheDefaultPlaceCascadesAndACleanStartBeginsTheCascadeAgain) {
  const auto placeOfNext = [] {
    const HWND window = CreateWindow(kClass, "", WS_OVERLAPPED, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                     CW_USEDEFAULT, 0, 0, kInstance, nullptr);
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  };
  const RECT first = placeOfNext();
  const RECT second = placeOfNext();
  EXPECT_EQ(second.left - first.left, 24);
  EXPECT_EQ(second.top - first.top, 24);
  EXPECT_EQ(first.right - first.left, 1024 * 3 / 4);
  // Had the cascade gone on, the third window would lie 48 pixels from the first and not on it.
  UseScreenSize(1024, 768);
  RegisterRecorder();
  const RECT again = placeOfNext();
  EXPECT_EQ(again.left, first.left);
  EXPECT_EQ(again.top, first.top);
}

TEST_F(WindowsTest, ACleanStartForgetsAGrabStillWaitingForItsNativeWindow) {
  // Asked for while the window is hidden, the grab waits for its native window.
  const HWND first = Popup(0, 0, 100, 100, 0, WS_POPUP);
  platform::user::SetInputGrab(first, true);
  UseScreenSize(1024, 768);
  RegisterRecorder();
  // Handles start over, so the next window gets the same one.
  const HWND second = Popup(0, 0, 100, 100);
  // The test rests on this: a grab left over under the old handle could only reach the new window
  // if both handles are equal.
  ASSERT_EQ(second, first);
  // The native window the grab was waiting for now exists, so a request that had survived would
  // show in the next check.
  ASSERT_EQ(Headless().NativeWindows().size(), 1u);
  EXPECT_EQ(Headless().GrabbedWindow(), 0u);
}

}  // namespace
