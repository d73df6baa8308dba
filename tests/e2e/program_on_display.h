// A test on the shared X display, with a directory of its own that goes away
// after the test: the program started here reads and writes control.ini there.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xvfb_harness.h"

namespace gourdlight::e2e {

// The classic dialog face colour of the program's dialogs.
inline constexpr std::uint32_t kDialogFace = 0xC0C0C0;

// Where a window is on the screen.
struct ScreenBox {
  int x = 0, y = 0, width = 0, height = 0;
};

class ProgramOnDisplay : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program with `arguments`; it reads and writes control.ini in
  // home_, and `environment` ("NAME=value") comes on top.
  std::unique_ptr<Process> StartProgram(const std::vector<std::string>& arguments,
                                        std::vector<std::string> environment = {});

  // A screenshot of the whole screen, kept in home_ as `name`.png.
  bool Shot(const std::string& name, Image* image);
  // How much of the middle of the screen shows the dialog face colour; -1
  // when no screenshot could be taken.
  int DialogFaceInMiddle();
  // Waits for the configuration dialog's window and measures it.  The
  // display library may replace the X window once while it sets up its
  // renderer, so the window is looked up again after the dialog has been
  // drawn; the answer is the window that really shows it ("" when none did).
  std::string WaitForConfigurationDialog(Process& program, int timeoutMs, ScreenBox* where);

  std::unique_ptr<XDisplay> display_;
  std::string home_;
};

}  // namespace gourdlight::e2e
