// The backend's option words and how many values each takes.
#include "app/backend_option_words.h"

namespace gourdlight::app {

int BackendOptionValueCount(std::string_view word) {
  if (word == "--headless") return 0;
  if (word == "--scale" || word == "--backend") return 1;
  return -1;
}

}  // namespace gourdlight::app
