// The configuration mode on the headless screen, as a picture: the page's
// test (tests/web) compares the web page's frame with it, so the dialog's
// text must come out in the page exactly as the desktop draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/kernel/module_resources.h"
#include "shell/win_main.h"
#include "tests/support/headless_fixture.h"

namespace gourdlight::testing {
namespace {

// The moment the picture shows, and the page's address for the same:
// "?c&size=800x600&after=0.5".
constexpr std::uint64_t kMomentMs = 500;

class ConfigurationDialogPictureTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    UseScreenSize(800, 600);
  }
};

TEST_F(ConfigurationDialogPictureTest, TheDialogHalfASecondIn) {
  std::string saved;
  std::size_t dialogPixels = 0;
  Headless().ObserveClock([&](std::uint64_t, std::uint64_t toMs) {
    // The first time the clock moves past the moment, the screen shows what
    // it shows at that moment.
    if (!saved.empty() || toMs <= kMomentMs) return;
    const std::vector<std::uint32_t> screen = Headless().Screenshot();
    dialogPixels = static_cast<std::size_t>(std::count(screen.begin(), screen.end(), 0xC0C0C0u));
    saved = SaveScreenshot("configuration-800x600.png");
    Headless().RequestTerminate(0);
  });
  WinMain(platform::kProgramInstance, 0, "/c", 1);
  Headless().ObserveClock(nullptr);
  ASSERT_FALSE(saved.empty());
  // The dialog's grey face covers most of its 600 x 450 or so pixels.
  EXPECT_GT(dialogPixels, 150'000u);
}

}  // namespace
}  // namespace gourdlight::testing
