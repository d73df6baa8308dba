// What a window shows, read back as text: its caption and the texts of its
// child windows in order, so that a test can check which message box or
// dialog is up and what it says.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace gourdlight::testing {

// GetWindowText of `window`, up to 511 characters.
std::string WindowText(HWND window);

struct ShownWindow {
  HWND window = 0;
  std::string caption;
  std::vector<std::string> texts;  // the children's texts, first child first

  bool Has(const std::string& text) const;
};

// The active window's caption and its children's texts, now.
ShownWindow ActiveWindowNow();

}  // namespace gourdlight::testing
