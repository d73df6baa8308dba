// The SDL backend's one mapping of pointer buttons, without a display: X's
// buttons (what covers and the lock's backstop hear) and SDL's buttons and
// wheel become the platform's left, right and middle.
#include <gtest/gtest.h>

#include "platform/backend/sdl/sdl_buttons.h"

namespace platform::sdl {
namespace {

using Kind = InputEvent::Kind;

struct XButtonCase {
  unsigned xButton;
  bool press;
  int count;
  Kind first;
  int button;
};

TEST(SdlButtons, XButtonsBecomeThePlatformsThreeAndTheWheelAClick) {
  const XButtonCase cases[] = {
      {1, true, 1, Kind::ButtonDown, 0},  {1, false, 1, Kind::ButtonUp, 0},  {2, true, 1, Kind::ButtonDown, 2},
      {3, true, 1, Kind::ButtonDown, 1},  {3, false, 1, Kind::ButtonUp, 1},  {8, true, 1, Kind::ButtonDown, 2},
      {9, false, 1, Kind::ButtonUp, 2},
      // The wheel's four directions: a whole click on the press, nothing on
      // the release that follows it.
      {4, true, 2, Kind::ButtonDown, 2},  {5, true, 2, Kind::ButtonDown, 2}, {6, true, 2, Kind::ButtonDown, 2},
      {7, true, 2, Kind::ButtonDown, 2},  {4, false, 0, Kind::ButtonUp, 0},  {7, false, 0, Kind::ButtonUp, 0},
  };
  for (const XButtonCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "X button " << c.xButton << (c.press ? " pressed" : " released"));
    InputEvent base;
    base.window = 7;
    base.x = 120;
    base.y = 45;
    InputEvent out[2];
    ASSERT_EQ(PlatformEventsOfXButton(c.xButton, c.press, base, out), c.count);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(out[i].kind, i == 0 ? c.first : Kind::ButtonUp);
      EXPECT_EQ(out[i].button, c.button);
      EXPECT_EQ(out[i].window, 7u);
      EXPECT_EQ(out[i].x, 120);
      EXPECT_EQ(out[i].y, 45);
    }
  }
}

TEST(SdlButtons, SdlsWheelIsTheSameClickAsXsAndItsButtonsTheSameButtons) {
  InputEvent base;
  base.x = 3;
  base.y = 4;
  InputEvent fromSdl[2];
  InputEvent fromX[2];
  ASSERT_EQ(PlatformEventsOfWheel(base, fromSdl), 2);
  ASSERT_EQ(PlatformEventsOfXButton(5, true, base, fromX), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(fromSdl[i].kind, fromX[i].kind);
    EXPECT_EQ(fromSdl[i].button, fromX[i].button);
    EXPECT_EQ(fromSdl[i].x, 3);
  }
  // SDL numbers X's buttons 1 to 3 as X does, and its side buttons X1 and
  // X2 are X's 8 and 9.
  const struct {
    Uint8 sdl;
    unsigned x;
  } same[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_RIGHT, 3}, {SDL_BUTTON_X1, 8}, {SDL_BUTTON_X2, 9}};
  for (const auto& pair : same) {
    InputEvent out[2];
    ASSERT_EQ(PlatformEventsOfXButton(pair.x, true, base, out), 1);
    EXPECT_EQ(PlatformButtonOfSdl(pair.sdl), out[0].button) << "SDL button " << int{pair.sdl};
  }
}

}  // namespace
}  // namespace platform::sdl
