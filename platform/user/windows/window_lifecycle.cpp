// Creating and destroying windows.  Creation sends WM_NCCREATE and WM_CREATE
// with the CREATESTRUCT and fails (0) when either refuses; destruction takes
// the owned popups first, then WM_DESTROY, the children, WM_NCDESTROY, and
// leaves the handle dead so that every later call on it fails quietly.  A
// test can make the next creation fail.
#include <algorithm>

#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

int cascade = 0;  // where the next CW_USEDEFAULT window goes
// The next CreateWindowEx call uses this up, so only one creation fails for each request.
bool failNextWindow = false;

// An overlapped window asking for the default place is put in a cascade;
// other windows asking for it get the screen's corner.
void ChooseDefaultPlace(DWORD style, std::int16_t& x, std::int16_t& y, std::int16_t& width, std::int16_t& height) {
  const bool overlapped = (style & (WS_POPUP | WS_CHILD)) == 0;
  const int screenWidth = HasBackend() ? CurrentBackend().ScreenWidth() : 640;
  const int screenHeight = HasBackend() ? CurrentBackend().ScreenHeight() : 480;
  // x alone decides: when it is CW_USEDEFAULT, whatever y holds is replaced too. The cascade steps
  // from 24 to 192 (24 + 24 * 7), and the ninth window starts at 24 again.
  if (x == CW_USEDEFAULT) {
    if (overlapped) {
      x = Wrap16(24 + 24 * (cascade % 8));
      y = Wrap16(24 + 24 * (cascade % 8));
      ++cascade;
    } else {
      x = 0;
      y = 0;
    }
  }
  // Here width decides for both. On a 640 by 480 screen an overlapped window gets 480 by 360;
  // other windows get no size at all.
  if (width == CW_USEDEFAULT) {
    width = overlapped ? Wrap16(screenWidth * 3 / 4) : 0;
    height = overlapped ? Wrap16(screenHeight * 3 / 4) : 0;
  }
}

// The window disappears from the screen without WM_SHOWWINDOW, as during
// destruction.
void HideForDestruction(Window& window) {
  if ((window.style & WS_VISIBLE) == 0) return;
  // This must be read before WS_VISIBLE is cleared, since IsShowing depends on that bit. Something
  // needs repainting only if the window could really be seen.
  const bool wasShowing = IsShowing(window);
  window.style &= ~WS_VISIBLE;
  OnWindowGoing(window);
  if (!wasShowing) return;
  if (IsTopLevel(window)) {
    MarkDirty(window);
  } else if (Window* parent = LookupWindow(window.parent)) {
    InvalidateWindowTree(*parent, &window.rect, true);
  }
}

}  // namespace

void FailNextCreateWindowForTesting() { failNextWindow = true; }

void ResetWindowCreationForTesting() {
  failNextWindow = false;
  cascade = 0;
}

}  // namespace platform::user

