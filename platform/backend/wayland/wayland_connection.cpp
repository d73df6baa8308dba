// The connection and its globals: the compositor, shared memory, the shell
// and the layer shell, the session-lock manager, the seat and every output.  Globals are bound
// as the registry announces them, at the versions this program speaks; an
// output or seat that goes away is let go of, and one announced later is
// taken up (an output added while the saver runs gets its surface).
#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "platform/backend/wayland/wayland_backend.h"
#include "platform/backend/wayland/wayland_backend_impl.h"
#include "platform/backend/wayland/wayland_protocols.h"

namespace platform::wayland {
namespace {

void OnRegistryGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                      std::uint32_t version) {
  static_cast<WaylandBackend*>(data)->OnGlobal(registry, name, interface, version);
}

void OnRegistryGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  static_cast<WaylandBackend*>(data)->OnGlobalRemoved(name);
}

const wl_registry_listener kRegistryListener = {
    .global = OnRegistryGlobal,
    .global_remove = OnRegistryGlobalRemove,
};

void OnWmBasePing(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }

const xdg_wm_base_listener kWmBaseListener = {.ping = OnWmBasePing};

}  // namespace

// Defined in wayland_outputs.cpp and wayland_seat.cpp.
void ListenToOutput(WlOutput& output);
void ListenToSeat(WlSeat& seat, WaylandBackend* backend);

bool WaylandBackend::Connect(std::string* error) {
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) {
    if (error != nullptr) *error = "cannot connect to the Wayland compositor";
    return false;
  }
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // The first round trip announces the globals; the second brings each
  // output's description.
  if (wl_display_roundtrip(display_) < 0 || wl_display_roundtrip(display_) < 0) {
    if (error != nullptr) *error = "the Wayland compositor does not answer";
    return false;
  }
  if (compositor_ == nullptr || shm_ == nullptr || wmBase_ == nullptr) {
    if (error != nullptr) *error = "the Wayland compositor offers no wl_compositor, wl_shm or xdg_wm_base";
    return false;
  }
  WlOutput* screen = ScreenOutput();
  if (screen == nullptr || screen->LogicalWidth() <= 0 || screen->LogicalHeight() <= 0) {
    if (error != nullptr) *error = "the Wayland compositor shows no output";
    return false;
  }
  screenOutputName_ = screen->name;
  screenWidth_ = screen->LogicalWidth();
  screenHeight_ = screen->LogicalHeight();
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    signals_ = std::make_unique<TerminationSignalCatcher>(wakeWrite_);
  }
  return true;
}

void WaylandBackend::OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                              std::uint32_t version) {
  auto bind = [&](const wl_interface* wanted, std::uint32_t highest) {
    return wl_registry_bind(registry, name, wanted, std::min(version, highest));
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0 && compositor_ == nullptr) {
    compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && shm_ == nullptr) {
    shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0 && wmBase_ == nullptr) {
    wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(wmBase_, &kWmBaseListener, this);
  } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 && layerShell_ == nullptr) {
    layerShell_ = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 1));
#if GOURDLIGHT_SESSION_LOCK
  } else if (std::strcmp(interface, ext_session_lock_manager_v1_interface.name) == 0 && lockManager_ == nullptr) {
    lockManager_ = static_cast<ext_session_lock_manager_v1*>(bind(&ext_session_lock_manager_v1_interface, 1));
#endif
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat_ == nullptr) {
    // One seat: the keyboard and pointer a person at this screen uses.
    seat_ = std::make_unique<WlSeat>();
    seat_->name = name;
    seat_->seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
    ListenToSeat(*seat_, this);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    auto output = std::make_unique<WlOutput>();
    output->backend = this;
    output->name = name;
    output->output = static_cast<wl_output*>(bind(&wl_output_interface, 2));
    ListenToOutput(*output);
    outputs_.push_back(std::move(output));
  }
}

void WaylandBackend::OnGlobalRemoved(std::uint32_t name) {
  if (seat_ != nullptr && seat_->name == name) {
    OnSeatCapabilities(0);
    wl_seat_destroy(seat_->seat);
    seat_.reset();
    return;
  }
  for (auto surface = surfaces_.begin(); surface != surfaces_.end(); ++surface) {
    if ((*surface)->outputName != name) continue;
    const bool hadNight = (*surface)->nightNumber != 0;
    DestroySurface(**surface);
    surfaces_.erase(surface);
    if (hadNight) TellNights();
    break;
  }
  for (auto output = outputs_.begin(); output != outputs_.end(); ++output) {
    if ((*output)->name != name) continue;
    wl_output_destroy((*output)->output);
    outputs_.erase(output);
    break;
  }
}

// Everything goes in the reverse order of its making.  A session that is
// locked stays locked: the lock object is never destroyed while locked (that
// would be a protocol error); its surfaces may go, and the compositor then
// shows a colour of its own, still locked, until a new locker takes over.
WaylandBackend::~WaylandBackend() {
  if (display_ == nullptr) return;
  DestroySurfaces();
  if (lock_.lock != nullptr && !lock_.locked) Unlock();
  if (seat_ != nullptr) {
    OnSeatCapabilities(0);
    wl_seat_destroy(seat_->seat);
    seat_.reset();
  }
  for (auto output = outputs_.rbegin(); output != outputs_.rend(); ++output) wl_output_destroy((*output)->output);
  outputs_.clear();
#if GOURDLIGHT_SESSION_LOCK
  if (lockManager_ != nullptr) ext_session_lock_manager_v1_destroy(lockManager_);
#endif
  if (layerShell_ != nullptr) zwlr_layer_shell_v1_destroy(layerShell_);
  if (wmBase_ != nullptr) xdg_wm_base_destroy(wmBase_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_roundtrip(display_);
  // A lock still held is left to the compositor with the connection.
  wl_display_disconnect(display_);
  signals_.reset();
  if (wakeRead_ >= 0) close(wakeRead_);
  if (wakeWrite_ >= 0) close(wakeWrite_);
}

}  // namespace platform::wayland
