// Starting SDL's video, and the backend's plain services: the screen, the
// clock, the cursor and the clipboard.  The screen is display 0's desktop
// mode divided by the scale; its (0, 0) is display 0's top-left corner.  For
// a saver daemon it is the daemon's window instead, and the cursor and the
// grab are left alone.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/sdl/sdl_ansi_text.h"
#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/backend/sdl/sdl_display_loss.h"
#include "platform/backend/sdl/sdl_randr.h"
#include "platform/backend/sdl/sdl_pointer.h"
#include "platform/backend/sdl/sdl_raw_keys.h"
#include "platform/backend/sdl/sdl_signals.h"
#include "platform/backend/sdl/sdl_start_environment.h"
#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform {

namespace {

bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const SdlBackendOptions& options, std::string* error, bool* noTarget) {
  // Set before SDL starts: the process's signals are ours (SDL would turn
  // them into SDL_QUIT and lose which one it was); closing the last window
  // is a request to the platform, not the end of the program; a full-screen
  // window must not minimise when it loses the focus, nor let Alt+Tab out of
  // a grab; and the desktop's own blanking and power saving stay allowed.
  // SDL must not capture the mouse around a click: its capture is a pointer
  // grab of its own, and letting go of it after the button comes up ends
  // the saver's keyboard and pointer grab too, until it is taken again.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // A click that gives a window the focus is still a click, as it was on the
  // old screen: SDL would drop it, and under a window manager that focuses
  // on click the first click on a message box would do nothing.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A window's surface is the window system's own shared-memory image, not
  // an OpenGL texture of SDL's.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Only the window system the environment names is tried, so that a dead
  // X display does not end in a Wayland library's complaint, nor in one of
  // SDL's drivers that show nothing at all.  SDL_VIDEODRIVER still wins.
  const bool x11 = HasEnvironment("DISPLAY");
  const bool wayland = HasEnvironment("WAYLAND_DISPLAY");
  const bool chosenByUser = HasEnvironment("SDL_VIDEODRIVER");
  if (x11 != wayland) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland", SDL_HINT_DEFAULT);
  // Installed before SDL starts too: SDL keeps the handlers it found and
  // puts them back when it quits, when its last requests (to a window that
  // someone else destroyed, say) may still come back with errors.
  sdl::InstallDisplayLossHandlers();
  int started = 0;
  {
    const sdl::StartEnvironment environment;
    started = SDL_Init(SDL_INIT_VIDEO);
  }
  if (started != 0) {
    if (error != nullptr) *error = x11 ? "cannot open DISPLAY=" + std::string(std::getenv("DISPLAY")) : SDL_GetError();
    return nullptr;
  }
  // Typed text on from the start, whatever the seat had when SDL started:
  // on Wayland a seat without a keyboard at that moment otherwise leaves
  // text input off, and every password typed later arrives as bare keys.
  SDL_StartTextInput();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!chosenByUser && (driver == nullptr || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0))) {
    if (error != nullptr) *error = "no X11 or Wayland display";
    SDL_Quit();
    return nullptr;
  }
  SDL_Rect display;
  if (SDL_GetDisplayBounds(0, &display) != 0 || display.w <= 0 || display.h <= 0) {
    if (error != nullptr) *error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  sdl::InstallDisplayLossHandlers();
  // The saver's screen is one monitor of display 0 (see sdl_monitors.h).
  display = sdl::PrimaryMonitorIn(display);
  sdl::DaemonTarget target;
  SDL_Rect screen;
  if (!sdl::OpenDaemonTarget(options, display, target, screen, error)) {
    if (noTarget != nullptr) *noTarget = true;
    SDL_Quit();
    return nullptr;
  }
  const std::uint32_t wakeEventType = SDL_RegisterEvents(1);
  sdl::WatchRawKeys();
  // Without the helper the signals keep their default action, which still
  // ends the process; only the clean way through the loop is lost.
  sdl::InstallTerminationSignals(wakeEventType);
  const int scale = options.scale > 0 ? options.scale : AutomaticScaleFor(screen.w);
  auto backend =
      std::make_unique<sdl::SdlBackend>(scale, options.vsync, screen, wakeEventType, target, options.showFps);
  backend->ListenToCovers(options.coversChanged);
  return backend;
}

