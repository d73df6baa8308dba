// Reads window texts through GetWindowText, as a user would see them.
#include "tests/support/window_texts.h"

#include <algorithm>

#include "platform/user/user.h"

namespace gourdlight::testing {

// Takes a snapshot of a window's text: its caption, then one entry for each direct child in
// sibling order.
std::string WindowText(HWND window) {
  // Starts out as an empty string, so the result is still valid text if the call writes nothing.
  char text[512] = "";
  GetWindowText(window, text, sizeof text);
  return text;
}

bool ShownWindow::Has(const std::string& text) const {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

ShownWindow ActiveWindowNow() {
  ShownWindow shown;
  shown.window = GetActiveWindow();
  shown.caption = WindowText(shown.window);
  for (HWND child = GetWindow(shown.window, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT)) {
    shown.texts.push_back(WindowText(child));
  }
  return shown;
}

}  // namespace gourdlight::testing
