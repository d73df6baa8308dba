// Where windows are: window and client rectangles, the conversions between
// client and screen coordinates, moving and sizing, and which window lies
// under a point.  A client rectangle always starts at (0, 0); the frame and
// caption come from the style alone, as on the old system.
#include <algorithm>

#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

RECT Offset(RECT rect, int dx, int dy) {
  return RECT{Wrap16(rect.left + dx), Wrap16(rect.top + dy), Wrap16(rect.right + dx), Wrap16(rect.bottom + dy)};
}

// IntersectRect leaves an empty rectangle when the two do not overlap, which is what clipping to
// nothing needs.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT result{};
  IntersectRect(&result, &a, &b);
  return result;
}

}  // namespace

bool HasDialogFrame(DWORD style, DWORD exStyle) {
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the middle test holds only for
  // WS_DLGFRAME without WS_BORDER. A caption alone gives no dialog frame.
  return (exStyle & WS_EX_DLGMODALFRAME) != 0 || (style & WS_CAPTION) == WS_DLGFRAME || (style & WS_THICKFRAME) != 0;
}

// The RECT returned holds four thicknesses, not a place. The dialog frame wins over WS_BORDER, and
// the horizontal metric serves all four sides.
RECT NonClientInsets(DWORD style, DWORD exStyle) {
  int frame = 0;
  if (HasDialogFrame(style, exStyle)) {
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    frame = GetSystemMetrics(SM_CXBORDER);
  }
  // The caption's height counts the line under it, which it shares with
  // the top border of a plain bordered window.
  const int caption = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) - 1 : 0;
  // With a border of 1 and a caption metric of 20, the top inset is 1 + 19 = 20 and the other
  // three are 1.
  return RECT{Wrap16(frame), Wrap16(frame + caption), Wrap16(frame), Wrap16(frame)};
}

// This and ClientScreenRectOf call each other up the parent chain: a child's place needs its
// parent's client corner, which needs the parent's own place. The climb ends at a top-level
// window, whose rect is already in screen coordinates.
RECT ScreenRectOf(const Window& window) {
  if (IsTopLevel(window)) return window.rect;
  const Window* parent = LookupWindow(window.parent);
  if (parent == nullptr) return window.rect;
  const RECT client = ClientScreenRectOf(*parent);
  return Offset(window.rect, client.left, client.top);
}

RECT ClientScreenRectOf(const Window& window) {
  const RECT outer = ScreenRectOf(window);
  const RECT insets = NonClientInsets(window.style, window.exStyle);
  RECT client{Wrap16(outer.left + insets.left), Wrap16(outer.top + insets.top),
              Wrap16(outer.right - insets.right), Wrap16(outer.bottom - insets.bottom)};
  // A window smaller than its frame gets an empty client area, not an inverted one: 4 wide with
  // insets of 4 gives left 4 and right 0, and right is raised to 4.
  client.right = std::max(client.left, client.right);
  client.bottom = std::max(client.top, client.bottom);
  return client;
}

RECT ClientRectOf(const Window& window) {
  const RECT client = ClientScreenRectOf(window);
  return RECT{0, 0, Wrap16(client.right - client.left), Wrap16(client.bottom - client.top)};
}

// A child's rect is already in its parent's client coordinates, so adding its own insets is
// enough; only a top-level window needs the screen place.
POINT MovedCorner(const Window& window) {
  if (IsTopLevel(window)) {
    const RECT client = ClientScreenRectOf(window);
    return POINT{client.left, client.top};
  }
  const RECT insets = NonClientInsets(window.style, window.exStyle);
  return POINT{Wrap16(window.rect.left + insets.left), Wrap16(window.rect.top + insets.top)};
}

RECT RectInTopLevel(const Window& window) {
  const Window* top = TopLevelOf(const_cast<Window*>(&window));
  const RECT screen = ScreenRectOf(window);
  if (top == nullptr) return screen;
  // The buffer's (0, 0) is the corner of the whole top-level window, frame included. With that
  // window at (100, 50), a child at (130, 90) on the screen lies at (30, 40) in the buffer.
  return Offset(screen, -top->rect.left, -top->rect.top);
}

