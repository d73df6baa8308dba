// Outputs and the surface on each.  An output's description may come again
// at any time (a new mode, a new scale): each value replaces the last, and
// only a complete description (the "done" event) is acted on.  Every output
// gets one surface once the saver shows: when it only covers, an overlay
// layer surface where the compositor offers the layer shell and a
// full-screen window elsewhere; a lock surface when it locks; the screen's output shows the
// saver's frame, the others black.
#include <wayland-client.h>

#include <algorithm>

#include "platform/backend/wayland/wayland_backend_impl.h"
#include "platform/backend/wayland/wayland_protocols.h"

namespace platform::wayland {
namespace {

// A side the compositor names, as this program takes it: a size larger than
// any frame may have (or below zero) is no size at all.
int SideFromCompositor(std::int64_t side) { return side > 0 && side <= kLargestFrameSide ? static_cast<int>(side) : 0; }

void OnOutputGeometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                      const char*, const char*, std::int32_t transform) {
  auto* output = static_cast<WlOutput*>(data);
  output->rotated = (transform & 1) != 0;  // 90 and 270 degrees, flipped or not
}

void OnOutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
                  std::int32_t) {
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* output = static_cast<WlOutput*>(data);
  output->modeWidth = SideFromCompositor(width);
  output->modeHeight = SideFromCompositor(height);
}

void OnOutputDone(void* data, wl_output*) {
  auto* output = static_cast<WlOutput*>(data);
  output->done = true;
  output->backend->OnOutputDone(*output);
}

// A scale below 1 is taken as 1: the logical size is never larger than the
// mode's.
void OnOutputScale(void* data, wl_output*, std::int32_t factor) {
  static_cast<WlOutput*>(data)->scale = std::max(1, factor);
}

const wl_output_listener kOutputListener = {
    .geometry = OnOutputGeometry,
    .mode = OnOutputMode,
    .done = OnOutputDone,
    .scale = OnOutputScale,
};

void OnXdgSurfaceConfigure(void* data, xdg_surface*, std::uint32_t serial) {
  auto* surface = static_cast<OutputSurface*>(data);
  // The toplevel's configure came first with the size; this one ends it.
  surface->backend->OnConfigure(*surface, serial, surface->width, surface->height);
}

const xdg_surface_listener kXdgSurfaceListener = {.configure = OnXdgSurfaceConfigure};

void OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
  auto* surface = static_cast<OutputSurface*>(data);
  // Zero leaves the size to us: the output's own; so does one out of bounds.
  if (SideFromCompositor(width) > 0 && SideFromCompositor(height) > 0) {
    surface->width = width;
    surface->height = height;
  }
}

void OnToplevelClose(void* data, xdg_toplevel*) { static_cast<OutputSurface*>(data)->backend->OnCloseRequest(); }

const xdg_toplevel_listener kToplevelListener = {
    .configure = OnToplevelConfigure,
    .close = OnToplevelClose,
};

void OnLayerSurfaceConfigure(void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
                             std::uint32_t height) {
  auto* surface = static_cast<OutputSurface*>(data);
  surface->backend->OnConfigure(*surface, serial, SideFromCompositor(width), SideFromCompositor(height));
}

// The compositor took the surface away (its output went, say); the output's
// removal, which comes with it, destroys the surface.
void OnLayerSurfaceClosed(void*, zwlr_layer_surface_v1*) {}

const zwlr_layer_surface_v1_listener kLayerSurfaceListener = {
    .configure = OnLayerSurfaceConfigure,
    .closed = OnLayerSurfaceClosed,
};

#if GOURDLIGHT_SESSION_LOCK
void OnLockSurfaceConfigure(void* data, ext_session_lock_surface_v1*, std::uint32_t serial, std::uint32_t width,
                            std::uint32_t height) {
  auto* surface = static_cast<OutputSurface*>(data);
  surface->backend->OnConfigure(*surface, serial, SideFromCompositor(width), SideFromCompositor(height));
}

const ext_session_lock_surface_v1_listener kLockSurfaceListener = {.configure = OnLockSurfaceConfigure};
#endif

}  // namespace

void ListenToOutput(WlOutput& output) { wl_output_add_listener(output.output, &kOutputListener, &output); }

WlOutput* WaylandBackend::FindOutput(std::uint32_t name) {
  for (auto& output : outputs_) {
    if (output->name == name) return output.get();
  }
  return nullptr;
}

// The platform's screen is the output that was announced first and still
// is there.
WlOutput* WaylandBackend::ScreenOutput() {
  if (WlOutput* chosen = FindOutput(screenOutputName_)) return chosen;
  return outputs_.empty() ? nullptr : outputs_.front().get();
}

OutputSurface* WaylandBackend::SurfaceOf(wl_surface* surface) {
  for (auto& candidate : surfaces_) {
    if (candidate->surface == surface) return candidate.get();
  }
  return nullptr;
}

OutputSurface* WaylandBackend::ScreenSurface() {
  for (auto& candidate : surfaces_) {
    if (candidate->isScreen) return candidate.get();
  }
  return nullptr;
}

