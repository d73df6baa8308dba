// Native windows and what they show.  An unowned top-level window is one
// native window: borderless, full-screen and topmost when it covers the
// screen with WS_EX_TOPMOST, else a decorated desktop window around its
// client area (the desktop draws that frame, not us).  Its frame is its own
// client pixels with every owned popup laid over them in z-order, each with
// the frame and caption the platform drew for it; a popup that would not fit
// has a borderless native window of its own instead (popup_native_windows.cpp),
// which shows the popup's whole window rectangle.  A window with no popup
// over it is presented straight from its own buffer.  A frame is composed
// and presented only when something in it was drawn since the last present,
// and only the boxes drawn into (by the window or by a popup over it) are
// sent to the backend.  Where the desktop puts a native window (a window
// manager's placement and frame, a drag) is where the window it shows then
// is, with the popups laid over it: screen and client coordinates stay what
// the screen shows.
#include <algorithm>
#include <cstring>

#include "platform/kernel/ansi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/queue/input_grab.h"
#include "platform/user/resources/desktop_icon.h"
#include "platform/user/user_testing.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

bool CoversScreen(const Window& window) {
  return window.rect.left <= 0 && window.rect.top <= 0 && window.rect.right >= GetSystemMetrics(SM_CXSCREEN) &&
         window.rect.bottom >= GetSystemMetrics(SM_CYSCREEN);
}

// Copies `source` (a top-level window's buffer, placed with its corner at
// (x, y) of the frame) into the frame, clipped to `area` of the frame.
void Lay(std::vector<std::uint32_t>& frame, int frameWidth, const ScreenRect& area, const Window& source, int x,
         int y, int sourceX, int sourceY, int width, int height) {
  const int left = std::max(area.x, x);
  const int top = std::max(area.y, y);
  const int right = std::min(area.x + area.width, x + width);
  const int bottom = std::min(area.y + area.height, y + height);
  if (left >= right || top >= bottom) return;
  for (int row = top; row < bottom; ++row) {
    const std::uint32_t* from =
        source.pixels.data() + static_cast<std::size_t>(row - y + sourceY) * source.pixelWidth + (left - x + sourceX);
    std::memcpy(frame.data() + static_cast<std::size_t>(row) * frameWidth + left, from,
                static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
  }
}

bool IsLaidOver(Window& popup, const Window& root) {
  return &popup != &root && (popup.style & WS_VISIBLE) != 0 && NativeRootOf(&popup) == &root;
}

// The popups laid over `root`, topmost first, from one walk of the
// top-level list; composing and collecting the changes both use it.
void FindPopupsOver(const Window& root, std::vector<Window*>& popups) {
  popups.clear();
  for (HWND handle : TopLevelWindows()) {
    Window* popup = LookupWindow(handle);
    if (popup != nullptr && IsLaidOver(*popup, root)) popups.push_back(popup);
  }
}

// Where `bounds` starts in `root`'s buffer; false when the native window
// shows more than the buffer holds.
bool FrameInBuffer(const Window& root, const ScreenRect& bounds, int& sourceX, int& sourceY) {
  sourceX = bounds.x - root.rect.left;
  sourceY = bounds.y - root.rect.top;
  return sourceX >= 0 && sourceY >= 0 && sourceX + bounds.width <= root.pixelWidth &&
         sourceY + bounds.height <= root.pixelHeight;
}

// Lays `root`'s buffer and then its popups, bottom first, into `area` of
// its composed frame.
void ComposeArea(Window& root, const std::vector<Window*>& popups, const ScreenRect& bounds, int sourceX,
                 int sourceY, const ScreenRect& area) {
  Lay(root.composed, bounds.width, area, root, 0, 0, sourceX, sourceY, bounds.width, bounds.height);
  for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
    const Window& popup = **it;
    Lay(root.composed, bounds.width, area, popup, popup.rect.left - bounds.x, popup.rect.top - bounds.y, 0, 0,
        popup.pixelWidth, popup.pixelHeight);
  }
}

struct Frame {
  const std::uint32_t* pixels = nullptr;
  int pitch = 0;
};

