// A file of the source tree as text, for the tests that check what is
// installed beside the program (data/) against the program itself; "" when
// it cannot be read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace gourdlight::app {

inline std::string ReadSourceFile(const std::string& relativePath) {
  std::ifstream file(std::string(GOURDLIGHT_SOURCE_DIR) + "/" + relativePath);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace gourdlight::app
