// The Wayland backend's one object, shared by the files that implement it,
// one concern each: wayland_connection.cpp (the connection and its
// globals), wayland_outputs.cpp (outputs and the surface on each),
// wayland_seat.cpp (keyboard and pointer), wayland_lock.cpp (the session
// lock), wayland_present.cpp (frames into buffers) and wayland_backend.cpp
// (the backend's services and the wait for events), wayland_nights.cpp (the
// further outputs' nights, drawn by helpers).  Each protocol object
// is held in a struct named after it, and each listener table sits beside
// the struct its handlers fill.
#pragma once

#include <poll.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/shared_frame/shared_frame.h"
#include "platform/backend/wayland/output_night.h"
#include "platform/backend/wayland/wayland_buffers.h"
#include "platform/backend/wayland/wayland_keys.h"
#include "platform/kernel/termination_signals.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_keyboard;
struct wl_pointer;
struct wl_output;
struct wl_surface;
struct wl_callback;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct ext_session_lock_manager_v1;
struct ext_session_lock_v1;
struct ext_session_lock_surface_v1;

namespace platform::wayland {

class WaylandBackend;

struct WlOutput {
  WaylandBackend* backend = nullptr;
  std::uint32_t name = 0;  // the registry's name of the global
  wl_output* output = nullptr;
  // The current mode and scale, replaced whenever the compositor sends them.
  int modeWidth = 0;
  int modeHeight = 0;
  int scale = 1;
  bool rotated = false;  // turned a quarter, so width and height swap
  bool done = false;     // the first description is complete
  int LogicalWidth() const { return (rotated ? modeHeight : modeWidth) / (scale > 0 ? scale : 1); }
  int LogicalHeight() const { return (rotated ? modeWidth : modeHeight) / (scale > 0 ? scale : 1); }
};

// How the saver is shown: nothing yet, full-screen windows (unprotected) or
// lock surfaces (protected).
enum class ShowMode { Undecided, Cover, Lock, Refused };

// The surface on one output: the saver's frame on the screen's output, a
// helper's night (or black) on every other.
struct OutputSurface {
  WaylandBackend* backend = nullptr;
  std::uint32_t outputName = 0;
  bool isScreen = false;
  wl_surface* surface = nullptr;
  xdg_surface* xdgSurface = nullptr;           // Cover
  xdg_toplevel* toplevel = nullptr;            // Cover
  zwlr_layer_surface_v1* layerSurface = nullptr;  // Cover, where the layer shell is offered
  ext_session_lock_surface_v1* lockSurface = nullptr;  // Lock
  int width = 0;  // as last configured
  int height = 0;
  bool configured = false;
  bool ackPending = false;
  std::uint32_t serial = 0;
  wl_callback* frame = nullptr;  // the compositor has not yet shown the last commit
  bool dirty = true;             // something to commit once it may
  bool damageWhole = true;       // since the last commit
  std::vector<ScreenRect> damage;
  BufferPair buffers;
  // Another output's night: the frame its helper shares, and what was
  // copied out of it last (black while there is no helper).
  std::unique_ptr<SharedFrameReceiver> night;
  std::uint32_t nightNumber = 0;
  int nightRestarts = 0;
  std::vector<std::uint32_t> nightFrame;
  int nightWidth = 0;
  int nightHeight = 0;
};

struct WlKeyboard {
  wl_keyboard* keyboard = nullptr;
  KeyboardTranslator translator;
};

struct WlPointer {
  wl_pointer* pointer = nullptr;
  std::uint32_t enterSerial = 0;
  OutputSurface* over = nullptr;  // the surface the pointer is on
};

struct WlSeat {
  wl_seat* seat = nullptr;
  std::uint32_t name = 0;
  std::unique_ptr<WlKeyboard> keyboard;
  std::unique_ptr<WlPointer> pointer;
};

struct SessionLock {
  ext_session_lock_v1* lock = nullptr;
  bool locked = false;    // the compositor said so
  bool finished = false;  // the compositor ended (or refused) it
};

class WaylandBackend final : public Backend {
 public:
  explicit WaylandBackend(OutputNightsChanged nightsChanged) : nightsChanged_(std::move(nightsChanged)) {}
  ~WaylandBackend() override;

  // wayland_connection.cpp
  bool Connect(std::string* error);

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
  int TerminationExitCode() override { return terminationCode_; }

