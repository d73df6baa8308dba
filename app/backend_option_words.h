// Which words of the command line belong to the backend, so that the
// program's own option reader can hand them on whole without knowing what
// they mean; backend_choice.h reads them.
#pragma once

#include <string_view>

namespace gourdlight::app {

// How many values follow `word` on the command line when it is one of the
// backend's options ("--scale" and "--backend" take 1, "--headless" none),
// or -1 when it is not one of them.
int BackendOptionValueCount(std::string_view word);

}  // namespace gourdlight::app