using namespace platform::user;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, std::int16_t x, std::int16_t y,
                    std::int16_t width, std::int16_t height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    LPVOID param) {
  if (failNextWindow) {
    failNextWindow = false;
    return 0;
  }
  WindowClass* windowClass = FindClass(className, instance);
  if (windowClass == nullptr) return 0;
  const bool child = (style & WS_CHILD) != 0;
  Window* parentRecord = LookupWindow(parent);
  // A child must have a live parent other than the desktop. Other windows may go without one, but
  // a handle that is neither 0 nor live still fails.
  if (child && (parentRecord == nullptr || parent == DesktopWindowHandle())) return 0;
  if (!child && parent != 0 && parent != DesktopWindowHandle() && parentRecord == nullptr) return 0;
  // An overlapped window always has a caption.
  if ((style & (WS_POPUP | WS_CHILD)) == 0) style |= WS_CAPTION;
  ChooseDefaultPlace(style, x, y, width, height);

  Window& window = NewWindowRecord();
  const HWND handle = window.handle;
  window.windowClass = windowClass;
  window.procedure = windowClass->info.lpfnWndProc;
  // The window starts hidden whatever was asked, so it is not shown while its creation messages
  // run. The local style keeps WS_VISIBLE for the CREATESTRUCT and for the ShowWindow at the end.
  window.style = style & ~WS_VISIBLE;
  window.exStyle = exStyle;
  window.instance = instance;
  // A negative width or height gives an empty rectangle: x = 10 with width -5 ends at right = 10.
  window.rect = RECT{x, y, Wrap16(x + std::max<int>(width, 0)), Wrap16(y + std::max<int>(height, 0))};
  window.extra.assign(static_cast<std::size_t>(std::max<int>(windowClass->info.cbWndExtra, 0)), 0);
  if (child) {
    window.parent = parent;
    window.id = menuOrId;
    parentRecord->children.push_back(handle);
  } else {
    // An owner is always a top-level window, so when a child is given as the parent, the window
    // that holds it becomes the owner.
    Window* ownerTop = (parent == DesktopWindowHandle()) ? nullptr : TopLevelOf(parentRecord);
    window.owner = ownerTop ? ownerTop->handle : 0;
    AddTopLevel(window);
    EnsureBackingBuffer(window);
  }

  // This lives on the stack and its address is good only during the two sends below. It carries
  // the place and size after the defaults were filled in.
  CREATESTRUCT create{};
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menuOrId;
  create.hwndParent = parent;
  create.cy = height;
  create.cx = width;
  create.y = y;
  create.x = x;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  const LPARAM createAddress = reinterpret_cast<LPARAM>(&create);

  // The two messages refuse differently: 0 for WM_NCCREATE, -1 for WM_CREATE. A handler may also
  // destroy the window itself, so the handle is looked up after each; DestroyWindow then just
  // returns FALSE.
  if (SendMessage(handle, WM_NCCREATE, 0, createAddress) == 0 || LookupWindow(handle) == nullptr) {
    DestroyWindow(handle);
    return 0;
  }
  if (SendMessage(handle, WM_CREATE, 0, createAddress) == -1 || LookupWindow(handle) == nullptr) {
    DestroyWindow(handle);
    return 0;
  }
  RECT client{};
  GetClientRect(handle, &client);
  SendMessage(handle, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  if (const Window* created = LookupWindow(handle)) {
    const POINT corner = MovedCorner(*created);
    SendMessage(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(corner.x), static_cast<WORD>(corner.y)));
  }
  if ((style & WS_VISIBLE) && LookupWindow(handle) != nullptr) ShowWindow(handle, SW_SHOW);
  // The last handlers may have destroyed the window too, and the caller must not get a dead
  // handle.
  return LookupWindow(handle) ? handle : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, std::int16_t x, std::int16_t y, std::int16_t width,
                  std::int16_t height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

BOOL DestroyWindow(HWND handle) {
  Window* window = LookupWindow(handle);
  if (window == nullptr || handle == DesktopWindowHandle() || window->destroying) return FALSE;
  // Set before any message goes out, so a handler that calls DestroyWindow on the same window gets
  // FALSE and does not start the work again.
  window->destroying = true;

  // Owned popups go first, topmost first.
  std::vector<HWND> owned;
  // The popups are gathered first because destroying one changes the z-order list that this loop
  // walks.
  for (HWND other : TopLevelWindows()) {
    const Window* record = LookupWindow(other);
    if (record != nullptr && record->owner == handle) owned.push_back(other);
  }
  for (HWND other : owned) DestroyWindow(other);

  // Window procedures run in each step, so the pointer is looked up again after every one and the
  // old one is not relied on.
  if ((window = LookupWindow(handle)) == nullptr) return TRUE;
  HideForDestruction(*window);
  SendMessage(handle, WM_DESTROY, 0, 0);

  if ((window = LookupWindow(handle)) == nullptr) return TRUE;
  // A copy, so that changes to the child list while children are destroyed cannot upset the loop.
  const std::vector<HWND> children = window->children;
  for (HWND child : children) DestroyWindow(child);

  if ((window = LookupWindow(handle)) == nullptr) return TRUE;
  // Timers, waiting messages, the system menu and the native window go while the record is still
  // there; WM_NCDESTROY is sent after them.
  KillTimersOf(handle);
  ForgetMessagesFor(handle);
  DestroySystemMenuOf(*window);
  if (IsTopLevel(*window)) DropNativeWindow(*window);
  SendMessage(handle, WM_NCDESTROY, 0, 0);

  if ((window = LookupWindow(handle)) == nullptr) return TRUE;
  // HideForDestruction returns early for a window that was already hidden, and handlers have run
  // since, so activation, focus and capture are settled once more here.
  OnWindowGoing(*window);
  RemoveFromZOrder(*window);
  // This comes last because the steps above need the record; after it the window pointer must not
  // be used.
  DeleteWindowRecord(handle);
  return TRUE;
}
