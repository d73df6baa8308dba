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

  std::unique_ptr<XDisplay> display_;
  std::string home_;
};

}  // namespace gourdlight::e2e
