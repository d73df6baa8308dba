// The real program in saver mode on a Wayland desktop: a headless sway with
// two outputs of different sizes, the saver started with "/s" as swayidle
// would, looked at with grim, typed at with a virtual keyboard, and judged
// by what the outputs show and the exit code.  Every output shows a night,
// each its own.  With protection on it must lock the session: no pixel of
// the desktop while it runs, none after it is killed, and the desktop back
// only after the right password.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "password/password_encoding.h"
#include "tests/support/picture_path.h"
#include "tests/wayland/sway_session.h"

namespace gourdlight::wayland_e2e {
namespace {

constexpr int kTimeoutMs = 15000;
constexpr char kPassword[] = "Lantern7";
constexpr std::uint32_t kDialogFace = 0xC0C0C0;

// The first output is the saver's screen; the second is only covered.
constexpr int kFirstWidth = 1280;
constexpr int kFirstHeight = 720;
constexpr int kSecondWidth = 960;
constexpr int kSecondHeight = 540;

bool IsPumpkinOrange(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF;
  const int g = (pixel >> 8) & 0xFF;
  const int b = pixel & 0xFF;
  return r >= 140 && g >= 40 && g * 4 <= r * 3 && b * 2 <= g;
}

// Pumpkin pixels in the box of [left, right) x [top, bottom) of the desktop.
int PumpkinPixelsIn(const Image& image, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y < bottom && y < image.height; ++y)
    for (int x = left; x < right && x < image.width; ++x) count += IsPumpkinOrange(image.At(x, y)) ? 1 : 0;
  return count;
}

int PumpkinPixelsOnFirstOutput(const Image& image) { return PumpkinPixelsIn(image, 0, 0, kFirstWidth, kFirstHeight); }

int PumpkinPixelsOnSecondOutput(const Image& image) {
  return PumpkinPixelsIn(image, kFirstWidth, 0, kFirstWidth + kSecondWidth, kSecondHeight);
}

// How many pixels of the second output's night differ from the first's
// night at the same place (its top-left corner of the second's size).
int PixelsUnlikeTheFirstNight(const Image& image) {
  int count = 0;
  for (int y = 0; y < kSecondHeight && y < image.height; ++y)
    for (int x = 0; x < kSecondWidth && kFirstWidth + x < image.width; ++x)
      count += image.At(x, y) != image.At(kFirstWidth + x, y) ? 1 : 0;
  return count;
}

// How many pixels of the second output differ between two shots.
int SecondOutputPixelsChanged(const Image& before, const Image& after) {
  int count = 0;
  for (int y = 0; y < kSecondHeight && y < before.height && y < after.height; ++y)
    for (int x = kFirstWidth; x < kFirstWidth + kSecondWidth && x < before.width && x < after.width; ++x)
      count += before.At(x, y) != after.At(x, y) ? 1 : 0;
  return count;
}

// The processes that draw a night for the saver `saver` (their --helper-of
// names it).
std::vector<pid_t> HelpersOf(pid_t saver) {
  const std::string wanted = std::string("--helper-of") + '\0' + std::to_string(saver) + '\0';
  std::vector<pid_t> helpers;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::ifstream file(entry.path() / "cmdline", std::ios::binary);
    const std::string words((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (words.find(wanted) != std::string::npos) helpers.push_back(std::atoi(entry.path().filename().c_str()));
  }
  return helpers;
}

bool HelperOfRuns(pid_t saver) { return !HelpersOf(saver).empty(); }

class SaverOnSway : public testing::Test {
 protected:
  // sway's own configuration lines for the test's desktop.
  virtual std::string ExtraConfig() const { return {}; }

  void SetUp() override {
    std::string why;
    sway_ = SwaySession::Start(&why, ExtraConfig());
    if (!sway_) GTEST_SKIP() << why;
    ASSERT_TRUE(sway_->AddOutput("HEADLESS-2", "960x540", kFirstWidth, 0)) << "the second output did not show";
  }

  // The test's one virtual keyboard, made at the first use.
  VirtualKeyboard& Keyboard() {
    VirtualKeyboard* keyboard = sway_->Keyboard();
    EXPECT_NE(keyboard, nullptr) << "no virtual keyboard";
    static VirtualKeyboard none(nullptr);
    return keyboard != nullptr ? *keyboard : none;
  }

  static std::string NoSessionLock() {
    return "sway " + SwaySession::SwayVersion() + " offers no ext-session-lock-v1 (sway 1.8 does)";
  }

  void StorePassword() {
    char encoded[kPasswordBufferSize] = {};
    std::strncpy(encoded, kPassword, sizeof encoded - 1);
    EncodePassword(encoded);
    sway_->WriteFile("control.ini", "[ScreenSaver.Gourdlight]\nPWProtected=1\n\n[ScreenSaver]\nPassword=" +
                                        std::string(encoded) + "\n");
  }

  // Starts the saver and waits until both outputs are covered, each with
  // the night; the milliseconds that took go to `tookMs`.
  std::unique_ptr<UserProcess> StartAndWaitForCover(long* tookMs = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    auto saver = sway_->Start({GOURDLIGHT_BINARY, "/s"});
    EXPECT_TRUE(saver);
    if (!saver) return nullptr;
    Image shot;
    const bool covered = e2e::WaitUntil(
        [&] {
          return saver->Running() && sway_->Screenshot("cover", &shot) && DesktopPixels(shot) == 0 &&
                 PumpkinPixelsOnFirstOutput(shot) > 500 && PumpkinPixelsOnSecondOutput(shot) > 300;
        },
        kTimeoutMs, 50);
    if (tookMs != nullptr) {
      *tookMs = static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    }
    EXPECT_TRUE(covered) << "the outputs were not covered with the night, each; stderr: " << saver->Errors()
                         << "; pumpkin pixels on the first " << PumpkinPixelsOnFirstOutput(shot) << ", second "
                         << PumpkinPixelsOnSecondOutput(shot);
    return saver;
  }

  // The second output's night moves from one shot to the next, and it is
  // not the first output's night.
  void ExpectTheSecondOutputsOwnMovingNight(const char* picture) {
    Image first;
    ASSERT_TRUE(sway_->Screenshot("night", &first));
    Image later;
    const bool moved = e2e::WaitUntil(
        [&] {
          return sway_->Screenshot("night-later", &later) && DesktopPixels(later) == 0 &&
                 PumpkinPixelsOnSecondOutput(later) > 300 && SecondOutputPixelsChanged(first, later) > 200;
        },
        kTimeoutMs, 100);
    EXPECT_TRUE(moved) << "the second output's night stood still";
    EXPECT_GT(PixelsUnlikeTheFirstNight(later), 2000) << "the second output shows the first output's night";
    // Kept for people to look at: both outputs, each with its night.
    std::filesystem::copy_file(sway_->Home() + "/night-later.png", test_pictures::PathFor(picture),
                               std::filesystem::copy_options::overwrite_existing);
  }

  bool PromptShows(int timeoutMs = kTimeoutMs) {
    Image shot;
    const bool shown = e2e::WaitUntil(
        [&] {
          return sway_->Screenshot("prompt", &shot) &&
                 shot.CountOf(kDialogFace, kFirstWidth / 4, kFirstHeight / 4, kFirstWidth * 3 / 4,
                              kFirstHeight * 3 / 4) > 3000;
        },
        timeoutMs, 100);
    // Kept for people to look at: the prompt over the night, both outputs.
    if (shown) std::filesystem::copy_file(sway_->Home() + "/prompt.png", test_pictures::PathFor("wayland_prompt.png"),
                                          std::filesystem::copy_options::overwrite_existing);
    return shown;
  }

  void Unlock(UserProcess& saver) {
    ASSERT_TRUE(Keyboard().Press("space"));
    ASSERT_TRUE(PromptShows()) << "the password prompt did not show";
    TypeThePasswordAndExpectTheEnd(saver);
  }

  // A keyboard that has only just joined the seat reaches a saver on SDL
  // once SDL has taken it up, which nothing outside the saver can see: Shift,
  // which types nothing into the prompt, is pressed until the prompt shows.
  bool WakeThePromptWithShift() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (!Keyboard().Press("Shift_L")) return false;
      if (PromptShows(1500)) return true;
    }
    return false;
  }

