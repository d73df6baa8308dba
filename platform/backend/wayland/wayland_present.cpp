// Frames to the compositor.  The saver's latest frame is kept whole here;
// a surface commits at most once per frame callback (the compositor says
// when it has shown the last one), so a frame that comes sooner waits and
// the newest one goes.  Only the boxes that changed are copied into the
// buffer and named to the compositor with wl_surface_damage_buffer.
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "platform/backend/wayland/wayland_backend_impl.h"
#include "platform/backend/wayland/wayland_protocols.h"

namespace platform::wayland {
namespace {

void OnFrameDone(void* data, wl_callback*, std::uint32_t) {
  auto* surface = static_cast<OutputSurface*>(data);
  surface->backend->OnFrameDone(*surface);
}

const wl_callback_listener kFrameListener = {.done = OnFrameDone};

void OnReleased(void* data) {
  auto* surface = static_cast<OutputSurface*>(data);
  surface->backend->OnBufferReleased(*surface);
}

// Rows [top, bottom) of columns [left, right) from the frame into the
// buffer; what the frame does not reach is black.
void CopyBox(const std::uint32_t* frame, int frameWidth, int frameHeight, ShmBuffer& buffer,
             const ScreenRect& box) {
  const ScreenRect inside = ClippedToFrame(box, buffer.width, buffer.height);
  for (int y = inside.y; y < inside.y + inside.height; ++y) {
    std::uint32_t* row = buffer.pixels + static_cast<std::size_t>(y) * buffer.width;
    const int fromFrame = (frame != nullptr && y < frameHeight)
                              ? std::clamp(frameWidth - inside.x, 0, inside.width)
                              : 0;
    if (fromFrame > 0) {
      std::memcpy(row + inside.x, frame + static_cast<std::size_t>(y) * frameWidth + inside.x,
                  static_cast<std::size_t>(fromFrame) * 4);
    }
    std::fill(row + inside.x + fromFrame, row + inside.x + inside.width, 0u);
  }
}

}  // namespace

void WaylandBackend::DrawInto(OutputSurface& surface, ShmBuffer& buffer) {
  // The screen's output shows the saver's frame, every other its night.
  const std::vector<std::uint32_t>& source = surface.isScreen ? frame_ : surface.nightFrame;
  const std::uint32_t* frame = source.empty() ? nullptr : source.data();
  const int width = surface.isScreen ? frameWidth_ : surface.nightWidth;
  const int height = surface.isScreen ? frameHeight_ : surface.nightHeight;
  if (buffer.whole) {
    CopyBox(frame, width, height, buffer, ScreenRect{0, 0, buffer.width, buffer.height});
  } else {
    for (const ScreenRect& box : buffer.stale) CopyBox(frame, width, height, buffer, box);
  }
  buffer.whole = false;
  buffer.stale.clear();
}

// Commits the surface's newest picture when the compositor is ready for
// it: configured, the last frame shown, a buffer free.  Otherwise it stays
// dirty and is committed from the event that makes it ready.
void WaylandBackend::Commit(OutputSurface& surface) {
  if (!surface.dirty || !surface.configured || surface.frame != nullptr || surface.surface == nullptr) return;
  ShmBuffer* buffer = surface.buffers.Free(shm_, surface.width, surface.height, OnReleased, &surface);
  if (buffer == nullptr) return;
  DrawInto(surface, *buffer);
  if (surface.ackPending) {
#if GOURDLIGHT_SESSION_LOCK
    if (surface.lockSurface != nullptr) ext_session_lock_surface_v1_ack_configure(surface.lockSurface, surface.serial);
#endif
    if (surface.layerSurface != nullptr) zwlr_layer_surface_v1_ack_configure(surface.layerSurface, surface.serial);
    if (surface.xdgSurface != nullptr) xdg_surface_ack_configure(surface.xdgSurface, surface.serial);
    surface.ackPending = false;
  }
  wl_surface_attach(surface.surface, buffer->buffer, 0, 0);
  if (surface.damageWhole) {
    wl_surface_damage_buffer(surface.surface, 0, 0, surface.width, surface.height);
  } else {
    for (const ScreenRect& box : surface.damage) {
      wl_surface_damage_buffer(surface.surface, box.x, box.y, box.width, box.height);
    }
  }
  surface.damage.clear();
  surface.damageWhole = false;
  surface.frame = wl_surface_frame(surface.surface);
  wl_callback_add_listener(surface.frame, &kFrameListener, &surface);
  wl_surface_commit(surface.surface);
  buffer->busy = true;
  surface.dirty = false;
}

void WaylandBackend::CommitAll() {
  for (auto& surface : surfaces_) Commit(*surface);
}

void WaylandBackend::OnFrameDone(OutputSurface& surface) {
  if (surface.frame != nullptr) wl_callback_destroy(surface.frame);
  surface.frame = nullptr;
  Commit(surface);
}

void WaylandBackend::OnBufferReleased(OutputSurface& surface) { Commit(surface); }

void WaylandBackend::Present(NativeWindowId window, const std::uint32_t* pixels, int width, int height, int pitch) {
  const ScreenRect whole{0, 0, width, height};
  PresentChanged(window, pixels, width, height, pitch, &whole, 1);
}

// The first frame decides how the saver shows when protection did not ask
// for the lock before it: then it only covers.
void WaylandBackend::PresentChanged(NativeWindowId window, const std::uint32_t* pixels, int width, int height,
                                    int pitch, const ScreenRect* changed, int count) {
  if (window != saverWindow_ || window == 0 || width <= 0 || height <= 0) return;
  if (mode_ == ShowMode::Refused) return;
  if (mode_ == ShowMode::Undecided) {
    mode_ = ShowMode::Cover;
    MakeSurfaces();
  }
  const bool resized = width != frameWidth_ || height != frameHeight_;
  if (resized) {
    frame_.assign(static_cast<std::size_t>(width) * height, 0);
    frameWidth_ = width;
    frameHeight_ = height;
    changed = nullptr;
  }
  const ScreenRect whole{0, 0, width, height};
  if (changed == nullptr) {
    changed = &whole;
    count = 1;
  }
  for (int i = 0; i < count; ++i) {
    const ScreenRect box = ClippedToFrame(changed[i], width, height);
    for (int y = box.y; y < box.y + box.height; ++y) {
      std::memcpy(frame_.data() + static_cast<std::size_t>(y) * width + box.x,
                  pixels + static_cast<std::size_t>(y) * pitch + box.x, static_cast<std::size_t>(box.width) * 4);
    }
  }
  if (OutputSurface* screen = ScreenSurface()) ShowChanged(*screen, changed, count, resized);
}

void WaylandBackend::ShowChanged(OutputSurface& surface, const ScreenRect* changed, int count, bool whole) {
  if (whole) {
    surface.buffers.MarkAllChanged();
    surface.damageWhole = true;
  } else {
    surface.buffers.MarkChanged(changed, count);
    if (!surface.damageWhole) {
      if (surface.damage.size() + static_cast<std::size_t>(count) > 64) {
        surface.damageWhole = true;
        surface.damage.clear();
      } else {
        surface.damage.insert(surface.damage.end(), changed, changed + count);
      }
    }
  }
  surface.dirty = true;
  Commit(surface);
}

}  // namespace platform::wayland