// An output announced while the saver shows gets its surface as soon as
// it is described; one described again keeps the surface it has.
void WaylandBackend::OnOutputDone(WlOutput& output) {
  if (mode_ != ShowMode::Cover && mode_ != ShowMode::Lock) return;
  for (auto& surface : surfaces_) {
    if (surface->outputName == output.name) return;
  }
  MakeSurface(output);
}

void WaylandBackend::MakeSurfaces() {
  for (auto& output : outputs_) MakeSurface(*output);
}

void WaylandBackend::MakeSurface(WlOutput& output) {
  auto made = std::make_unique<OutputSurface>();
  OutputSurface& surface = *made;
  surface.backend = this;
  surface.outputName = output.name;
  surface.isScreen = output.name == screenOutputName_;
  surface.width = output.LogicalWidth();
  surface.height = output.LogicalHeight();
  surface.surface = wl_compositor_create_surface(compositor_);
  if (mode_ == ShowMode::Lock) {
#if GOURDLIGHT_SESSION_LOCK
    surface.lockSurface = ext_session_lock_v1_get_lock_surface(lock_.lock, surface.surface, output.output);
    ext_session_lock_surface_v1_add_listener(surface.lockSurface, &kLockSurfaceListener, &surface);
#endif
  } else if (layerShell_ != nullptr) {
    // Above every window and panel, over the whole output, and the
    // keyboard's whichever output has the focus.
    surface.layerSurface = zwlr_layer_shell_v1_get_layer_surface(layerShell_, surface.surface, output.output,
                                                                 ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "gourdlight");
    zwlr_layer_surface_v1_add_listener(surface.layerSurface, &kLayerSurfaceListener, &surface);
    zwlr_layer_surface_v1_set_anchor(surface.layerSurface,
                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(surface.layerSurface, 0, 0);
    // -1: not moved aside by other surfaces' exclusive zones (panels).
    zwlr_layer_surface_v1_set_exclusive_zone(surface.layerSurface, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(surface.layerSurface,
                                                     ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    wl_surface_commit(surface.surface);
  } else {
    surface.xdgSurface = xdg_wm_base_get_xdg_surface(wmBase_, surface.surface);
    xdg_surface_add_listener(surface.xdgSurface, &kXdgSurfaceListener, &surface);
    surface.toplevel = xdg_surface_get_toplevel(surface.xdgSurface);
    xdg_toplevel_add_listener(surface.toplevel, &kToplevelListener, &surface);
    xdg_toplevel_set_title(surface.toplevel, "Gourdlight");
    xdg_toplevel_set_app_id(surface.toplevel, "gourdlight");
    xdg_toplevel_set_fullscreen(surface.toplevel, output.output);
    // The first commit, with no buffer, asks for the first configure.
    wl_surface_commit(surface.surface);
  }
  surfaces_.push_back(std::move(made));
}

void WaylandBackend::DestroySurface(OutputSurface& surface) {
  if (seat_ != nullptr && seat_->pointer != nullptr && seat_->pointer->over == &surface) seat_->pointer->over = nullptr;
  if (surface.frame != nullptr) wl_callback_destroy(surface.frame);
#if GOURDLIGHT_SESSION_LOCK
  if (surface.lockSurface != nullptr) ext_session_lock_surface_v1_destroy(surface.lockSurface);
#endif
  if (surface.layerSurface != nullptr) zwlr_layer_surface_v1_destroy(surface.layerSurface);
  if (surface.toplevel != nullptr) xdg_toplevel_destroy(surface.toplevel);
  if (surface.xdgSurface != nullptr) xdg_surface_destroy(surface.xdgSurface);
  if (surface.surface != nullptr) wl_surface_destroy(surface.surface);
  surface.buffers.Release();
  // Its helper sees the shared frame's socket close and ends.
  surface.night.reset();
  surface.frame = nullptr;
  surface.lockSurface = nullptr;
  surface.layerSurface = nullptr;
  surface.toplevel = nullptr;
  surface.xdgSurface = nullptr;
  surface.surface = nullptr;
}

void WaylandBackend::DestroySurfaces() {
  EndAllNights();
  for (auto surface = surfaces_.rbegin(); surface != surfaces_.rend(); ++surface) DestroySurface(**surface);
  surfaces_.clear();
}

// A new size replaces the old; the screen's output following a size that
// differs from the platform's screen tells the platform, so that the saver
// is measured again.  A size of nothing (zero, or out of bounds) is not
// acted on: the surface waits for a configure it can follow.
void WaylandBackend::OnConfigure(OutputSurface& surface, std::uint32_t serial, int width, int height) {
  if (width <= 0 || height <= 0) return;
  surface.serial = serial;
  surface.ackPending = true;
  surface.configured = true;
  if (surface.width != width || surface.height != height) surface.damageWhole = true;
  surface.width = width;
  surface.height = height;
  surface.dirty = true;
  if (surface.isScreen && (width != screenWidth_ || height != screenHeight_)) {
    screenWidth_ = width;
    screenHeight_ = height;
    InputEvent resized;
    resized.kind = InputEvent::Kind::ScreenResized;
    resized.window = saverWindow_;
    resized.x = width;
    resized.y = height;
    Push(resized);
  }
  // Another output's night is drawn at the size the output shows.
  if (!surface.isScreen && (width != surface.nightWidth || height != surface.nightHeight)) StartNight(surface);
  Commit(surface);
}

}  // namespace platform::wayland
