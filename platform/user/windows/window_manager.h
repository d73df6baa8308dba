// The window manager's own records, shared by the files of platform/user and
// by the dialog manager and controls, for what the public USER calls do not
// give.  A window is a record in one table keyed by its 16-bit handle; the
// public calls fail the old way (0, null) for a handle that is not in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/changed_area.h"
#include "platform/huge_page_allocator.h"
#include "platform/user/user.h"

namespace platform::user {

struct WindowClass {
  ATOM atom = 0;
  std::string name;  // as registered; looked up without regard to case
  WNDCLASS info{};   // info.lpszClassName points into `name`
  bool system = false;  // usable by every instance, kept by ResetForTesting
  std::vector<std::uint8_t> extra;  // cbClsExtra bytes, zeroed
};

struct Window {
  HWND handle = 0;
  WindowClass* windowClass = nullptr;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = 0;  // WS_CHILD windows: the window they live in
  HWND owner = 0;   // top-level windows: the window they stay above, or 0
  WORD id = 0;      // WS_CHILD windows: the id given in hMenu
  HINSTANCE instance = 0;
  std::string text;
  // The window rectangle: in the parent's client coordinates for a child,
  // in screen coordinates for a top-level window.
  RECT rect{};
  std::vector<std::uint8_t> extra;  // cbWndExtra bytes, zeroed
  std::vector<HWND> children;       // z-order, topmost first (creation order)
  bool destroying = false;

  // Painting: the update area as one bounding box in client coordinates.
  bool updatePending = false;
  RECT update{};
  bool eraseNeeded = false;
  bool frameNeeded = false;    // the non-client area must be drawn again
  bool captionActive = false;  // what the caption shows (WM_NCACTIVATE)

  // Top-level windows: the backing buffer covering the window rectangle,
  // 0x00RRGGBB, and for an unowned one (or an owned popup that does not fit
  // inside its owner's native window) the native window it maps to.
  std::vector<std::uint32_t, HugePageAllocator<std::uint32_t>> pixels;
  int pixelWidth = 0;
  int pixelHeight = 0;
  NativeWindowId native = 0;
  ScreenRect nativeBounds;  // where its native window's content area is, as asked or as the desktop put it
  // The frame with popups laid over, reused; empty when its native window
  // was last sent something else (or nothing).
  std::vector<std::uint32_t> composed;
  bool dirty = false;  // the native window shows stale pixels
  // What was written into `pixels` since the native window showing it was
  // last presented, in buffer pixels.
  gdi::ChangedArea changed;