  // Handlers the listener tables call.
  void OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version);
  void OnGlobalRemoved(std::uint32_t name);
  void OnOutputDone(WlOutput& output);
  void OnSeatCapabilities(std::uint32_t capabilities);
  void OnKeymap(int fd, std::uint32_t size, std::uint32_t format);
  void OnKey(std::uint32_t key, bool down);
  void OnKeyboardModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                           std::uint32_t group);
  void OnPointerEnter(wl_surface* surface, std::uint32_t serial, double x, double y);
  void OnPointerLeave();
  void OnPointerMotion(double x, double y);
  void OnPointerButton(std::uint32_t button, bool down);
  void OnPointerWheel();
  void OnConfigure(OutputSurface& surface, std::uint32_t serial, int width, int height);
  void OnCloseRequest();
  void OnFrameDone(OutputSurface& surface);
  void OnBufferReleased(OutputSurface& surface);
  void OnLocked();
  void OnLockFinished();

  xdg_wm_base* WmBase() const { return wmBase_; }

 private:
  // wayland_outputs.cpp
  WlOutput* FindOutput(std::uint32_t name);
  WlOutput* ScreenOutput();
  void MakeSurfaces();
  void MakeSurface(WlOutput& output);
  void DestroySurface(OutputSurface& surface);
  void DestroySurfaces();
  OutputSurface* SurfaceOf(wl_surface* surface);
  OutputSurface* ScreenSurface();

  // wayland_lock.cpp
  bool BeginLock();
  void Unlock();
  void Refuse(const char* why);

  // wayland_nights.cpp
  void StartNight(OutputSurface& surface);
  void EndNight(OutputSurface& surface);
  void TellNights();
  void EndAllNights();
  void ReadNights();
  void AddNightFds(std::vector<pollfd>& fds) const;

  // wayland_present.cpp
  // The surface's frame changed in these boxes (or as a whole): they are
  // copied into its buffers and damaged at its next commit.
  void ShowChanged(OutputSurface& surface, const ScreenRect* changed, int count, bool whole);
  void Commit(OutputSurface& surface);
  void CommitAll();
  void DrawInto(OutputSurface& surface, ShmBuffer& buffer);

  // wayland_backend.cpp
  void Push(const InputEvent& event);
  void PushTerminate(int exitCode);
  void ToScreen(const OutputSurface* surface, double x, double y, int& screenX, int& screenY) const;
  bool Dispatch(int timeoutMs);
  // Waits up to `timeoutMs` for `condition`, dispatching events; false on
  // timeout or a lost connection.
  bool DispatchUntil(const std::function<bool()>& condition, int timeoutMs);

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  xdg_wm_base* wmBase_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  ext_session_lock_manager_v1* lockManager_ = nullptr;
  std::unique_ptr<WlSeat> seat_;
  std::vector<std::unique_ptr<WlOutput>> outputs_;
  std::vector<std::unique_ptr<OutputSurface>> surfaces_;
  SessionLock lock_;
  OutputNightsChanged nightsChanged_;
  std::uint32_t nextNightNumber_ = 1;
  std::vector<ScreenRect> nightChanges_;  // reused for each packet read
  std::vector<pollfd> pollFds_;           // reused for each wait

  ShowMode mode_ = ShowMode::Undecided;
  NativeWindowId saverWindow_ = 0;
  std::uint32_t screenOutputName_ = 0;  // the output the platform's screen is
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  std::vector<std::uint32_t> frame_;  // the saver's latest frame, screen-sized
  int frameWidth_ = 0;
  int frameHeight_ = 0;

  std::vector<InputEvent> pending_;  // translated, not yet handed out
  std::size_t pendingFirst_ = 0;
  std::vector<InputEvent> keyEvents_;  // reused for each key
  int pointerX_ = 0;
  int pointerY_ = 0;
  bool cursorVisible_ = true;
  int wakeRead_ = -1;  // the signal catcher's pipe
  int wakeWrite_ = -1;
  std::unique_ptr<TerminationSignalCatcher> signals_;
  int terminationCode_ = 0;
  bool terminationPushed_ = false;
  // A signal or the compositor's loss ends the program: a locked session
  // then stays locked.
  bool endedFromOutside_ = false;
  bool connectionLost_ = false;
};

}  // namespace platform::wayland