namespace sdl {

SdlBackend::SdlBackend(int scale, bool vsync, SDL_Rect display, std::uint32_t wakeEventType, DaemonTarget target,
                       bool showFps)
    : scale_(scale),
      vsync_(vsync),
      display_(display),
      wakeEventType_(wakeEventType),
      target_(target),
      showFps_(showFps) {
  windows_.reserve(8);
}

SdlBackend::~SdlBackend() {
  grab_.Stop();
  lock_.Stop();
  rawActivity_.Stop();
  while (!windows_.empty()) DestroyNativeWindow(windows_.back().id);
  // An adopted window stays as it is: SDL destroys only windows it made.
  if (target_.window != nullptr) SDL_DestroyWindow(target_.window);
  RemoveTerminationSignals();
  // SDL_Quit would destroy a lost or abandoned window after all; the process ends now,
  // and the X server drops what was left with the connection.  After a
  // signal the process dies by it right away too, and SDL's goodbyes (a
  // round trip on each of its connections) would only hold up the end the
  // daemon waits for.
  if (lostWindowExitCode_ == 0 && abandoned_.empty() && PendingTerminationExitCode() == 0) SDL_Quit();
}

int SdlBackend::ScreenWidth() { return display_.w / scale_; }
int SdlBackend::ScreenHeight() { return display_.h / scale_; }

std::uint64_t SdlBackend::NowMs() { return SDL_GetTicks64(); }

// Floor division, so that a pixel left of or above display 0 stays negative.
int SdlBackend::FromDesktop(int offset) const {
  return offset >= 0 ? offset / scale_ : -((-offset + scale_ - 1) / scale_);
}

// A pointer on a cover is where the cover's own input would put it.
void SdlBackend::CursorPos(int& x, int& y) {
  int desktopX = 0;
  int desktopY = 0;
  int screen = 0;
  DesktopPointer(windows_.empty() ? nullptr : windows_.front().window, desktopX, desktopY, &screen);
  SDL_Point onCover{};
  if (covers_.PointerAt(screen, desktopX, desktopY, ScreenWidth(), ScreenHeight(), scale_, onCover)) {
    x = onCover.x;
    y = onCover.y;
    return;
  }
  covers_.Pointer().Left();
  x = FromDesktopX(desktopX);
  y = FromDesktopY(desktopY);
}

// The cursor stays on the screen, as the old platform kept it: a position
// beyond an edge ends up on the edge.  The move is reported back as a mouse
// movement like any other; the saver's threshold of 3 pixels is what keeps
// the one-pixel nudge of a button press from counting as one.
void SdlBackend::WarpCursor(int x, int y) {
  // The cursor belongs to the daemon, which did not ask for it to move.
  if (DrawsForDaemon()) return;
  x = SDL_clamp(x, 0, ScreenWidth() - 1);
  y = SDL_clamp(y, 0, ScreenHeight() - 1);
  // On another monitor the pointer moves as far, but stays on it.
  if (covers_.Pointer().IsOnCover() && WarpOnCover(x, y)) return;
  SDL_WarpMouseGlobal(ToDesktopX(x), ToDesktopY(y));
}

bool SdlBackend::WarpOnCover(int x, int y) {
  const std::optional<X11Handles> handles = X11HandlesOf(windows_.empty() ? nullptr : windows_.front().window);
  if (!handles) return false;
  int screen = 0;
  const SDL_Point target = covers_.Pointer().WarpTarget(x, y, scale_, screen);
  if (screen < 0 || screen >= ScreenCount(handles->display)) return false;
  XWarpPointer(handles->display, None, RootWindow(handles->display, screen), 0, 0, 0, 0, target.x, target.y);
  XFlush(handles->display);
  return true;
}

void SdlBackend::ShowCursor(bool visible) {
  if (DrawsForDaemon()) return;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  grab_.SaverCursorShown(visible);
}

// For a daemon nothing is grabbed: the daemon holds input while it locks.
void SdlBackend::SetInputGrab(NativeWindowId window, bool grabbed) {
  if (DrawsForDaemon()) return;
  SdlWindow* target = Find(window);
  if (target == nullptr) return;
  if (grabbed) {
    grab_.Start(target->window, NowMs());
    int x = 0;
    int y = 0;
    CursorPos(x, y);  // learns whether the pointer rests on a cover
    FollowPointerOnCovers();
    grab_.Service(NowMs());
  } else if (grab_.Window() == target->window) {
    grab_.Stop();
  }
}

int SdlBackend::TerminationExitCode() {
  const int signalled = PendingTerminationExitCode();
  if (signalled != 0) return signalled;
  if (lostWindowExitCode_ != 0) return lostWindowExitCode_;
  return lockRefused_ ? kExitCannotLock : 0;
}

std::string SdlBackend::ClipboardText() {
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string ansi(SDL_strlen(text), '\0');
  ansi.resize(Utf8ToAnsi(text, reinterpret_cast<std::uint8_t*>(ansi.data()), ansi.size()));
  SDL_free(text);
  return ansi;
}

void SdlBackend::SetClipboardText(const std::string& text) { SDL_SetClipboardText(AnsiToUtf8(text).c_str()); }

}  // namespace sdl
}  // namespace platform