  HMENU systemMenu = 0;
  // Free for the dialog manager (its per-dialog state); the window manager
  // never looks at it and drops it when the window is destroyed.
  void* dialogData = nullptr;
};

// ---- The window table ----------------------------------------------------------

Window* LookupWindow(HWND window);  // null for a handle that is not a live window
HWND DesktopWindowHandle();
// Every top-level window, topmost first.  Owned popups stay above their
// owners; WS_EX_TOPMOST windows above the others.
const std::vector<HWND>& TopLevelWindows();
void BringToTopOfZOrder(Window& window);
bool IsTopLevel(const Window& window);
Window* TopLevelOf(Window* window);        // the window itself when it is top-level
// The top-level window whose native window shows `window`: the unowned one at
// the end of its owner chain, or the first popup on the way that has a native
// window of its own.
Window* NativeRootOf(Window* window);
bool IsOwnedBy(const Window& window, HWND owner);  // directly or through its owner's owners
bool IsShowing(const Window& window);      // visible, and so are all its parents
bool IsEffectivelyEnabled(const Window& window);  // it and its parents are enabled
// Whether what belongs to `window` passes the window filter of GetMessage
// and PeekMessage: the filter window itself or one inside it, any for 0.
inline bool PassesWindowFilter(HWND window, HWND filter) {
  return filter == 0 || window == filter || IsChild(filter, window) != FALSE;
}

// ---- Geometry ----------------------------------------------------------------------

// How far the client area lies inside the window rectangle on each side,
// from the frame and caption that the style gives.
RECT NonClientInsets(DWORD style, DWORD exStyle);
// A raised dialog frame, rather than a plain border or none.
bool HasDialogFrame(DWORD style, DWORD exStyle);
RECT ScreenRectOf(const Window& window);       // the window rectangle on the screen
RECT ClientScreenRectOf(const Window& window);  // the client area on the screen
RECT ClientRectOf(const Window& window);        // the client area from (0, 0), as GetClientRect gives it
// Where WM_MOVE says the client area's corner is: on the screen for a
// top-level window, in the parent's client area for a child.
POINT MovedCorner(const Window& window);
// The window rectangle in its top-level window's backing buffer.
RECT RectInTopLevel(const Window& window);
// What of the window can be seen in its top-level's buffer: the window (or
// its client area) clipped by every parent's client area.  Empty when hidden.
RECT VisibleRectInTopLevel(const Window& window, bool clientOnly);

// ---- Painting and compositing ----------------------------------------------------

void InvalidateWindowTree(Window& window, const RECT* clientRect, bool erase);
void InvalidateFrame(Window& window);
void MarkDirty(Window& window);  // its native window must be presented again, all of it
// Its native window must be presented again: a device context on it was
// released, and drawing noted what it wrote.
void MarkDrawn(Window& window);
void EnsureBackingBuffer(Window& topLevel);
void DrawNonClient(Window& window);
LRESULT NonClientHitTest(const Window& window, POINT screenPoint);
// A press on an owned popup's caption drags the popup until the release.
LRESULT OnNcButtonDown(Window& window, WPARAM hit, LPARAM screenPoint);
// The next window that needs WM_PAINT (or only its frame drawn), parents first.
Window* NextWindowToPaint(HWND filter);
void SyncNativeWindow(Window& topLevel);  // create, move or remove its native window
// Makes `topLevel`'s native window, as `desc` asks with the window's place
// and title, or moves the one it has to where it now is; true when made.
// Either way all of it is to be presented again.
bool MakeOrMoveNativeWindow(Window& topLevel, NativeWindowDesc desc);
void DropNativeWindow(Window& topLevel);
// The desktop placed or moved a native window (a window manager's placement
// and frame, a drag): the window it shows, with the popups laid over it,
// moves to where the screen shows it.
void FollowNativeWindowMove(const InputEvent& event);
// The native window lost what it showed: its next present is whole.
void FollowNativeExpose(const InputEvent& event);
// The screen rectangle that a top-level window's native window shows.
ScreenRect NativeContentBounds(const Window& topLevel);
bool IsFullScreenWindow(const Window& topLevel);

// ---- Owned popups in native windows of their own -------------------------------

// Gives `popup` a native window of its own when it does not fit inside the
// one that shows its owner, and takes it away again once it fits.
void SyncPopupNativeWindow(Window& popup);
// The same for every popup `owner` owns, owners before their popups.
void SyncPopupsOwnedBy(const Window& owner);
// While a window and the popups laid over it move together, no popup takes
// or gives up a native window; `root` (if it is a popup itself) and what it
// owns are settled when the hold ends.
class PopupSyncHold {
 public:
  explicit PopupSyncHold(const Window& root);
  ~PopupSyncHold();
  PopupSyncHold(const PopupSyncHold&) = delete;
  PopupSyncHold& operator=(const PopupSyncHold&) = delete;

 private:
  HWND root_;
};

// ---- Messages ------------------------------------------------------------------------

// Turns one backend event into queued input, PostQuitMessage or a close
// command.  The queue owns the raw input until a window reads it.
void QueueInputEvent(const InputEvent& event);
void FollowScreenSize(int width, int height);  // the windows that cover the screen take its new size
void ForgetMessagesFor(HWND window);
bool TimerDue(HWND filter, std::uint64_t now, MSG* message, bool remove);
// The earliest deadline among the timers of `filter` and its children (all
// timers for 0).
std::uint64_t NextTimerDeadline(HWND filter = 0);
void KillTimersOf(HWND window);
bool IsCloseItemEnabled(HWND window);
void DestroySystemMenuOf(Window& window);

// ---- Activation ----------------------------------------------------------------------

void ActivateWindow(Window* window, WPARAM how);  // null: the program loses activation
// The desktop moved the keyboard focus to or from a native window: the
// program loses activation as a whole, or gets it back with the window that
// had it and that window's focus.
void FollowNativeFocus(const InputEvent& event);
void OnWindowGoing(Window& window);  // hidden or destroyed: fix active, focus, capture

// ---- Classes ---------------------------------------------------------------------------

WindowClass* FindClass(LPCSTR name, HINSTANCE instance);
// Registers (or replaces) a class available to every instance: BUTTON, EDIT,
// STATIC, SCROLLBAR and the dialog class.  May be called at any time, also
// before a backend is installed, and again after ResetForTesting.
ATOM RegisterSystemClass(const WNDCLASS& windowClass);

// ---- Clean starts, one per file, run by ResetForTesting ------------------------

void ResetClassesForTesting();
void ResetWindowTableForTesting();
void ResetQueueForTesting();
void ResetKeyboardForTesting();
void ResetTimersForTesting();
void ResetHooksForTesting();
void ResetActivationForTesting();
void ResetCursorForTesting();
void ResetSystemMenusForTesting();
void ResetProcInstancesForTesting();
void ResetWindowCreationForTesting();
void ResetRegistrationFailureForTesting();
void ResetInputGrabForTesting();

// Window records are made and dropped only by CreateWindowEx and DestroyWindow.
Window& NewWindowRecord();
void DeleteWindowRecord(HWND window);
void AddTopLevel(Window& window);
void RemoveFromZOrder(Window& window);

}  // namespace platform::user
