// The process entry.  For now it only installs the program's resources;
// the run modes arrive with the saver shell.
#include <cstdio>

#include "resources/program_resources.h"

int main(int argc, char** argv) {
  gourdlight::InstallProgramResources();
  std::fprintf(stderr, "gourdlight: not ready yet\n");
  return 1;
}