  void TypeThePasswordAndExpectTheEnd(UserProcess& saver) {
    ASSERT_TRUE(Keyboard().Type(kPassword));
    ASSERT_TRUE(Keyboard().Press("Return"));
    int code = -1;
    ASSERT_TRUE(saver.WaitForExit(kTimeoutMs, &code)) << "the right password did not end the saver";
    EXPECT_EQ(code, 0) << saver.Errors();
  }

  void ExpectDesktopBack() {
    Image shot;
    EXPECT_TRUE(e2e::WaitUntil(
        [&] { return sway_->Screenshot("after", &shot) && DesktopPixels(shot) >= kFirstWidth * kFirstHeight; },
        kTimeoutMs, 100))
        << "the desktop did not come back";
  }

  void ExpectNoDesktopFor(int milliseconds, const char* when) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    int shots = 0;
    while (std::chrono::steady_clock::now() < end) {
      Image shot;
      ASSERT_TRUE(sway_->Screenshot("locked", &shot));
      ASSERT_EQ(DesktopPixels(shot), 0) << when;
      ++shots;
    }
    EXPECT_GT(shots, 0);
  }

  std::unique_ptr<SwaySession> sway_;
};

TEST_F(SaverOnSway, UnprotectedCoversBothOutputsAndAKeyEndsItWithZeroWhicheverOutputHasTheFocus) {
  Keyboard();
  for (const char* focused : {"HEADLESS-1", "HEADLESS-2"}) {
    ASSERT_TRUE(sway_->Message({"focus", "output", focused}));
    auto saver = StartAndWaitForCover();
    ASSERT_TRUE(saver);
    ExpectTheSecondOutputsOwnMovingNight("wayland_cover_two_outputs.png");
    ASSERT_TRUE(Keyboard().Press("a"));
    int code = -1;
    ASSERT_TRUE(saver->WaitForExit(kTimeoutMs, &code)) << "a key did not end the saver; focus on " << focused;
    EXPECT_TRUE(e2e::WaitUntil([&] { return !HelperOfRuns(saver->Pid()); }, kTimeoutMs, 50))
        << "a night's helper outlived the saver";
    EXPECT_EQ(code, 0) << saver->Errors();
    ExpectDesktopBack();
  }
}

