// The narrow contract between the platform and whatever shows its windows.
// Everything clever (window manager, queue, dialogs, controls, palette
// device) lives above this line and is written once; a backend only gives a
// screen, native windows that show RGB frames, input, time and the cursor.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using NativeWindowId = std::uint32_t;  // 0 is "no native window"

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The part of `box` inside a frame of `width` x `height` with its corner at
// (0, 0); one with no pixels (all zero) when nothing of it is inside.
inline ScreenRect ClippedToFrame(const ScreenRect& box, int width, int height) {
  const int left = std::max(0, box.x);
  const int top = std::max(0, box.y);
  const int right = std::min(width, box.x + box.width);
  const int bottom = std::min(height, box.y + box.height);
  if (left >= right || top >= bottom) return ScreenRect{};
  return ScreenRect{left, top, right - left, bottom - top};
}

// The scale a real screen shows the platform's pixels at when none is asked
// for: every pixel as 2 x 2 on a display at least 3000 pixels wide, else 1.
constexpr int AutomaticScaleFor(int displayWidth) { return displayWidth >= 3000 ? 2 : 1; }

struct NativeWindowDesc {
  // A borderless window that covers the whole display above everything else
  // (the saver); otherwise an ordinary decorated, movable desktop window
  // whose content area is `bounds`.
  bool fullscreenTopmost = false;
  ScreenRect bounds;
  std::string title;
  // Non-zero for a popup that does not fit inside the native window showing
  // its owner: a borderless window at `bounds` (the platform draws its frame
  // and caption), kept above native window `owner`.
  NativeWindowId owner = 0;
  // The saver's window while password protection is on: it holds the
  // keyboard and pointer from the moment it shows.  A backend that can
  // take the grab before showing anything does so, and shows nothing (the
  // Terminate event with kExitCannotLock) when the grab cannot be had.
  bool holdsInput = false;
  // For a decorated window: a dialog (the desktop may place and decorate it
  // as one), and which of the desktop's title-bar buttons it has besides
  // close; a window of fixed size has neither.
  bool dialog = false;
  bool minimizeButton = false;
  bool maximizeButton = false;
  // The icon the desktop shows for it: 32 x 32 pixels, 0xAARRGGBB row by
  // row, or empty for the desktop's own.
  std::vector<std::uint32_t> icon;
};

// One input event, in screen coordinates.  Virtual-key codes are the old
// platform's VK_* values; characters are Windows ANSI bytes.
struct InputEvent {
  enum class Kind {
    KeyDown,      // vk, alt/shift/ctrl, repeat
    KeyUp,        // vk, alt/shift/ctrl
    Char,         // ch
    ButtonDown,   // button, x, y
    ButtonUp,     // button, x, y
    MouseMove,    // x, y
    CloseRequest, // the desktop asked to close `window` (close button, shortcut)
    Moved,        // the desktop placed or moved `window`: its content area's corner is now x, y
    FocusGained,  // the desktop gave `window` the keyboard focus
    FocusLost,    // the desktop took the keyboard focus from `window`
    Terminate,    // the process must end (signal, display lost): exitCode
    ScreenResized,  // the screen has a new size, x by y (a saver daemon's window was resized)
    Exposed,        // the window system lost what `window` showed: it is to be presented whole again
  };
  Kind kind = Kind::MouseMove;
  NativeWindowId window = 0;
  std::uint16_t vk = 0;
  bool alt = false;
  bool shift = false;
  bool ctrl = false;
  bool repeat = false;
  std::uint8_t ch = 0;
  int button = 0;  // 0 left, 1 right, 2 middle
  int x = 0;
  int y = 0;
  int exitCode = 0;
};

// The exit code of a process ended by the loss of its display, or of the
// window it was drawing into.
inline constexpr int kExitDisplayLost = 3;

// The exit code of a protected saver that cannot hold the screen (on X11:
// no keyboard and pointer grab within 2 s; on Wayland: no session lock to
// be had).  Nothing was shown; the screen is left as it was.
inline constexpr int kExitCannotLock = 4;

class Backend {
 public:
  virtual ~Backend() = default;

  // The screen the platform's windows live on, in pixels.
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;

  virtual NativeWindowId CreateNativeWindow(const NativeWindowDesc& desc) = 0;
  virtual void MoveNativeWindow(NativeWindowId window, const ScreenRect& bounds) = 0;
  virtual void SetNativeWindowTitle(NativeWindowId window, const std::string& title) = 0;
  virtual void DestroyNativeWindow(NativeWindowId window) = 0;

  // Shows a whole frame of 0x00RRGGBB pixels, `pitch` pixels per row, in the
  // window's content area.
  virtual void Present(NativeWindowId window, const std::uint32_t* pixels, int width, int height,
                       int pitch) = 0;

  // Shows a frame as Present does, where only the pixels inside the `count`
  // boxes of `changed` (frame pixels, each inside the frame) differ from the
  // frame this window showed last.  A backend that keeps the last frame
  // copies only those boxes; by default the whole frame is shown.  One
  // that sends the boxes on without keeping them answers an expose with an
  // Exposed event instead of showing the window again itself.
  virtual void PresentChanged(NativeWindowId window, const std::uint32_t* pixels, int width, int height, int pitch,
                              const ScreenRect* changed, int count) {
    (void)changed;
    (void)count;
    Present(window, pixels, width, height, pitch);
  }

  // Waits until an input event arrives or the clock reaches `deadlineMs`
  // (NowMs() time base), whichever is first.  Returns true with `event`
  // filled in, or false at the deadline.  Never spins.
  virtual bool WaitEvent(InputEvent& event, std::uint64_t deadlineMs) = 0;

  // Milliseconds on the backend's clock: real for a real screen, virtual
  // (jumping to the next deadline) for the headless one.
  virtual std::uint64_t NowMs() = 0;

  // Whether the popups of the full-screen window go, each in a native
  // window of its own, to another monitor than the screen's: the one under
  // the pointer, where a backend shows more monitors than the screen.  Asked
  // when such a popup is shown; by default they stay inside that window.
  virtual bool PopupsGoToAnotherMonitor() { return false; }

  virtual void CursorPos(int& x, int& y) = 0;
  virtual void WarpCursor(int x, int y) = 0;
  virtual void ShowCursor(bool visible) = 0;

  // Keyboard and pointer held by `window` so that no other program gets
  // input, or released again.
  virtual void SetInputGrab(NativeWindowId window, bool grabbed) = 0;

  // Non-zero once the backend itself asked the process to end (the Terminate
  // event): 128 + the signal's number after a signal, or the backend's own
  // code.  The process entry ends with it even when the run mode, ended
  // early by the quit message, returns a code of its own.
  virtual int TerminationExitCode() { return 0; }

  // The desktop clipboard, where there is one.
  virtual std::string ClipboardText() { return {}; }
  virtual void SetClipboardText(const std::string&) {}
};

// The backend the platform runs on.  The process entry installs one before
// anything creates a window; tests install a headless one.
Backend& CurrentBackend();
bool HasBackend();
void InstallBackend(std::unique_ptr<Backend> backend);

}  // namespace platform
