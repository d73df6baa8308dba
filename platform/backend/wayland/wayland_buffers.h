// Frames in shared memory for the compositor: each surface has two wl_shm
// buffers, one the compositor may still be reading and one to draw into.
// A buffer remembers which boxes changed since it was last drawn, so that
// only those are copied into it, and the boxes changed since the last
// commit become the surface's damage.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"

struct wl_buffer;
struct wl_shm;

namespace platform::wayland {

struct ShmBuffer {
  wl_buffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;  // mapped, width x height, 0x00RRGGBB
  std::size_t bytes = 0;
  int width = 0;
  int height = 0;
  bool busy = false;   // the compositor holds it until its release
  bool whole = true;   // everything must be drawn into it
  std::vector<ScreenRect> stale;  // boxes to draw into it otherwise
};

class BufferPair {
 public:
  BufferPair() = default;
  ~BufferPair() { Release(); }
  BufferPair(const BufferPair&) = delete;
  BufferPair& operator=(const BufferPair&) = delete;

  // A free buffer of `width` x `height`, made (again) when the size
  // changed; null when both are busy or shared memory cannot be had.
  // `onRelease` is called when the compositor lets go of a buffer.
  ShmBuffer* Free(wl_shm* shm, int width, int height, void (*onRelease)(void*), void* data);
  // Boxes that changed in the frame: every buffer must copy them again.
  void MarkChanged(const ScreenRect* boxes, int count);
  void MarkAllChanged();
  void Release();

 private:
  bool Make(ShmBuffer& buffer, wl_shm* shm, int width, int height);
  static void Unmake(ShmBuffer& buffer);
  ShmBuffer buffers_[2];
  void (*onRelease_)(void*) = nullptr;
  void* data_ = nullptr;
  friend void OnBufferRelease(void* data, wl_buffer* buffer);
};

}  // namespace platform::wayland
