// The icon goes through SDL (on X11 it becomes _NET_WM_ICON), and so does a
// dialog's type (_NET_WM_WINDOW_TYPE_DIALOG, through SDL's window-type
// hint).  SDL has no word for the title-bar buttons, so on X11 they are
// told here, in the Motif hints
// every window manager reads for the functions and decorations it offers
// (moving and closing always; minimising and maximising only when the
// window's style has those boxes).  A window without a maximise box gets
// its fixed size as its smallest and largest before it is mapped: a window
// manager that learns it only afterwards (as from SDL, once the window is
// shown) may keep a maximise button that does nothing.  Some window
// managers keep a minimise button whatever the hints say.  Elsewhere only
// the icon is given.
#include "platform/backend/sdl/sdl_desktop_frame.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {
namespace {

constexpr int kIconSize = 32;

// The Motif window manager hints, as the toolkits of the time defined them.
struct MotifHints {
  unsigned long flags;
  unsigned long functions;
  unsigned long decorations;
  long inputMode;
  unsigned long status;
};
constexpr unsigned long kHintsFunctions = 1ul << 0;
constexpr unsigned long kHintsDecorations = 1ul << 1;
constexpr unsigned long kFunctionResize = 1ul << 1;
constexpr unsigned long kFunctionMove = 1ul << 2;
constexpr unsigned long kFunctionMinimize = 1ul << 3;
constexpr unsigned long kFunctionMaximize = 1ul << 4;
constexpr unsigned long kFunctionClose = 1ul << 5;
constexpr unsigned long kDecorationBorder = 1ul << 1;
constexpr unsigned long kDecorationResizeHandle = 1ul << 2;
constexpr unsigned long kDecorationTitle = 1ul << 3;
constexpr unsigned long kDecorationMenu = 1ul << 4;
constexpr unsigned long kDecorationMinimize = 1ul << 5;
constexpr unsigned long kDecorationMaximize = 1ul << 6;

void SetIcon(SDL_Window* window, const std::vector<std::uint32_t>& icon) {
  if (icon.size() != kIconSize * kIconSize) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.data()), kIconSize,
                                                            kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

void SetButtons(const X11Handles& x, const NativeWindowDesc& desc, int width, int height) {
  MotifHints hints{};
  hints.flags = kHintsFunctions | kHintsDecorations;
  hints.functions = kFunctionMove | kFunctionClose;
  hints.decorations = kDecorationBorder | kDecorationTitle | kDecorationMenu;
  if (desc.minimizeButton) {
    hints.functions |= kFunctionMinimize;
    hints.decorations |= kDecorationMinimize;
  }
  if (desc.maximizeButton) {
    hints.functions |= kFunctionMaximize | kFunctionResize;
    hints.decorations |= kDecorationMaximize | kDecorationResizeHandle;
  }
  if (!desc.maximizeButton) {
    XSizeHints* size = XAllocSizeHints();
    if (size != nullptr) {
      long supplied = 0;
      XGetWMNormalHints(x.display, x.window, size, &supplied);
      size->flags |= PMinSize | PMaxSize;
      size->min_width = size->max_width = width;
      size->min_height = size->max_height = height;
      XSetWMNormalHints(x.display, x.window, size);
      XFree(size);
    }
  }
  const Atom motif = XInternAtom(x.display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(x.display, x.window, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&hints),
                  sizeof hints / sizeof(long));
  XFlush(x.display);
}

}  // namespace

SDL_Window* CreateDecoratedWindow(const char* title, int x, int y, int width, int height,
                                  const NativeWindowDesc& desc) {
  // SDL writes the window's type itself as it makes the X window; the hint
  // names the one it writes, for this window only.
  if (desc.dialog) SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
  SDL_Window* window = SDL_CreateWindow(title, x, y, width, height, SDL_WINDOW_HIDDEN);
  if (desc.dialog) SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
  if (window == nullptr) return nullptr;
  SetIcon(window, desc.icon);
  if (const std::optional<X11Handles> handles = X11HandlesOf(window)) SetButtons(*handles, desc, width, height);
  return window;
}

}  // namespace platform::sdl
