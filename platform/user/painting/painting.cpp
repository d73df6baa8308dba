// Invalid areas and device contexts on windows.  Each window keeps one
// bounding box of what needs drawing; invalidating a window takes its
// children along, and they are painted after it.  A device context draws
// straight into the top-level window's backing buffer, clipped to the window
// and every parent, and releasing it marks the native window for the next
// present; what the drawing wrote is noted in the top-level window's
// changed area as it happens.
#include <algorithm>

#include "platform/gdi/device_context.h"
#include "platform/gdi/pixel_target.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

// Searches depth first, so a window that needs drawing is returned before its descendants. A
// hidden window ends the search of its whole subtree, while one that merely fails the filter still
// has its children searched. Children are tried from the back of the list.
Window* FirstToPaint(Window& window, HWND filter) {
  if ((window.style & WS_VISIBLE) == 0) return nullptr;
  if ((window.updatePending || window.frameNeeded) && PassesWindowFilter(window.handle, filter)) return &window;
  for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
    if (Window* child = LookupWindow(*it)) {
      if (Window* found = FirstToPaint(*child, filter)) return found;
    }
  }
  return nullptr;
}

// Leaves frameNeeded alone, because the frame is tracked apart from the client area and is cleared
// where WM_NCPAINT is sent.
void ClearUpdate(Window& window) {
  window.updatePending = false;
  window.eraseNeeded = false;
  window.update = RECT{0, 0, 0, 0};
}

// A device context on the window: the client area (or the whole window)
// with its origin there, clipped to what can be seen and to `clip`, given in
// the same coordinates as the origin.
HDC MakeDC(Window& window, bool wholeWindow, const RECT* clip) {
  Window* top = TopLevelOf(&window);
  if (top == nullptr) return 0;
  // This must come before the target is built: the target takes the raw pixel pointer and the
  // sizes, and a change of size reallocates the pixels.
  EnsureBackingBuffer(*top);
  gdi::PixelTarget target{top->pixels.empty() ? nullptr : top->pixels.data(), top->pixelWidth, top->pixelWidth,
                          top->pixelHeight, &top->changed};
  const RECT area = wholeWindow ? ScreenRectOf(window) : ClientScreenRectOf(window);
  // The origin is relative to the top-level's buffer, not the screen: with the top-level at x 100
  // and the client area at x 130, originX is 30.
  const int originX = area.left - top->rect.left;
  const int originY = area.top - top->rect.top;
  RECT visible = VisibleRectInTopLevel(window, !wholeWindow);
  if (clip != nullptr) {
    // With an origin of 30, a clip running from 5 to 25 becomes 35 to 55 in the buffer. If nothing
    // of it is visible, the intersection below leaves all zeros and the context gets an empty clip
    // box.
    RECT wanted{Wrap16(clip->left + originX), Wrap16(clip->top + originY), Wrap16(clip->right + originX),
                Wrap16(clip->bottom + originY)};
    IntersectRect(&visible, &visible, &wanted);
  }
  const gdi::ClipBox box{visible.left, visible.top, visible.right, visible.bottom};
  return gdi::CreateTargetDC(target, originX, originY, box, window.handle);
}

}  // namespace

