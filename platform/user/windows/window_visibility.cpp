// Showing and hiding windows.  Showing a top-level window activates it
// (unless asked not to) and gives an unowned one its native window (and an
// owned one that does not fit inside its owner's a native window of its own); hiding
// takes the native window away and hands activation, focus and capture on.
// Minimized and maximized states do not exist here: those commands show the
// window as it is.
#include "platform/user/windows/window_manager.h"

using namespace platform::user;

BOOL ShowWindow(HWND window, std::int16_t command) {
  Window* record = LookupWindow(window);
  if (record == nullptr || window == DesktopWindowHandle()) return FALSE;
  const bool wasVisible = (record->style & WS_VISIBLE) != 0;
  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    SendMessage(window, WM_SHOWWINDOW, FALSE, 0);
    if ((record = LookupWindow(window)) == nullptr) return TRUE;
    const bool wasShowing = IsShowing(*record);
    record->style &= ~WS_VISIBLE;
    if (IsTopLevel(*record)) {
      DropNativeWindow(*record);
      if (record->owner != 0) MarkDirty(*record);
    } else if (Window* parent = LookupWindow(record->parent); parent != nullptr && wasShowing) {
      InvalidateWindowTree(*parent, &record->rect, true);
    }
    OnWindowGoing(*record);
    return TRUE;
  }

  if (!wasVisible) {
    SendMessage(window, WM_SHOWWINDOW, TRUE, 0);
    if ((record = LookupWindow(window)) == nullptr) return FALSE;
    record->style |= WS_VISIBLE;
    if (IsTopLevel(*record)) {
      EnsureBackingBuffer(*record);
      SyncNativeWindow(*record);
    }
    InvalidateFrame(*record);
    InvalidateWindowTree(*record, nullptr, true);
    MarkDirty(*record);
  }
  if (IsTopLevel(*record) && command != SW_SHOWNOACTIVATE) ActivateWindow(record, WA_ACTIVE);
  return wasVisible ? TRUE : FALSE;
}