// A turn of the wheel ends the saver as a click does; a pointer that is
// there from the start and only rests on the saver does not.
TEST_F(SaverOnSway, UnprotectedEndsWithATurnOfTheWheel) {
  VirtualPointer* pointer = sway_->Pointer();
  ASSERT_NE(pointer, nullptr) << "no virtual pointer";
  auto saver = StartAndWaitForCover();
  ASSERT_TRUE(saver);
  int code = -1;
  EXPECT_FALSE(saver->WaitForExit(1000, &code)) << "the saver ended before the wheel turned";
  ASSERT_TRUE(pointer->Wheel(1));
  ASSERT_TRUE(saver->WaitForExit(kTimeoutMs, &code)) << "turning the wheel did not end the saver";
  EXPECT_EQ(code, 0) << saver->Errors();
}

// A desktop with a panel along the top, painted in the desktop's colour so
// that any of it left showing counts.
class SaverOnSwayWithPanel : public SaverOnSway {
 protected:
  std::string ExtraConfig() const override {
    return "bar {\n  position top\n  colors {\n    background #3465a4\n    statusline #3465a4\n  }\n}\n";
  }
};

TEST_F(SaverOnSwayWithPanel, UnprotectedCoversThePanelToo) {
  // The panel is there once the windows' area starts below it.
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        std::string workspaces;
        if (!sway_->Message({"-t", "get_workspaces"}, &workspaces)) return false;
        const std::size_t rect = workspaces.find("\"rect\"");
        const std::size_t y = workspaces.find("\"y\": ", rect);
        return rect != std::string::npos && y != std::string::npos && std::atoi(workspaces.c_str() + y + 5) > 0;
      },
      kTimeoutMs, 100))
      << "the panel did not show";
  Keyboard();
  auto saver = StartAndWaitForCover();
  ASSERT_TRUE(saver);
  ASSERT_TRUE(Keyboard().Press("a"));
  int code = -1;
  ASSERT_TRUE(saver->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 0) << saver->Errors();
}

