// How input ends the saver: the real saver window on the headless screen,
// driven by scripted keys, buttons and movements, with and without the
// password lock in front of the close.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/user/user_testing.h"
#include "tests/shell/default_saver_fixture.h"

namespace {

using platform::KeyModifiers;

// ---- Movements ----------------------------------------------------------------

TEST_F(SaverTest, FirstMovementOnlyRecordsTheAnchorHoweverFar) {
  // No movement has been handled yet, so moveAnchorSet starts out clear and the jump to (900, 700)
  // has nothing to be measured against.
  StartSaver();
  Headless().MoveMouse(900, 700, 10);
  PumpMessagesFor(200);
  EXPECT_TRUE(SaverAlive());
  EXPECT_FALSE(QuitReceived());
  EXPECT_EQ(moveAnchorSet, 1);
  EXPECT_EQ(moveAnchor.x, 900);
  EXPECT_EQ(moveAnchor.y, 700);
}

// An offset from the anchor at (500, 400), and whether a movement by that much must end the saver.
struct MoveCase {
  int dx;
  int dy;
  bool ends;
};

class MovementFromAnchor : public SaverTest, public testing::WithParamInterface<MoveCase> {};

// The cases pin the measure as the sum of both axes, not the straight line or the larger axis: (2,
// 1) gives 3 and keeps the saver, while (2, 2) gives 4 and ends it, although neither axis passes 3
// and the straight line is under 3 too. Signs don't count, so (-3, 1) also gives 4.
TEST_P(MovementFromAnchor, EndsOnlyBeyondThreePixels) {
  const MoveCase c = GetParam();
  StartSaver();
  // This one records the anchor; only the movement after it is judged.
  Headless().MoveMouse(500, 400, 10);
  Headless().MoveMouse(500 + c.dx, 400 + c.dy, 20);
  PumpMessagesFor(300);
  if (c.ends) {
    EXPECT_TRUE(QuitReceived());
    EXPECT_EQ(QuitCode(), 0);
    EXPECT_FALSE(IsWindow(SaverWindow));
  } else {
    EXPECT_FALSE(QuitReceived());
    EXPECT_TRUE(SaverAlive());
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, MovementFromAnchor,
                         testing::Values(MoveCase{2, 1, false}, MoveCase{1, 2, false}, MoveCase{3, 0, false},
                                         MoveCase{0, -3, false}, MoveCase{-2, -1, false}, MoveCase{2, 2, true},
                                         MoveCase{4, 0, true}, MoveCase{-2, -2, true}, MoveCase{0, -4, true},
                                         MoveCase{-3, 1, true}, MoveCase{300, 200, true}));

// Each step is a single pixel, so an anchor that moved along with the cursor would never see more
// than 1. Staying at (500, 400), it sees 3 at (503, 400) and 3 + 1 = 4 at (503, 401), which ends
// the saver.
TEST_F(SaverTest, AnchorDoesNotFollowASlowDrift) {
  StartSaver();
  Headless().MoveMouse(500, 400, 10);
  Headless().MoveMouse(501, 400, 20);
  Headless().MoveMouse(502, 400, 30);
  Headless().MoveMouse(503, 400, 40);
  PumpMessagesFor(100);
  EXPECT_TRUE(SaverAlive()) << "three pixels from the anchor still count as still";
  Headless().MoveMouse(503, 401, 10);
  PumpMessagesFor(100);
  EXPECT_TRUE(QuitReceived());
  EXPECT_EQ(QuitCode(), 0);
}

TEST_F(SaverTest, CursorThatWentAwayAndCameBackKeepsTheSaver) {
  StartSaver();
  Headless().MoveMouse(500, 400, 10);
  // Both arrive before the window reads its input: it sees only where the
  // cursor ended up, near the anchor.
  Headless().MoveMouse(800, 100, 50);
  // Due at the same moment as the jump before it, so the window has no chance to read in between.
  // The final place is 2 + 1 = 3 from the anchor, just inside the limit.
  Headless().MoveMouse(502, 401, 50);
  PumpMessagesFor(200);
  EXPECT_TRUE(SaverAlive());
  EXPECT_FALSE(QuitReceived());
}

// ---- Loss of activation ---------------------------------------------------------

TEST_F(SaverTest, FirstLossOfActivationRecordsTheAnchor) {
  StartSaver();
  // The warp produces no movement message, so the anchor is still unset when the deactivation
  // comes; the handler has to take the cursor's position itself.
  SetCursorPos(300, 200);
  platform::user::DeactivateAppForTesting();
  RunUntilIdle();
  EXPECT_TRUE(SaverAlive());
  EXPECT_EQ(moveAnchorSet, 1);
  EXPECT_EQ(moveAnchor.x, 300);
  EXPECT_EQ(moveAnchor.y, 200);
}

TEST_F(SaverTest, LossOfActivationNearTheAnchorKeepsTheSaver) {
  StartSaver();
  Headless().MoveMouse(500, 400, 10);
  PumpMessagesFor(50);
  // 2 + 1 = 3 from the anchor, the largest distance that still counts as still.
  SetCursorPos(502, 401);
  platform::user::DeactivateAppForTesting();
  RunUntilIdle();
  EXPECT_TRUE(SaverAlive());
  EXPECT_FALSE(QuitReceived());
}

TEST_F(SaverTest, LossOfActivationFarFromTheAnchorEndsTheSaver) {
  StartSaver();
  Headless().MoveMouse(500, 400, 10);
  PumpMessagesFor(50);
  // A warp is not reported as a movement: only the deactivation looks.
  SetCursorPos(600, 400);
  platform::user::DeactivateAppForTesting();
  PumpMessagesFor(50);
  EXPECT_TRUE(QuitReceived());
  EXPECT_EQ(QuitCode(), 0);
}

// The desktop giving the focus to another program's window is a loss of
// activation like any other: the movement test decides.
class DesktopFocusSaverTest : public SaverTest {
 protected:
  // Starts the saver, sets the anchor at (500, 400), puts the cursor at
  // `cursorX` unseen, and lets the desktop take the focus.
  void TakeFocusWithCursorAt(int cursorX) {
    // The order matters: the movement is pumped through before the warp, so that the anchor is
    // already (500, 400) when the focus goes and the distance is cursorX - 500.
    StartSaver();
    const std::vector<platform::NativeWindowId> natives = Headless().NativeWindows();
    // The saver's window must be the only native one, since front() is taken to be it. A failed
    // ASSERT leaves only this helper; the calling test still runs its own checks.
    ASSERT_EQ(natives.size(), 1u);
    Headless().MoveMouse(500, 400, 10);
    PumpMessagesFor(50);
    SetCursorPos(static_cast<std::int16_t>(cursorX), 400);
    Headless().FocusByDesktop(natives.front(), false);
    PumpMessagesFor(50);
  }
};

TEST_F(DesktopFocusSaverTest, FocusTakenNearTheAnchorKeepsTheSaver) {
  TakeFocusWithCursorAt(502);
  EXPECT_TRUE(SaverAlive());
  EXPECT_FALSE(QuitReceived());
}

TEST_F(DesktopFocusSaverTest, FocusTakenFarFromTheAnchorEndsTheSaver) {
  TakeFocusWithCursorAt(600);
  EXPECT_TRUE(QuitReceived());
  EXPECT_EQ(QuitCode(), 0);
}

// ---- Keys and buttons -------------------------------------------------------------

struct TriggerCase {
  const char* name;
  bool key;
  // A virtual key code when `key` is true, otherwise a button number: 0 left, 1 right, 2 middle.
  std::uint16_t vkOrButton;
  // Used for keys only; the button cases leave it empty.
  KeyModifiers modifiers;
};

class InputEndsUnprotectedSaver : public SaverTest, public testing::WithParamInterface<TriggerCase> {};

TEST_P(InputEndsUnprotectedSaver, AtOnceWithExitCodeZero) {
  const TriggerCase c = GetParam();
  StartSaver();
  if (c.key) {
    Headless().PressKey(c.vkOrButton, c.modifiers, 20);
  } else {
    Headless().Click(400, 300, c.vkOrButton, 20);
  }
  EXPECT_EQ(RunMessageLoop(), 0) << c.name;
  // The loop's result alone doesn't show what stopped it. A script that ran out means the input
  // was used up and the saver was still waiting.
  EXPECT_FALSE(Headless().ScriptExhausted()) << c.name << " did not end the saver";
  EXPECT_FALSE(IsWindow(SaverWindow)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Triggers, InputEndsUnprotectedSaver,
                         testing::Values(TriggerCase{"letter", true, 'A', {}},
                                         TriggerCase{"space", true, VK_SPACE, {}},
                                         TriggerCase{"shift", true, VK_SHIFT, {false, true, false}},
                                         TriggerCase{"alt+F4", true, VK_F4, {true, false, false}},
                                         TriggerCase{"F10", true, VK_F10, {}},
                                         TriggerCase{"left", false, 0, {}}, TriggerCase{"right", false, 1, {}},
                                         TriggerCase{"middle", false, 2, {}}),
                         [](const testing::TestParamInfo<TriggerCase>& info) {
                           // gtest accepts only letters, digits and underscores in a parameter's
                           // name, so "alt+F4" becomes "alt_F4". The cast is there because isalnum
                           // is undefined for negative char values.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST_F(SaverTest, ReleasesDoubleClicksAndCharactersDoNotEndTheSaver) {
  StartSaver();
  const UINT messages[] = {WM_KEYUP,         WM_SYSKEYUP,      WM_CHAR,       WM_SYSCHAR,
                           WM_LBUTTONUP,     WM_RBUTTONUP,     WM_MBUTTONUP,  WM_LBUTTONDBLCLK,
                           WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  for (UINT message : messages) {
    // One message at a time, each drained before the next, so that a failure names the message
    // that caused it.
    PostMessage(SaverWindow, message, 'A', 0);
    RunUntilIdle();
    EXPECT_TRUE(SaverAlive()) << "message 0x" << std::hex << message;
    // Checked besides the window being alive, because a close path that had begun would show here
    // first.
    EXPECT_EQ(closing, 0);
  }
}

// ---- The cursor nudge ----------------------------------------------------------------

struct NudgeCase {
  int x, y;
  int expectedX, expectedY;
};

class CursorNudge : public SaverTest, public testing::WithParamInterface<NudgeCase> {};

TEST_P(CursorNudge, LeavesTheCursorOneUpAndOneAcross) {
  const NudgeCase c = GetParam();
  StartSaver();
  // Only the press is scripted: it ends the saver by itself, and the cursor is read once the loop
  // has returned.
  Headless().ButtonDown(c.x, c.y, 0, 20);
  EXPECT_EQ(RunMessageLoop(), 0);
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, c.expectedX) << "pressed at " << c.x << "," << c.y;
  EXPECT_EQ(cursor.y, c.expectedY) << "pressed at " << c.x << "," << c.y;
}

// The expected places assume a 1024 by 768 screen. The right edge alone doesn't turn the nudge
// left: (1023, 400) would go to 1024 and is held at 1023. Only the corner, with y at 767 as well,
// goes left to 1022.
INSTANTIATE_TEST_SUITE_P(Places, CursorNudge,
                         testing::Values(NudgeCase{500, 400, 501, 399},     // one up, one right
                                         NudgeCase{1023, 767, 1022, 766},   // the corner: up and left
                                         NudgeCase{1023, 400, 1023, 399},   // right edge: kept on the screen
                                         NudgeCase{500, 767, 501, 766},     // bottom edge
                                         NudgeCase{0, 0, 1, 0}));           // top edge: kept on the screen

// ---- The close path and the password lock -------------------------------------------

TEST_F(SaverTest, KeyWhileThePromptIsUpStartsNoSecondPrompt) {
  Protect("secret");
  StartSaver();
  Headless().PressKey('A', {}, 10);
  HWND prompt = 0;
  bool promptShown = false;
  // Starts at -1 because the expected answer is 0: a probe that never ran can't pass for a message
  // that was swallowed.
  LRESULT keyResult = -1;
  LRESULT buttonResult = -1;
  HWND activeAfter = 0;
  Probe(100, [&] {
    prompt = ActiveLockDialog();
    promptShown = IsPrompt(prompt);
    // Sent straight to the window procedure, past the queue and the prompt's hold on the focus, so
    // that the saver itself must turn the input away while `closing` is 1.
    keyResult = SendMessage(SaverWindow, WM_KEYDOWN, 'B', 0);
    buttonResult = SendMessage(SaverWindow, WM_LBUTTONDOWN, 0, 0);
    activeAfter = ActiveLockDialog();
    EXPECT_EQ(closing, 1);
    // Without this the prompt would stay up; Escape refuses the check, after which `closing` must
    // be back to 0.
    Headless().PressKey(VK_ESCAPE, {}, 10);
  });
  PumpMessagesFor(1000);
  ASSERT_TRUE(promptShown);
  EXPECT_EQ(keyResult, 0);
  EXPECT_EQ(buttonResult, 0);
  EXPECT_EQ(activeAfter, prompt) << "a second prompt came up";
  EXPECT_TRUE(SaverAlive());
  EXPECT_EQ(closing, 0);
  EXPECT_EQ(GetFocus(), SaverWindow);
}

// A check started by a key leaves the anchor alone when it is refused, unlike one started by a
// movement, which clears it.
TEST_F(SaverTest, RefusedCheckAfterAKeyKeepsTheAnchor) {
  Protect("secret");
  StartSaver();
  Headless().MoveMouse(500, 400, 10);
  Headless().PressKey('A', {}, 50);
  Probe(150, [&] { Headless().PressKey(VK_ESCAPE); });
  PumpMessagesFor(400);
  ASSERT_TRUE(SaverAlive());
  EXPECT_EQ(moveAnchorSet, 1);
  EXPECT_EQ(moveAnchor.x, 500);
  EXPECT_EQ(moveAnchor.y, 400);

  // The old anchor still counts: four pixels from it starts a check.
  bool promptShown = false;
  // 2 + 2 = 4 from (500, 400), one more than the limit.
  Headless().MoveMouse(502, 402, 10);
  Probe(100, [&] {
    promptShown = IsPrompt(ActiveLockDialog());
    Headless().PressKey(VK_ESCAPE);
  });
  PumpMessagesFor(400);
  EXPECT_TRUE(promptShown);
  EXPECT_TRUE(SaverAlive());
}

TEST_F(SaverTest, RefusedCheckAfterAMovementDropsTheAnchor) {
  Protect("secret");
  StartSaver();
  Headless().MoveMouse(500, 400, 10);
  // 10 pixels from the anchor, so the movement itself starts the check.
  Headless().MoveMouse(510, 400, 50);
  bool promptShown = false;
  Probe(150, [&] {
    promptShown = IsPrompt(ActiveLockDialog());
    Headless().PressKey(VK_ESCAPE);
  });
  PumpMessagesFor(400);
  ASSERT_TRUE(promptShown);
  ASSERT_TRUE(SaverAlive());
  EXPECT_EQ(moveAnchorSet, 0);

  // The next movement, however far, only records a new anchor.
  HWND dialogAfter = 0;
  // Measured from the old anchor this would be 400 + 300 = 700 and bring up the prompt at once;
  // with the anchor dropped it counts as a first movement.
  Headless().MoveMouse(900, 700, 10);
  Probe(100, [&] { dialogAfter = ActiveLockDialog(); });
  PumpMessagesFor(300);
  EXPECT_EQ(dialogAfter, 0);
  EXPECT_TRUE(SaverAlive());
  EXPECT_EQ(moveAnchorSet, 1);
  EXPECT_EQ(moveAnchor.x, 900);
  EXPECT_EQ(moveAnchor.y, 700);
}

TEST_F(SaverTest, AltF4AsksForThePasswordAndItsCloseCommandIsSwallowed) {
  Protect("secret");
  StartSaver();
  // Alt+F4 counts as a key press like any other, so it leads to the password prompt and not
  // straight to a close.
  Headless().PressKey(VK_F4, {true, false, false}, 10);
  bool promptShown = false;
  Probe(100, [&] {
    promptShown = IsPrompt(ActiveLockDialog());
    Headless().PressKey(VK_ESCAPE);
  });
  PumpMessagesFor(400);
  EXPECT_TRUE(promptShown) << "Alt+F4 did not start the close path";
  EXPECT_TRUE(SaverAlive());

  // The close command itself, from the keyboard or the desktop, does nothing.
  EXPECT_EQ(SendMessage(SaverWindow, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
  EXPECT_EQ(SendMessage(SaverWindow, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
  // Lets anything the two commands might have posted take effect before the saver is checked.
  RunUntilIdle();
  EXPECT_TRUE(SaverAlive());
}

TEST_F(SaverTest, DesktopCloseRequestDoesNotEndTheSaver) {
  StartSaver();
  const std::vector<platform::NativeWindowId> natives = Headless().NativeWindows();
  ASSERT_EQ(natives.size(), 1u);
  // No password is set here, so it is not the lock that keeps the saver up: a close request from
  // the desktop is simply not one of the inputs that end it.
  Headless().RequestClose(natives[0], 10);
  PumpMessagesFor(200);
  EXPECT_TRUE(SaverAlive());
  EXPECT_FALSE(QuitReceived());
}

TEST_F(SaverTest, RightPasswordEndsTheSaverWithZero) {
  Protect("secret");
  StartSaver();
  Headless().PressKey('A', {}, 10);
  // The text can be typed only once the prompt is up, hence from a probe; Return follows 10 ms
  // later, behind the text.
  Probe(100, [&] {
    Headless().TypeText("secret");
    Headless().PressKey(VK_RETURN, {}, 10);
  });
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_FALSE(Headless().ScriptExhausted());
  EXPECT_FALSE(IsWindow(SaverWindow));
}

// ---- Activation and the cursor ---------------------------------------------------------

TEST_F(SaverTest, RefusesToBeDrawnInactiveOnlyWhileRunning) {
  StartSaver();
  // Answering 0 to a WM_NCACTIVATE that would deactivate refuses the change, so the window keeps
  // its active look.
  EXPECT_EQ(SendMessage(SaverWindow, WM_NCACTIVATE, 0, 0), 0);
  // Set by hand to stand for a close under way, when the message must get the default answer. It
  // is shared state, so it is put back afterwards.
  closing = 1;
  EXPECT_EQ(SendMessage(SaverWindow, WM_NCACTIVATE, 0, 0), DefWindowProc(SaverWindow, WM_NCACTIVATE, 0, 0));
  closing = 0;
}

TEST_F(SaverTest, CursorIsHiddenOverTheSaver) {
  StartSaver();
  // A first movement only records the anchor, so the saver is still up when the cursor is checked.
  Headless().MoveMouse(400, 300, 10);
  PumpMessagesFor(100);
  EXPECT_FALSE(Headless().CursorVisible());
}

TEST_F(SaverTest, DestroyingTheWindowEndsTheLoopWithZero) {
  StartSaver();
  // Goes around the input handling and the close path altogether; the quit message has to come
  // from the destruction itself.
  DestroyWindow(SaverWindow);
  RunUntilIdle();
  EXPECT_TRUE(QuitReceived());
  EXPECT_EQ(QuitCode(), 0);
}

}  // namespace
