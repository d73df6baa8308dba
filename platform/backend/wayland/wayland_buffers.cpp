// Shared-memory buffers: an anonymous memory file per buffer, mapped here
// and handed to the compositor through wl_shm.  Pixels are XRGB8888, which
// is the platform's 0x00RRGGBB word as it lies in memory.
#include "platform/backend/wayland/wayland_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "platform/backend/shared_frame/shared_frame.h"

namespace platform::wayland {
namespace {

// More boxes than this are drawn as one whole frame: the copy is then
// cheaper than the bookkeeping.
constexpr std::size_t kMostStaleBoxes = 64;


}  // namespace

void OnBufferRelease(void* data, wl_buffer* released) {
  auto* pair = static_cast<BufferPair*>(data);
  for (ShmBuffer& buffer : pair->buffers_) {
    if (buffer.buffer == released) buffer.busy = false;
  }
  if (pair->onRelease_ != nullptr) pair->onRelease_(pair->data_);
}

namespace {
const wl_buffer_listener kBufferListener = {.release = OnBufferRelease};
}  // namespace

// No buffer is made for a size out of bounds: its bytes would not fit the
// protocol's 32-bit sizes.
bool BufferPair::Make(ShmBuffer& buffer, wl_shm* shm, int width, int height) {
  if (!FrameSizeAllowed(width, height)) return false;
  const int stride = width * 4;
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  const int fd = memfd_create("gourdlight-frame", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return false;
  }
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
  buffer.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the memory; the pool and the file are not needed again.
  wl_shm_pool_destroy(pool);
  close(fd);
  buffer.pixels = static_cast<std::uint32_t*>(mapped);
  buffer.bytes = bytes;
  buffer.width = width;
  buffer.height = height;
  buffer.busy = false;
  buffer.whole = true;
  buffer.stale.clear();
  wl_buffer_add_listener(buffer.buffer, &kBufferListener, this);
  return true;
}

void BufferPair::Unmake(ShmBuffer& buffer) {
  if (buffer.buffer != nullptr) wl_buffer_destroy(buffer.buffer);
  if (buffer.pixels != nullptr) munmap(buffer.pixels, buffer.bytes);
  buffer = ShmBuffer{};
}

ShmBuffer* BufferPair::Free(wl_shm* shm, int width, int height, void (*onRelease)(void*), void* data) {
  onRelease_ = onRelease;
  data_ = data;
  for (ShmBuffer& buffer : buffers_) {
    if (buffer.buffer != nullptr && buffer.busy) continue;
    if (buffer.buffer != nullptr && (buffer.width != width || buffer.height != height)) Unmake(buffer);
    if (buffer.buffer == nullptr && !Make(buffer, shm, width, height)) return nullptr;
    return &buffer;
  }
  return nullptr;
}

void BufferPair::MarkChanged(const ScreenRect* boxes, int count) {
  for (ShmBuffer& buffer : buffers_) {
    if (buffer.whole) continue;
    if (buffer.stale.size() + static_cast<std::size_t>(count) > kMostStaleBoxes) {
      buffer.whole = true;
      buffer.stale.clear();
      continue;
    }
    buffer.stale.insert(buffer.stale.end(), boxes, boxes + count);
  }
}

void BufferPair::MarkAllChanged() {
  for (ShmBuffer& buffer : buffers_) {
    buffer.whole = true;
    buffer.stale.clear();
  }
}

void BufferPair::Release() {
  for (ShmBuffer& buffer : buffers_) Unmake(buffer);
}

}  // namespace platform::wayland
