// The SDL backend's one object, shared by the files that implement it:
// sdl_backend_impl.cpp (start, screen, clock, cursor, clipboard),
// sdl_windows.cpp, sdl_present.cpp, sdl_events.cpp, sdl_target.cpp (the
// window a saver daemon gives) and sdl_locked_window.cpp (the protected
// saver's window on X11).
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_fps_meter.h"
#include "platform/backend/sdl/sdl_grab.h"
#include "platform/backend/sdl/sdl_monitors.h"
#include "platform/backend/sdl/x11_shm_image.h"
#include "platform/backend/sdl/x11_lock_window.h"
#include "platform/backend/sdl/x11_raw_activity.h"

namespace platform::sdl {

struct SdlWindow {
  NativeWindowId id = 0;  // the platform's id: SDL's id of the first window made for it
  std::uint32_t sdlId = 0;  // SDL's id of `window`, which differs once the window was made again
  SDL_Window* window = nullptr;
  // The saver's window on X11: the shared image its frames are sent
  // through; neither a renderer nor SDL's window surface is then made.
  std::unique_ptr<X11ShmImage> shm;
  int shmWidth = 0;        // the window's size at the last present through it
  int shmHeight = 0;
  bool shmStale = false;   // the window lost what it showed: the next present is whole
  SDL_Renderer* renderer = nullptr;
  // With no renderer the window's own surface holds the last frame;
  // otherwise the texture does.  Either is kept for exposes.
  SDL_Texture* frame = nullptr;
  int frameWidth = 0;
  int frameHeight = 0;
  SDL_Surface* surface = nullptr;  // the window surface the last frame went into
  int surfaceWidth = 0;
  int surfaceHeight = 0;
  bool surfaceStale = false;        // made again by SDL: the next present sends everything
  std::vector<SDL_Rect> updates;    // the boxes of one present, reused
  bool fullscreen = false;
  bool target = false;  // shows in the daemon's window: its SDL window is not ours to destroy
  bool lost = false;    // another program destroyed its X window
  bool locked = false;  // the protected saver's window on X11: unmanaged, guarded, made again when destroyed
  // Where the desktop put a full-screen window (SDL reports its display's
  // corner instead), in desktop pixels.
  int left = 0;
  int top = 0;
  // A popup shown on another monitor than the screen's: its X window, a
  // child of that monitor's cover whose corner is (coverX, coverY), and how
  // far it lies from where the screen would show it, in desktop pixels (see
  // sdl_popups.cpp).
  unsigned long coverChild = 0;
  int coverX = 0;
  int coverY = 0;
  int shiftX = 0;
  int shiftY = 0;
};

// The window the saver is shown in for a saver daemon (SdlTarget other than
// Desktop), opened before the platform makes any window of its own.
struct DaemonTarget {
  SdlTarget kind = SdlTarget::Desktop;
  SDL_Window* window = nullptr;  // adopted from the X id, or made for OwnWindow
  unsigned long xid = 0;         // the X window, to recognise its destruction
  bool inUse = false;            // the platform's saver window is shown in it
};

// Opens `options.target`'s window: checks that a given X id is a window of
// this display, adopts it (or the root window) without moving, resizing or
// reparenting it, and asks the X server for its size changes and its
// destruction.  False, with a one-line reason in `error`, when it cannot.
bool OpenDaemonTarget(const SdlBackendOptions& options, SDL_Rect display0, DaemonTarget& target, SDL_Rect& size,
                      std::string* error);

// Events already translated but not yet handed out: one SDL event can give
// several (a key and its character, a text of several characters).  Fixed
// size, so waiting never allocates.
class PendingEvents {
 public:
  bool Push(const InputEvent& event) {
    if (count_ == events_.size()) return false;
    events_[(first_ + count_) % events_.size()] = event;
    ++count_;
    return true;
  }
  bool Pop(InputEvent& event) {
    if (count_ == 0) return false;
    event = events_[first_];
    first_ = (first_ + 1) % events_.size();
    --count_;
    return true;
  }

 private:
  std::array<InputEvent, 64> events_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

class SdlBackend final : public Backend {
 public:
  SdlBackend(int scale, bool vsync, SDL_Rect display, std::uint32_t wakeEventType, DaemonTarget target,
             bool showFps);
  ~SdlBackend() override;

  int ScreenWidth() override;
  int ScreenHeight() override;
  NativeWindowId CreateNativeWindow(const NativeWindowDesc& desc) override;
  void MoveNativeWindow(NativeWindowId window, const ScreenRect& bounds) override;
  void SetNativeWindowTitle(NativeWindowId window, const std::string& title) override;
  void DestroyNativeWindow(NativeWindowId window) override;
  void Present(NativeWindowId window, const std::uint32_t* pixels, int width, int height, int pitch) override;
  void PresentChanged(NativeWindowId window, const std::uint32_t* pixels, int width, int height, int pitch,
                      const ScreenRect* changed, int count) override;
  bool WaitEvent(InputEvent& event, std::uint64_t deadlineMs) override;
  std::uint64_t NowMs() override;
  void CursorPos(int& x, int& y) override;
  void WarpCursor(int x, int y) override;
  void ShowCursor(bool visible) override;
  void SetInputGrab(NativeWindowId window, bool grabbed) override;
  int TerminationExitCode() override;
  bool PopupsGoToAnotherMonitor() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  void ListenToCovers(CoversChanged listener) { covers_.SetListener(std::move(listener)); }