RECT VisibleRectInTopLevel(const Window& window, bool clientOnly) {
  if (!IsShowing(window)) return RECT{0, 0, 0, 0};
  const Window* top = TopLevelOf(const_cast<Window*>(&window));
  if (top == nullptr) return RECT{0, 0, 0, 0};
  const int originX = -top->rect.left;
  const int originY = -top->rect.top;
  RECT visible = Offset(clientOnly ? ClientScreenRectOf(window) : ScreenRectOf(window), originX, originY);
  // The first clip is to the buffer itself, so the result never reaches outside the top-level
  // window's rectangle, even for that window's own frame.
  visible = Intersect(visible, RECT{0, 0, Wrap16(top->rect.right - top->rect.left),
                                    Wrap16(top->rect.bottom - top->rect.top)});
  const Window* current = &window;
  // The test looks at the window before the step to its parent, so the last clip is against the
  // top-level window's client area. For a top-level window the loop does not run, and its frame
  // and caption stay in the result.
  while (current != nullptr && !IsTopLevel(*current)) {
    current = LookupWindow(current->parent);
    if (current == nullptr) break;
    visible = Intersect(visible, Offset(ClientScreenRectOf(*current), originX, originY));
  }
  return visible;
}

}  // namespace platform::user

using namespace platform::user;

void GetWindowRect(HWND window, RECT* rect) {
  if (rect == nullptr) return;
  const Window* record = LookupWindow(window);
  *rect = record ? ScreenRectOf(*record) : RECT{0, 0, 0, 0};
}

void GetClientRect(HWND window, RECT* rect) {
  if (rect == nullptr) return;
  const Window* record = LookupWindow(window);
  *rect = record ? ClientRectOf(*record) : RECT{0, 0, 0, 0};
}

void ClientToScreen(HWND window, POINT* point) {
  const Window* record = LookupWindow(window);
  if (record == nullptr || point == nullptr) return;
  const RECT client = ClientScreenRectOf(*record);
  // The sum goes back into 16 bits, as do all coordinates here; ScreenToClient takes the same
  // corner off again.
  point->x = Wrap16(point->x + client.left);
  point->y = Wrap16(point->y + client.top);
}

void ScreenToClient(HWND window, POINT* point) {
  const Window* record = LookupWindow(window);
  if (record == nullptr || point == nullptr) return;
  const RECT client = ClientScreenRectOf(*record);
  point->x = Wrap16(point->x - client.left);
  point->y = Wrap16(point->y - client.top);
}

namespace {

// The deepest visible, enabled child of `window` under the screen point;
// a disabled child leaves the point to its parent.
HWND ChildUnder(const Window& window, POINT point) {
  // Children are kept topmost first, so the first one that holds the point hides those after it,
  // and the search goes on only inside that child.
  for (HWND handle : window.children) {
    const Window* child = LookupWindow(handle);
    if (child == nullptr || (child->style & WS_VISIBLE) == 0 || (child->style & WS_DISABLED) != 0) continue;
    const RECT screen = ScreenRectOf(*child);
    if (PtInRect(&screen, point)) return ChildUnder(*child, point);
  }
  return window.handle;
}

}  // namespace

// Only hidden top-level windows are passed over. A disabled one is still returned, unlike a
// disabled child, which ChildUnder skips.
HWND WindowFromPoint(POINT point) {
  for (HWND handle : TopLevelWindows()) {
    const Window* window = LookupWindow(handle);
    if (window == nullptr || (window->style & WS_VISIBLE) == 0) continue;
    const Window* root = NativeRootOf(const_cast<Window*>(window));
    // An owned popup is seen only inside its owner's native window.
    if (root != window && root != nullptr) {
      if ((root->style & WS_VISIBLE) == 0) continue;
      const RECT shown = ClientScreenRectOf(*root);
      if (!PtInRect(&shown, point)) continue;
    }
    const RECT screen = ScreenRectOf(*window);
    if (PtInRect(&screen, point)) return ChildUnder(*window, point);
  }
  return 0;
}