// Through SDL2 on Wayland (as --backend sdl runs it), a keyboard that joins
// the seat only after the saver started still types the password.
TEST_F(SaverOnSway, SdlOnWaylandTypesThePasswordWithAKeyboardThatCameLater) {
  StorePassword();
  auto saver = sway_->Start({GOURDLIGHT_BINARY, "--backend", "sdl", "/s"}, {"SDL_VIDEODRIVER=wayland"});
  ASSERT_TRUE(saver);
  Image shot;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return saver->Running() && sway_->Screenshot("sdl", &shot) && PumpkinPixelsOnFirstOutput(shot) > 500; },
      kTimeoutMs, 100))
      << "the saver did not show; stderr: " << saver->Errors();
  ASSERT_TRUE(WakeThePromptWithShift()) << "the password prompt did not show";
  TypeThePasswordAndExpectTheEnd(*saver);
}

TEST_F(SaverOnSway, ProtectedLocksEveryOutputAndOnlyTheRightPasswordUnlocks) {
  if (!SwaySession::OffersSessionLock()) GTEST_SKIP() << NoSessionLock();
  StorePassword();
  Keyboard();
  long tookMs = 0;
  auto saver = StartAndWaitForCover(&tookMs);
  ASSERT_TRUE(saver);
  std::printf("locked and showing the night on both outputs %ld ms after the start\n", tookMs);
  ExpectTheSecondOutputsOwnMovingNight("wayland_lock_two_outputs.png");
  // A wrong password: the notice, then the saver runs on, still locked.
  ASSERT_TRUE(Keyboard().Press("space"));
  ASSERT_TRUE(PromptShows());
  ASSERT_TRUE(Keyboard().Type("pumpkin"));
  ASSERT_TRUE(Keyboard().Press("Return"));
  ASSERT_TRUE(Keyboard().Press("Return"));  // the notice
  ExpectNoDesktopFor(1500, "a wrong password let the desktop show");
  EXPECT_TRUE(saver->Running());
  Unlock(*saver);
  ExpectDesktopBack();
}

TEST_F(SaverOnSway, KilledWhileLockedStaysLockedAndANewSaverTakesTheLockOver) {
  if (!SwaySession::OffersSessionLock()) GTEST_SKIP() << NoSessionLock();
  StorePassword();
  Keyboard();
  auto first = StartAndWaitForCover();
  ASSERT_TRUE(first);
  const pid_t killed = first->Pid();
  first->Signal(SIGKILL);
  ASSERT_TRUE(first->WaitForExit(kTimeoutMs, nullptr));
  ExpectNoDesktopFor(1500, "the desktop showed after the saver was killed");
  EXPECT_TRUE(e2e::WaitUntil([&] { return !HelperOfRuns(killed); }, kTimeoutMs, 50))
      << "a night's helper outlived the killed saver";
  auto second = StartAndWaitForCover();
  ASSERT_TRUE(second);
  Unlock(*second);
  ExpectDesktopBack();
}

