// The showing side of a shared frame: it makes the memory and the socket,
// and copies out what the drawing side names, trusting none of it.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/backend/shared_frame/shared_frame.h"

namespace platform {
namespace {

// Packets read at one call at most: a drawing side that sends without
// waiting for the answers cannot keep the showing side reading.
constexpr int kMostPacketsAtOnce = 8;

void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void CopyBox(const std::uint32_t* from, std::uint32_t* to, int frameWidth, const ScreenRect& box) {
  for (int y = box.y; y < box.y + box.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(frameWidth);
    std::memcpy(to + row + box.x, from + row + box.x, static_cast<std::size_t>(box.width) * 4);
  }
}

}  // namespace

ScreenRect ClippedSharedBox(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                            int frameWidth, int frameHeight) {
  const std::int64_t left = std::max<std::int64_t>(0, x);
  const std::int64_t top = std::max<std::int64_t>(0, y);
  const std::int64_t right = std::min<std::int64_t>(frameWidth, x + width);
  const std::int64_t bottom = std::min<std::int64_t>(frameHeight, y + height);
  if (left >= right || top >= bottom) return ScreenRect{};
  return ScreenRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                    static_cast<int>(bottom - top)};
}

std::unique_ptr<SharedFrameReceiver> SharedFrameReceiver::Make(int width, int height) {
  if (!FrameSizeAllowed(width, height)) return nullptr;
  std::unique_ptr<SharedFrameReceiver> made(new SharedFrameReceiver);
  made->width_ = width;
  made->height_ = height;
  made->bytes_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  made->drawerFrame_ = memfd_create("gourdlight-shared-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (made->drawerFrame_ < 0) return nullptr;
  // Sealed at its size: a drawing side that could shrink the file would make
  // the showing side's reads of the mapping fault.
  if (ftruncate(made->drawerFrame_, static_cast<off_t>(made->bytes_)) != 0 ||
      fcntl(made->drawerFrame_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
    return nullptr;
  }
  void* mapped = mmap(nullptr, made->bytes_, PROT_READ, MAP_SHARED, made->drawerFrame_, 0);
  if (mapped == MAP_FAILED) return nullptr;
  made->pixels_ = static_cast<const std::uint32_t*>(mapped);
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) return nullptr;
  made->channel_ = ends[0];
  made->drawerChannel_ = ends[1];
  return made;
}

SharedFrameReceiver::~SharedFrameReceiver() {
  if (pixels_ != nullptr) munmap(const_cast<std::uint32_t*>(pixels_), bytes_);
  CloseIfOpen(channel_);
  CloseDrawerEnds();
}

void SharedFrameReceiver::CloseDrawerEnds() {
  CloseIfOpen(drawerFrame_);
  CloseIfOpen(drawerChannel_);
}

SharedFrameReceiver::Outcome SharedFrameReceiver::Receive(std::vector<std::uint32_t>& frame,
                                                          std::vector<ScreenRect>& changed) {
  if (gone_) return Outcome::Gone;
  if (frame.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    frame.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  }
  Outcome outcome = Outcome::Nothing;
  for (int packet = 0; packet < kMostPacketsAtOnce; ++packet) {
    std::int32_t words[kMostSharedBoxes * 4 + 1];
    // MSG_TRUNC: the packet's whole length, so that one too long is known.
    const ssize_t length = recv(channel_, words, sizeof words, MSG_DONTWAIT | MSG_TRUNC);
    if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
    if (length <= 0) {
      gone_ = true;
      return Outcome::Gone;
    }
    const bool wellFormed = length % 16 == 0 && length <= kMostSharedBoxes * 16;
    const int boxes = wellFormed ? static_cast<int>(length / 16) : 0;
    if (!wellFormed) {
      // Not a list of boxes: the whole frame is taken again, which is
      // always right.
      const ScreenRect whole{0, 0, width_, height_};
      CopyBox(pixels_, frame.data(), width_, whole);
      changed.push_back(whole);
    }
    for (int i = 0; i < boxes; ++i) {
      const ScreenRect box =
          ClippedSharedBox(words[i * 4], words[i * 4 + 1], words[i * 4 + 2], words[i * 4 + 3], width_, height_);
      if (box.width == 0) continue;
      CopyBox(pixels_, frame.data(), width_, box);
      changed.push_back(box);
    }
    outcome = Outcome::Changed;
    const char answer = 1;
    if (send(channel_, &answer, 1, MSG_DONTWAIT | MSG_NOSIGNAL) < 0 && errno != EAGAIN) {
      gone_ = true;
      return Outcome::Gone;
    }
  }
  return outcome;
}

}  // namespace platform
