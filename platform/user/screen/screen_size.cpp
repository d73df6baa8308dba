// A screen that changes its size: the backend shows the saver in a window
// that someone else resizes.  The windows made to cover the screen (topmost,
// unowned, at its top-left corner) are resized with it through SetWindowPos,
// so each gets the ordinary WM_SIZE and its procedure can measure again.
#include <vector>

#include "platform/user/windows/window_manager.h"

namespace platform::user {

void FollowScreenSize(int width, int height) {
  // Copied first: a window procedure may change the z-order while it
  // answers WM_SIZE.
  const std::vector<HWND> topLevels = TopLevelWindows();
  for (HWND handle : topLevels) {
    const Window* window = LookupWindow(handle);
    if (window == nullptr || window->owner != 0 || (window->exStyle & WS_EX_TOPMOST) == 0) continue;
    if (window->rect.left > 0 || window->rect.top > 0) continue;
    SetWindowPos(handle, 0, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace platform::user
