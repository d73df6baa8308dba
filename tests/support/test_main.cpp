// The main of every test program: the program's resources are installed
// once, as the process entry installs them, before any test runs.
#include <gtest/gtest.h>

#include "resources/program_resources.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  gourdlight::InstallProgramResources();
  return RUN_ALL_TESTS();
}
