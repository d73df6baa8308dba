// Pictures go to $GOURDLIGHT_PICTURE_DIR, else to the working directory.
#include "tests/support/picture_path.h"

#include <cstdlib>

namespace test_pictures {

std::string PathFor(const std::string& name) {
  const char* directory = std::getenv("GOURDLIGHT_PICTURE_DIR");
  if (directory == nullptr || *directory == '\0') return name;
  return std::string(directory) + "/" + name;
}

}  // namespace test_pictures