// An output added while locked gets a night too, and an output whose
// helper dies shows black, still locked, until a new helper draws it.
TEST_F(SaverOnSway, AnOutputAddedWhileLockedShowsANightAndAKilledHelperIsReplaced) {
  if (!SwaySession::OffersSessionLock()) GTEST_SKIP() << NoSessionLock();
  StorePassword();
  Keyboard();
  auto saver = StartAndWaitForCover();
  ASSERT_TRUE(saver);
  constexpr int kThirdLeft = kFirstWidth + kSecondWidth;
  ASSERT_TRUE(sway_->AddOutput("HEADLESS-3", "640x480", kThirdLeft, 0, false));
  Image shot;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        return sway_->Screenshot("third", &shot) && DesktopPixels(shot) == 0 &&
               PumpkinPixelsIn(shot, kThirdLeft, 0, kThirdLeft + 640, 480) > 300;
      },
      kTimeoutMs, 100))
      << "the output added while locked shows no night";
  // Every helper of this saver killed: the nights come back, the desktop never shows.
  ASSERT_EQ(HelpersOf(saver->Pid()).size(), 2u);
  for (pid_t helper : HelpersOf(saver->Pid())) kill(helper, SIGKILL);
  ExpectNoDesktopFor(500, "a killed helper let the desktop show");
  EXPECT_TRUE(saver->Running());
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        return sway_->Screenshot("replaced", &shot) && DesktopPixels(shot) == 0 &&
               PumpkinPixelsOnSecondOutput(shot) > 300 && PumpkinPixelsIn(shot, kThirdLeft, 0, kThirdLeft + 640, 480) > 300;
      },
      kTimeoutMs, 100))
      << "no new helper drew the nights again";
  Unlock(*saver);
  ExpectDesktopBack();
}

TEST_F(SaverOnSway, TerminatedWhileLockedStaysLocked) {
  if (!SwaySession::OffersSessionLock()) GTEST_SKIP() << NoSessionLock();
  StorePassword();
  auto saver = StartAndWaitForCover();
  ASSERT_TRUE(saver);
  const pid_t terminated = saver->Pid();
  ASSERT_FALSE(HelpersOf(terminated).empty());
  saver->Signal(SIGTERM);
  int code = -1;
  ASSERT_TRUE(saver->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 128 + SIGTERM);
  ExpectNoDesktopFor(1500, "a signal unlocked the session");
  EXPECT_TRUE(e2e::WaitUntil([&] { return !HelperOfRuns(terminated); }, kTimeoutMs, 50))
      << "a night's helper outlived the terminated saver";
}

// Where the compositor offers no session lock the protected saver refuses,
// and so it does when another locker holds the session.
TEST_F(SaverOnSway, ProtectedWithoutASessionLockExitsFourAndLeavesTheDesktop) {
  StorePassword();
  if (SwaySession::OffersSessionLock()) {
    // swaylock -f goes to the background once it holds the lock; its colour
    // is the desktop's, so the screen looks as the desktop did.
    auto other = sway_->Start({"swaylock", "-f", "--color", "3465a4"});
    ASSERT_TRUE(other);
    int locked = -1;
    ASSERT_TRUE(other->WaitForExit(kTimeoutMs, &locked));
    ASSERT_EQ(locked, 0) << "swaylock could not lock: " << other->Errors();
  }
  auto saver = sway_->Start({GOURDLIGHT_BINARY, "/s"});
  ASSERT_TRUE(saver);
  int code = -1;
  ASSERT_TRUE(saver->WaitForExit(kTimeoutMs, &code)) << "the protected saver did not give up";
  EXPECT_EQ(code, 4) << saver->Errors();
  EXPECT_NE(saver->Errors().find("gourdlight: "), std::string::npos);
  Image shot;
  ASSERT_TRUE(sway_->Screenshot("refused", &shot));
  EXPECT_GE(DesktopPixels(shot), kFirstWidth * kFirstHeight + kSecondWidth * kSecondHeight);
}

}  // namespace
}  // namespace gourdlight::wayland_e2e
