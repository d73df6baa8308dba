// The unprotected saver ends on a key or a button wherever the input goes:
// another program that took the keyboard focus, or holds the pointer, does
// not keep the person at the screen from ending it.
#include <gtest/gtest.h>

#include <string>

#include "saver_on_display.h"
#include "second_client.h"
#include "xvfb_harness.h"

namespace gourdlight::e2e {
namespace {

enum class Elsewhere { KeyIntoAFocusedWindow, ClickIntoAPointerGrab };

class InputAnywhere : public SaverOnDisplay, public testing::WithParamInterface<Elsewhere> {};

TEST_P(InputAnywhere, EndsTheUnprotectedSaver) {
  std::string why;
  auto other = SecondClient::Connect(*display_, &why);
  if (!other) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForFigures());
  if (GetParam() == Elsewhere::KeyIntoAFocusedWindow) {
    // Nothing holds the keyboard, so the other window gets the key as well.
    EXPECT_EQ(other->TypeIntoItsWindow({"a"}), 1);
  } else {
    // Grabbed where the pointer already is: no movement reaches the saver.
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(WindowGeometry(*display_, window_, &x, &y, &width, &height));
    ASSERT_TRUE(MoveMouse(*display_, x + width / 2, y + height / 2));
    ASSERT_TRUE(other->MovePointerUnseen(x + width / 2, y + height / 2));
    ASSERT_TRUE(other->Click(1));
  }
  ExpectExitWithZero();
}

INSTANTIATE_TEST_SUITE_P(Saver, InputAnywhere,
                         testing::Values(Elsewhere::KeyIntoAFocusedWindow, Elsewhere::ClickIntoAPointerGrab),
                         [](const testing::TestParamInfo<Elsewhere>& info) {
                           return info.param == Elsewhere::KeyIntoAFocusedWindow ? "KeyIntoAFocusedWindow"
                                                                                  : "ClickIntoAPointerGrab";
                         });

}  // namespace
}  // namespace gourdlight::e2e
