// The saver started on an X display by a test, with what several tests of
// it share: the pumpkins' colour to look for on the screen, the stored
// password, waiting for the figures and for the prompt, and unlocking.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "password/password_encoding.h"
#include "program_on_display.h"
#include "xvfb_harness.h"

namespace gourdlight::e2e {

inline constexpr int kTimeoutMs = 15000;
inline constexpr char kPassword[] = "Lantern7";
// The root colour of the private displays: the desktop, which a saver must hide.
inline constexpr std::uint32_t kDesktopGreen = 0x00A000;

// The pumpkins' skin: strong red, a green well below it and little blue.
inline bool IsPumpkinOrange(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF;
  const int g = (pixel >> 8) & 0xFF;
  const int b = pixel & 0xFF;
  return r >= 140 && g >= 40 && g * 4 <= r * 3 && b * 2 <= g;
}

inline int CountPumpkinOrange(const Image& image) {
  int count = 0;
  for (std::uint32_t pixel : image.pixels) count += IsPumpkinOrange(pixel) ? 1 : 0;
  return count;
}

class SaverOnDisplay : public ProgramOnDisplay {
 protected:
  void TearDown() override {
    saver_.reset();
    ProgramOnDisplay::TearDown();
  }

  void WriteControlIni(const std::string& text) {
    FILE* file = std::fopen((home_ + "/control.ini").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }

  // Protection on, with kPassword stored in its encoded form.
  void StorePassword() {
    char encoded[kPasswordBufferSize] = {};
    std::strncpy(encoded, kPassword, sizeof encoded - 1);
    EncodePassword(encoded);
    WriteControlIni("[ScreenSaver.Gourdlight]\nPWProtected=1\n\n[ScreenSaver]\nPassword=" + std::string(encoded) +
                    "\n");
  }

  std::unique_ptr<Process> StartSaver() {
    return StartProgram(saverArguments_);
  }

  // Starts the saver and waits until it has covered the screen with figures.
  void StartAndWaitForFigures() {
    saver_ = StartSaver();
    ASSERT_TRUE(saver_);
    WaitForFigures();
  }

  // Waits until saver_, started already, has covered the screen with figures.
  void WaitForFigures() {
    const bool figures = WaitUntil(
        [&] {
          Image shot;
          return saver_->Running() && Shot("wait", &shot) && CountPumpkinOrange(shot) > 500;
        },
        kTimeoutMs, 200);
    ASSERT_TRUE(figures) << "no figures on the screen; stderr: " << saver_->Errors();
    window_ = WaitForWindowOf(*display_, saver_->Pid(), kTimeoutMs);
    ASSERT_FALSE(window_.empty());
  }

  bool WaitForPrompt() {
    return WaitUntil([&] { return DialogFaceInMiddle() > 3000; }, kTimeoutMs, 100);
  }

  bool WaitForNoDialog() {
    return WaitUntil([&] { return DialogFaceInMiddle() == 0; }, kTimeoutMs, 100);
  }

  // Keys already sent may still be on their way: a prompt or notice that
  // shows after them is cancelled with Escape (the notice closes the prompt
  // with it), until the screen has stayed free of dialogs for a while.
  void SettleWithoutDialog() {
    int quiet = 0;
    for (int round = 0; round < 40 && quiet < 5; ++round) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (DialogFaceInMiddle() > 3000) {
        SendKeys(*display_, window_, {"Escape"});
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    EXPECT_EQ(DialogFaceInMiddle(), 0) << "a dialog stayed up";
  }

  // Asks for the prompt with a key and types the right password into it.
  void UnlockWithPassword() {
    ASSERT_TRUE(SendKeys(*display_, window_, {"space"}));
    ASSERT_TRUE(WaitForPrompt()) << "the password prompt did not show";
    ASSERT_TRUE(TypeText(*display_, window_, kPassword));
    ASSERT_TRUE(SendKeys(*display_, window_, {"Return"}));
  }

  void ExpectExitWithZero() {
    int code = -1;
    ASSERT_TRUE(saver_->WaitForExit(kTimeoutMs, &code)) << "the saver did not end";
    EXPECT_EQ(code, 0) << saver_->Errors();
  }

  // A private display of `screens`, its roots painted kDesktopGreen: the
  // desktop that must not show.
  void UseDisplay(const std::vector<std::string>& screens) {
    std::string why;
    display_ = XDisplay::StartPrivate(screens, &why);
    if (!display_) GTEST_SKIP() << why;
    for (std::size_t screen = 0; screen < screens.size(); ++screen) {
      ASSERT_TRUE(RunTool({"xsetroot", "-display", display_->Name() + "." + std::to_string(screen), "-solid",
                           "#00A000"},
                          *display_));
    }
  }

  std::vector<std::string> saverArguments_{"/s"};
  std::unique_ptr<Process> saver_;
  std::string window_;
};

}  // namespace gourdlight::e2e