// The frame of `root`'s native window.  With nothing laid over it, that is
// the window's own buffer, shown in place: the saver's full-screen frame is
// not copied once more on every tick.  With popups over it, the composed
// frame is kept from present to present, so that when `changed` is given
// only those boxes are laid again: the rest already shows what it did.
Frame Compose(Window& root, const std::vector<Window*>& popups, const ScreenRect& bounds, int sourceX, int sourceY,
              const std::vector<ScreenRect>* changed) {
  if (popups.empty()) {
    // Empty (its room kept) until composed again, so that the next composed
    // frame is laid whole.
    root.composed.clear();
    return Frame{root.pixels.data() + static_cast<std::size_t>(sourceY) * root.pixelWidth + sourceX, root.pixelWidth};
  }
  const std::size_t size = static_cast<std::size_t>(bounds.width) * bounds.height;
  if (changed == nullptr || root.composed.size() != size) {
    if (root.composed.size() != size) root.composed.assign(size, 0);
    ComposeArea(root, popups, bounds, sourceX, sourceY, ScreenRect{0, 0, bounds.width, bounds.height});
  } else {
    for (const ScreenRect& box : *changed) ComposeArea(root, popups, bounds, sourceX, sourceY, box);
  }
  return Frame{root.composed.data(), bounds.width};
}

// Adds `window`'s changed boxes, from its buffer to the frame of a native
// window whose content starts at `bounds`, and forgets them.  False when
// the whole frame is to be sent.
bool TakeChanges(Window& window, const ScreenRect& bounds, std::vector<ScreenRect>& boxes) {
  const bool everything = window.changed.Everything();
  if (!everything) {
    const int offsetX = window.rect.left - bounds.x;
    const int offsetY = window.rect.top - bounds.y;
    for (std::size_t i = 0; i < window.changed.Count(); ++i) {
      const gdi::ChangedBox& box = window.changed[i];
      const ScreenRect inFrame = ClippedToFrame(
          ScreenRect{box.left + offsetX, box.top + offsetY, box.right - box.left, box.bottom - box.top}, bounds.width,
          bounds.height);
      if (inFrame.width > 0) boxes.push_back(inFrame);
    }
  }
  window.changed.Clear();
  return !everything;
}

// What changed in the frame of `root`'s native window; false when all of it.
bool ChangedBoxes(Window& root, const std::vector<Window*>& popups, const ScreenRect& bounds,
                  std::vector<ScreenRect>& boxes) {
  boxes.clear();
  bool some = TakeChanges(root, bounds, boxes);
  for (Window* popup : popups) some = TakeChanges(*popup, bounds, boxes) && some;
  return some;
}

}  // namespace

bool IsFullScreenWindow(const Window& topLevel) {
  return (topLevel.exStyle & WS_EX_TOPMOST) != 0 && CoversScreen(topLevel);
}

ScreenRect NativeContentBounds(const Window& topLevel) {
  const bool whole = IsFullScreenWindow(topLevel) || topLevel.owner != 0;
  const RECT shown = whole ? topLevel.rect : ClientScreenRectOf(topLevel);
  return ScreenRect{shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top};
}

namespace {

// What the desktop's frame around a decorated window shows: a dialog as a
// dialog, the title-bar buttons the window's style has (maximising only a
// window that can be resized), and its icon.
void DescribeForDesktop(const Window& topLevel, NativeWindowDesc& desc) {
  desc.dialog = topLevel.windowClass != nullptr && lstrcmpi(topLevel.windowClass->name.c_str(), kDialogClassName) == 0;
  desc.minimizeButton = (topLevel.style & WS_MINIMIZEBOX) != 0;
  desc.maximizeButton = (topLevel.style & WS_MAXIMIZEBOX) != 0 && (topLevel.style & WS_THICKFRAME) != 0;
  desc.icon = DesktopIconOf(topLevel);
}

}  // namespace

void SyncNativeWindow(Window& topLevel) {
  if (!HasBackend() || !IsTopLevel(topLevel)) return;
  if (topLevel.owner != 0) {
    SyncPopupNativeWindow(topLevel);
    SyncPopupsOwnedBy(topLevel);
    return;
  }
  if ((topLevel.style & WS_VISIBLE) == 0) {
    DropNativeWindow(topLevel);
    return;
  }
  NativeWindowDesc desc;
  desc.fullscreenTopmost = IsFullScreenWindow(topLevel);
  desc.holdsInput = WantsInputGrab(topLevel.handle);
  if (!desc.fullscreenTopmost && topLevel.native == 0) DescribeForDesktop(topLevel, desc);
  if (MakeOrMoveNativeWindow(topLevel, desc)) ApplyPendingInputGrab(topLevel.handle);
  SyncPopupsOwnedBy(topLevel);
}