// The rectangle is in the window's client coordinates, and null means the whole client area. Each
// level trims it to its own client area and hands the overlap down, so the recursion stops where
// nothing is left or a window is hidden.
void InvalidateWindowTree(Window& window, const RECT* clientRect, bool erase) {
  if (!IsShowing(window)) return;
  const RECT client = ClientRectOf(window);
  RECT area = client;
  if (clientRect != nullptr && !IntersectRect(&area, clientRect, &client)) return;
  if (IsRectEmpty(&area)) return;
  if (window.updatePending) {
    // The box only grows: adding 50,50,60,60 to 0,0,10,10 gives 0,0,60,60, including the untouched
    // ground between them.
    UnionRect(&window.update, &window.update, &area);
  } else {
    window.update = area;
    window.updatePending = true;
  }
  // An erase request sticks until the update is cleared or the erase is sent; a later call without
  // erase does not cancel it.
  window.eraseNeeded = window.eraseNeeded || erase;
  for (HWND handle : window.children) {
    Window* child = LookupWindow(handle);
    if (child == nullptr || (child->style & WS_VISIBLE) == 0) continue;
    RECT overlap{};
    if (!IntersectRect(&overlap, &area, &child->rect)) continue;
    const RECT insets = NonClientInsets(child->style, child->exStyle);
    // The frame is marked separately because the overlap may touch only the child's border, in
    // which case the recursive call finds no client area and returns early.
    InvalidateFrame(*child);
    // Moves from the parent's client coordinates to the child's: an overlap starting at 30, in a
    // child at 20 with a left inset of 4, starts at 6. Parts over the border come out negative and
    // are trimmed by the recursive call.
    OffsetRect(&overlap, Wrap16(-child->rect.left - insets.left), Wrap16(-child->rect.top - insets.top));
    InvalidateWindowTree(*child, &overlap, erase);
  }
}

void InvalidateFrame(Window& window) {
  const RECT insets = NonClientInsets(window.style, window.exStyle);
  if (insets.left != 0 || insets.top != 0) window.frameNeeded = true;
}

// For when the whole buffer has to be presented again; drawing that has already noted its own
// changed area needs only MarkDrawn.
void MarkDirty(Window& window) {
  if (Window* root = NativeRootOf(&window)) {
    root->dirty = true;
    root->changed.AddEverything();
  }
}

void MarkDrawn(Window& window) {
  if (Window* root = NativeRootOf(&window)) root->dirty = true;
}

// Clears nothing, so the same window is found again until its pending flags are reset by painting
// or validation.
Window* NextWindowToPaint(HWND filter) {
  for (HWND handle : TopLevelWindows()) {
    if (Window* top = LookupWindow(handle)) {
      if (Window* found = FirstToPaint(*top, filter)) return found;
    }
  }
  return nullptr;
}

void EnsureBackingBuffer(Window& topLevel) {
  // Clamping to zero keeps an inverted rectangle from turning into a huge size when cast to
  // size_t.
  const int width = std::max(0, topLevel.rect.right - topLevel.rect.left);
  const int height = std::max(0, topLevel.rect.bottom - topLevel.rect.top);
  // Only the size is compared, so moving a window keeps its pixels. A resize starts again from
  // zeroed pixels, and the whole area counts as changed.
  if (width == topLevel.pixelWidth && height == topLevel.pixelHeight) return;
  topLevel.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  topLevel.pixelWidth = width;
  topLevel.pixelHeight = height;
  topLevel.changed.AddEverything();
  gdi::NoteBufferWrite();
}

}  // namespace platform::user

using namespace platform::user;

// Without a window, every top-level tree is invalidated in full, frames included, and the
// rectangle is ignored. With one, its own frame is not marked, though those of overlapped children
// are.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (window == 0) {
    for (HWND handle : TopLevelWindows()) {
      if (Window* top = LookupWindow(handle)) {
        InvalidateFrame(*top);
        InvalidateWindowTree(*top, nullptr, erase != FALSE);
      }
    }
    return;
  }
  if (Window* record = LookupWindow(window)) InvalidateWindowTree(*record, rect, erase != FALSE);
}

void ValidateRect(HWND window, const RECT* rect) {
  Window* record = LookupWindow(window);
  if (record == nullptr || !record->updatePending) return;
  // One box cannot have a hole: only a rectangle that covers all of it
  // validates it.
  RECT covered{};
  // For an update of 10,10,20,20, the rectangle 0,0,30,30 equals the union and clears it;
  // 0,0,15,30 gives a union of 0,0,20,30 and leaves the update as it was. Clearing also drops a
  // pending erase.
  if (rect == nullptr || (UnionRect(&covered, rect, &record->update) && EqualRect(&covered, rect))) ClearUpdate(*record);
}