BOOL MoveWindow(HWND window, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                BOOL repaint) {
  // The 0 for insertAfter has no effect because SWP_NOZORDER is set; stacking and activation stay
  // as they were.
  return SetWindowPos(window, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND window, HWND insertAfter, std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy,
                  UINT flags) {
  Window* record = LookupWindow(window);
  if (record == nullptr || window == DesktopWindowHandle()) return FALSE;
  const RECT before = record->rect;
  RECT after = before;
  // A move keeps the size, so right and bottom must be worked out before left and top are
  // overwritten. From left 10 and right 110, a move to x = 30 gives right 110 - 10 + 30 = 130.
  if ((flags & SWP_NOMOVE) == 0) {
    after.right = Wrap16(after.right - after.left + x);
    after.bottom = Wrap16(after.bottom - after.top + y);
    after.left = x;
    after.top = y;
  }
  // Sizing comes after the move so that it measures from the new corner; a negative size counts as
  // 0.
  if ((flags & SWP_NOSIZE) == 0) {
    after.right = Wrap16(after.left + std::max<int>(cx, 0));
    after.bottom = Wrap16(after.top + std::max<int>(cy, 0));
  }
  const bool moved = after.left != before.left || after.top != before.top;
  const bool sized = (after.right - after.left) != (before.right - before.left) ||
                     (after.bottom - after.top) != (before.bottom - before.top);
  const bool redraw = (flags & SWP_NOREDRAW) == 0;

  // The old rectangle is in the parent's client coordinates, so it can be passed on as the area to
  // invalidate. A top-level window has no parent to repaint.
  if ((moved || sized) && IsShowing(*record) && !IsTopLevel(*record) && redraw) {
    // The parent shows again where the child was.
    if (Window* parent = LookupWindow(record->parent)) InvalidateWindowTree(*parent, &before, true);
  }
  record->rect = after;
  // The topmost bit is changed before restacking, because the z-order keeps WS_EX_TOPMOST windows
  // above the others. Any other insertAfter leaves the order alone.
  if ((flags & SWP_NOZORDER) == 0 && (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST)) {
    if (insertAfter == HWND_TOPMOST) record->exStyle |= WS_EX_TOPMOST;
    BringToTopOfZOrder(*record);
  } else if ((flags & SWP_NOZORDER) == 0 && insertAfter == HWND_NOTOPMOST) {
    record->exStyle &= ~WS_EX_TOPMOST;
    BringToTopOfZOrder(*record);
  }
  // The buffer and native window follow the new rectangle before any message goes out, so a
  // handler that draws at once finds them up to date.
  if (IsTopLevel(*record)) {
    EnsureBackingBuffer(*record);
    SyncNativeWindow(*record);
    MarkDirty(*record);
  }
  // The messages come after the rectangle is stored, so a handler that asks for the window's place
  // gets the new one.
  if (moved) {
    const POINT corner = MovedCorner(*record);
    SendMessage(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(corner.x), static_cast<WORD>(corner.y)));
  }
  // A WM_MOVE handler may have destroyed the window, so the size is fetched through the handle and
  // not through record. The repaint below looks the handle up first for the same reason.
  if (sized) {
    RECT client{};
    GetClientRect(window, &client);
    SendMessage(window, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
  // A top-level window whose buffer was remade must be drawn again whatever
  // the caller asked; otherwise only a move or size with redrawing repaints.
  if (LookupWindow(window) != nullptr && (sized || (moved && !IsTopLevel(*record))) &&
      (redraw || (sized && IsTopLevel(*record)))) {
    InvalidateFrame(*record);
    InvalidateWindowTree(*record, nullptr, true);
  }
  // Showing waits until the window has its final place and size. With both flags given, the hide
  // comes last and wins.
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  return TRUE;
}

BOOL BringWindowToTop(HWND window) {
  Window* record = LookupWindow(window);
  if (record == nullptr) return FALSE;
  BringToTopOfZOrder(*record);
  MarkDirty(*record);
  return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

// This is ClientScreenRectOf backwards, from the wanted client area to the window around it. With
// a border of 1 and a caption metric of 20, (0, 0, 100, 50) becomes (-1, -20, 101, 51). No room is
// added for a menu.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL /*menu*/, DWORD exStyle) {
  if (rect == nullptr) return FALSE;
  const RECT insets = NonClientInsets(style, exStyle);
  rect->left = Wrap16(rect->left - insets.left);
  rect->top = Wrap16(rect->top - insets.top);
  rect->right = Wrap16(rect->right + insets.right);
  rect->bottom = Wrap16(rect->bottom + insets.bottom);
  return TRUE;
}
