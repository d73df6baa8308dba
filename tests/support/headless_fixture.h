// HeadlessTest: the fixture for every behaviour test that needs windows,
// messages or the screen.  Each test starts clean: a fresh headless backend
// (1024x768 unless the test asks for another size), no windows, classes,
// timers, hooks or queued messages from earlier tests, the system palette as
// at start-up, and GOURDLIGHT_HOME pointing at an empty temporary profile
// directory (so control.ini is the test's own).
//
// Typical use:
//
//   TEST_F(HeadlessTest, EscapeClosesTheDialog) {
//     Headless().PressKey(VK_ESCAPE, {}, 50);    // 50 virtual ms from now
//     const std::int16_t result = DialogBox(...); // its modal loop reads the key
//     EXPECT_EQ(result, 0);
//   }
//
//   TEST_F(HeadlessTest, SaverRunsAMinute) {
//     ... create the window ...
//     PumpMessagesFor(60'000);                    // takes milliseconds
//     SaveScreenshot("saver-after-a-minute.png");
//   }
//
// The virtual clock only moves while the program waits (or when a test calls
// Headless().AdvanceClock), so nothing here depends on real time.  When the
// program waits with nothing scripted and no timer running, the backend ends
// it with WM_QUIT (exit code 3) and Headless().ScriptExhausted() is true.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "tests/support/temp_profile.h"

namespace gourdlight::testing {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts over on a screen of another size: call it first thing in a test
  // (or in the SetUp of a derived fixture, after HeadlessTest::SetUp).
  void UseScreenSize(int width, int height);

  platform::HeadlessBackend& Headless();
  const TempProfile& Profile() const { return *profile_; }

  // Reads and dispatches (with TranslateMessage) every message that is there
  // now, WM_PAINT and due timers included, without letting time pass; then
  // presents.  Stops at WM_QUIT, which it records.
  void RunUntilIdle();
  // The same, letting virtual time pass for `ms` milliseconds: timers tick
  // and scripted input arrives on the way.  Stops early at WM_QUIT.
  void PumpMessagesFor(std::uint64_t ms);
  // The program's own loop: GetMessage, TranslateMessage, DispatchMessage
  // until WM_QUIT; returns the quit code.
  int RunMessageLoop();

  // Whether a WM_QUIT has been read by RunUntilIdle or PumpMessagesFor, and
  // its code.
  bool QuitReceived() const { return quitCode_.has_value(); }
  int QuitCode() const { return quitCode_.value_or(-1); }

  // The composed screen (0x00RRGGBB), after presenting what changed.
  std::vector<std::uint32_t> Screenshot();
  std::uint32_t PixelAt(int x, int y);
  // Writes the screen as a PNG and returns its path: in
  // $GOURDLIGHT_SCREENSHOT_DIR if set, else in "screenshots" beside the
  // test program (in the build tree).  Empty on failure.
  std::string SaveScreenshot(const std::string& name);

 private:
  void StartFresh(int width, int height);

  std::unique_ptr<TempProfile> profile_;
  platform::HeadlessBackend* headless_ = nullptr;  // owned by the installed backend slot
  std::optional<int> quitCode_;
};

}  // namespace gourdlight::testing

using HeadlessTest = gourdlight::testing::HeadlessTest;