bool MakeOrMoveNativeWindow(Window& topLevel, NativeWindowDesc desc) {
  const ScreenRect bounds = NativeContentBounds(topLevel);
  const bool made = topLevel.native == 0;
  if (made) {
    desc.bounds = bounds;
    desc.title = topLevel.text;
    topLevel.native = CurrentBackend().CreateNativeWindow(desc);
    topLevel.nativeBounds = bounds;
  } else if (bounds != topLevel.nativeBounds) {
    // A window that only follows what the desktop did is already there.
    CurrentBackend().MoveNativeWindow(topLevel.native, bounds);
    topLevel.nativeBounds = bounds;
  }
  topLevel.dirty = true;
  topLevel.changed.AddEverything();
  return made;
}

void FollowNativeWindowMove(const InputEvent& event) {
  if (event.window == 0) return;
  const std::vector<HWND> order = TopLevelWindows();  // moving sends messages
  for (HWND handle : order) {
    Window* root = LookupWindow(handle);
    if (root == nullptr || root->native != event.window) continue;
    if (IsFullScreenWindow(*root)) return;
    const int dx = event.x - root->nativeBounds.x;
    const int dy = event.y - root->nativeBounds.y;
    root->nativeBounds.x = event.x;
    root->nativeBounds.y = event.y;
    if (dx == 0 && dy == 0) return;
    // The popups are settled once all have moved, so that none takes a
    // native window of its own for the moment its owner has moved and it
    // has not yet.
    const PopupSyncHold hold(*root);
    std::vector<HWND> moving{handle};
    for (HWND other : order) {
      Window* popup = LookupWindow(other);
      if (popup != nullptr && IsLaidOver(*popup, *root)) moving.push_back(other);
    }
    for (HWND window : moving) {
      const Window* record = LookupWindow(window);
      if (record == nullptr) continue;
      SetWindowPos(window, 0, static_cast<std::int16_t>(record->rect.left + dx),
                   static_cast<std::int16_t>(record->rect.top + dy), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return;
  }
}

void FollowNativeExpose(const InputEvent& event) {
  if (event.window == 0) return;
  for (HWND handle : TopLevelWindows()) {
    Window* root = LookupWindow(handle);
    if (root == nullptr || root->native != event.window) continue;
    root->dirty = true;
    root->changed.AddEverything();
    return;
  }
}

// The popups that had a native window of their own above this one lose
// theirs with it, as they would have been hidden with it.
void DropNativeWindow(Window& topLevel) {
  if (topLevel.native == 0) return;
  if (HasBackend()) CurrentBackend().DestroyNativeWindow(topLevel.native);
  topLevel.native = 0;
  topLevel.composed.clear();
  topLevel.dirty = false;
  topLevel.changed.Clear();
  SyncPopupsOwnedBy(topLevel);
}

void PresentDirtyWindows() {
  if (!HasBackend()) return;
  // Reused from present to present, so that a tick allocates nothing.
  static std::vector<ScreenRect> boxes;
  static std::vector<Window*> popups;
  for (HWND handle : TopLevelWindows()) {
    Window* root = LookupWindow(handle);
    if (root == nullptr || !root->dirty || root->native == 0) continue;
    root->dirty = false;
    const ScreenRect bounds = NativeContentBounds(*root);
    if (bounds.width <= 0 || bounds.height <= 0) continue;
    int sourceX = 0;
    int sourceY = 0;
    // What changed is kept for a frame that can be shown.
    if (!FrameInBuffer(*root, bounds, sourceX, sourceY)) continue;
    FindPopupsOver(*root, popups);
    const bool onlySome = ChangedBoxes(*root, popups, bounds, boxes);
    const Frame frame = Compose(*root, popups, bounds, sourceX, sourceY, onlySome ? &boxes : nullptr);
    if (onlySome) {
      CurrentBackend().PresentChanged(root->native, frame.pixels, bounds.width, bounds.height, frame.pitch,
                                      boxes.data(), static_cast<int>(boxes.size()));
    } else {
      CurrentBackend().Present(root->native, frame.pixels, bounds.width, bounds.height, frame.pitch);
    }
  }
}

}  // namespace platform::user