void UpdateWindow(HWND window) {
  Window* record = LookupWindow(window);
  if (record == nullptr || !IsShowing(*record)) return;
  // When an update is pending too, the frame is left to BeginPaint, which sends WM_NCPAINT itself
  // before the client area is painted.
  if (record->frameNeeded && !record->updatePending) {
    record->frameNeeded = false;
    SendMessage(window, WM_NCPAINT, 0, 0);
  }
  if (record->updatePending) SendMessage(window, WM_PAINT, 0, 0);
  // Handlers run during SendMessage and may destroy the window or alter its child list, hence the
  // fresh lookup and the copied list. A child destroyed meanwhile fails its own lookup.
  if ((record = LookupWindow(window)) == nullptr) return;
  const std::vector<HWND> children = record->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) UpdateWindow(*it);
}

// Reports the update without validating it, so the window still needs painting afterwards.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
  Window* record = LookupWindow(window);
  if (record == nullptr || !record->updatePending) {
    if (rect != nullptr) SetRectEmpty(rect);
    return FALSE;
  }
  if (rect != nullptr) *rect = record->update;
  if (erase && record->eraseNeeded) {
    // Reset before the message is sent, so that a following BeginPaint does not erase a second
    // time.
    record->eraseNeeded = false;
    HDC dc = MakeDC(*record, false, &record->update);
    SendMessage(window, WM_ERASEBKGND, dc, 0);
    platform::gdi::ReleaseTargetDC(dc);
    if ((record = LookupWindow(window)) != nullptr) MarkDrawn(*record);
  }
  return TRUE;
}

// The order matters: the frame goes first, as its handler may destroy the window, then the update
// is copied and cleared, and only then is the context made and the background erased.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  Window* record = LookupWindow(window);
  if (record == nullptr || paint == nullptr) return 0;
  if (record->frameNeeded) {
    record->frameNeeded = false;
    SendMessage(window, WM_NCPAINT, 0, 0);
    if ((record = LookupWindow(window)) == nullptr) return 0;
  }
  const RECT update = record->updatePending ? record->update : RECT{0, 0, 0, 0};
  const bool erase = record->eraseNeeded;
  // Clearing before WM_ERASEBKGND is sent means that an area invalidated by that handler stays
  // pending for the next paint.
  ClearUpdate(*record);
  *paint = PAINTSTRUCT{};
  paint->rcPaint = update;
  paint->hdc = MakeDC(*record, false, &update);
  if (erase && paint->hdc != 0) {
    // fErase tells the window to erase for itself when WM_ERASEBKGND did not.
    paint->fErase = SendMessage(window, WM_ERASEBKGND, paint->hdc, 0) != 0 ? FALSE : TRUE;
  }
  return paint->hdc;
}

// The context is released even if the window was destroyed while painting; only the marking needs
// the window.
void EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint != nullptr && paint->hdc != 0) platform::gdi::ReleaseTargetDC(paint->hdc);
  if (Window* record = LookupWindow(window)) MarkDrawn(*record);
}

HDC GetDC(HWND window) {
  if (window == 0 || window == DesktopWindowHandle()) return platform::gdi::CreateScreenDC();
  Window* record = LookupWindow(window);
  return record ? MakeDC(*record, false, nullptr) : 0;
}

// Here the origin is the window's outer corner, so the frame can be drawn on, unlike with GetDC.
HDC GetWindowDC(HWND window) {
  Window* record = LookupWindow(window);
  if (record == nullptr || window == DesktopWindowHandle()) return 0;
  return MakeDC(*record, true, nullptr);
}

// Marks the window for presenting whether or not anything was drawn.
std::int16_t ReleaseDC(HWND window, HDC dc) {
  if (dc == 0) return 0;
  platform::gdi::ReleaseTargetDC(dc);
  if (Window* record = LookupWindow(window)) MarkDrawn(*record);
  return 1;
}