 private:
  // By the platform's id, or by the SDL id an event carries.
  SdlWindow* Find(NativeWindowId id);
  bool WarpOnCover(int x, int y);
  // A popup of the saver's window on the monitor under the pointer, when
  // that is a cover's; null otherwise.
  // Fills in `record`'s window and where it lies.
  bool CreatePopupOnCover(const NativeWindowDesc& desc, SdlWindow& record);
  void MovePopupOnCover(SdlWindow& window, const ScreenRect& bounds);
  void DestroyPopupOnCover(SdlWindow& window);
  bool IsSaverWindow(NativeWindowId id);
  // Whether the pointer, at desktop (x, y) of X screen `screen`, is over a
  // popup shown on a cover.
  bool OverPopupOnCover(int screen, int x, int y);
  // After pointer input on a cover: the grab shows no cursor there, but the
  // saver's (the arrow) over a popup on it.
  void FollowPointerOnCovers();
  // The platform's id of the window SDL knows as `sdlWindowId`.
  NativeWindowId PlatformId(std::uint32_t sdlWindowId);
  // The protected saver's window (sdl_locked_window.cpp): made unmanaged
  // and hidden; shown once the grab is held (null, with `refused` set, when
  // it cannot be had); guarded; made again after another program destroyed
  // it (false when it cannot be).
  SDL_Window* MakeLockWindow(const std::string& title);
  SDL_Window* ShowLockWindow(const std::string& title, bool* refused);
  void GuardLock(SdlWindow& window);
  void WatchInputAnywhere();
  bool RemakeLockWindow(SdlWindow& window);
  struct Frame {
    const std::uint32_t* pixels;
    int width, height, pitch;
  };
  void PresentBoxes(NativeWindowId id, const std::uint32_t* pixels, int width, int height, int pitch,
                    const ScreenRect* boxes, int count, bool whole);
  SDL_Surface* CurrentSurface(SdlWindow& window);
  void PresentToSurface(SdlWindow& window, const Frame& frame, const ScreenRect* boxes, int count, bool whole);
  void CopyScaled(const Frame& frame, const SDL_Rect& box, SDL_Surface* surface);
  void PresentToTexture(SdlWindow& window, const Frame& frame, const ScreenRect* boxes, int count, bool whole);
  void PresentToShm(SdlWindow& window, const Frame& frame, const ScreenRect* boxes, int count, bool whole);
  // The shared image for the saver's window `window`, when the display
  // gives one and no renderer was asked for; shown black at once.
  std::unique_ptr<X11ShmImage> OpenShmImage(SDL_Window* window);
  void SendFps(X11ShmImage& image, int windowWidth, int windowHeight);
  void AskForWholeFrame(SdlWindow& window);
  void ShowFrame(SdlWindow& window);
  void Translate(const SDL_Event& event);
  void TranslateKey(const SDL_KeyboardEvent& key, bool down);
  void TranslateText(const SDL_TextInputEvent& text);
  void TranslateWindowEvent(const SDL_WindowEvent& event);
  void TranslateRawKey(const SDL_SysWMEvent& raw);
  void TranslateWindowLoss(const SDL_SysWMEvent& raw);
  // Keys and buttons pressed anywhere that did not reach the unprotected
  // saver the ordinary way (x11_raw_activity.h), as its input.
  void DeliverRawPresses(std::uint64_t nowMs);
  void TranslateBackstopPointer(const SDL_SysWMEvent& raw);
  SDL_Window* FullScreenWindow() const;  // the saver's, or null
  void FollowFullScreenWindow(SdlWindow& window, int x, int y);
  // Tells the platform the screen's new size, so that the saver's window follows.
  void PushScreenResized();
  void TranslateButton(const SDL_MouseButtonEvent& button, bool down);
  void TranslateWheel(const SDL_MouseWheelEvent& wheel);
  // A saver daemon's window: input is the daemon's, the rest ends or resizes.
  bool DrawsForDaemon() const { return target_.kind != SdlTarget::Desktop; }
  NativeWindowId ShowInDaemonTarget();
  void OnTargetResized(int width, int height);
  void OnTargetDestroyed();
  bool IsTargetDestroyed(const SDL_SysWMEvent& raw) const;
  // Window-relative display pixels to the platform's screen coordinates.
  void ToScreen(std::uint32_t sdlWindowId, int windowX, int windowY, int& x, int& y);
  // Platform screen coordinates to desktop pixels, and back.
  int ToDesktopX(int x) const { return display_.x + x * scale_; }
  int ToDesktopY(int y) const { return display_.y + y * scale_; }
  int FromDesktopX(int x) const { return FromDesktop(x - display_.x); }
  int FromDesktopY(int y) const { return FromDesktop(y - display_.y); }
  int FromDesktop(int offset) const;  // desktop pixels from display 0's corner

  int scale_;
  bool vsync_;
  SDL_Rect display_;  // desktop pixels of display 0, where the screen lies
  std::uint32_t wakeEventType_;
  std::vector<SdlWindow> windows_;
  PendingEvents pending_;
  InputGrab grab_;
  ScreenCovers covers_;  // the other monitors and X screens, while the saver shows
  bool terminationDelivered_ = false;
  std::vector<std::uint8_t> scaledRow_;  // one converted row while scaling, reused
  DaemonTarget target_;
  bool showFps_;
  FpsMeter fps_;
  int lostWindowExitCode_ = 0;  // kExitDisplayLost once a window was destroyed from outside
  // SDL's X connection, which the wait sleeps on; null off X11.
  Display* xDisplay_ = nullptr;
  bool triedX11_ = false;
  X11LockGuard lock_;
  bool lockRefused_ = false;              // the grab could not be had at start: kExitCannotLock
  std::vector<SDL_Window*> abandoned_;    // SDL windows whose X window another program destroyed
  X11RawActivity rawActivity_;            // while the unprotected saver shows
  std::uint32_t rawActivityType_ = 0;     // its SDL event type, registered when first needed
};

}  // namespace platform::sdl
