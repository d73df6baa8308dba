// The drawing side of a shared frame: a helper process that composes a
// night of its own writes it here, band by band, only where it changed.
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/backend/shared_frame/shared_frame.h"

namespace platform {
namespace {

// Each band of rows becomes at most one box; a band is never thinner than
// this, so that a tall frame still needs no more than kMostSharedBoxes.
constexpr int kThinnestBand = 16;

// How long one wait for the answer lasts before it looks again whether the
// showing side is still there.
constexpr int kAnswerPollMs = 1000;

}  // namespace

SharedFrameSender::~SharedFrameSender() {
  if (pixels_ != nullptr) munmap(pixels_, bytes_);
  if (channel_ >= 0) close(channel_);
}

bool SharedFrameSender::Open(int frameFd, int channelFd, int width, int height) {
  channel_ = channelFd;
  struct stat described {};
  const std::size_t bytes =
      FrameSizeAllowed(width, height) ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 : 0;
  if (bytes == 0 || fstat(frameFd, &described) != 0 || static_cast<std::size_t>(described.st_size) != bytes) {
    close(frameFd);
    return false;
  }
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, frameFd, 0);
  close(frameFd);
  if (mapped == MAP_FAILED) return false;
  pixels_ = static_cast<std::uint32_t*>(mapped);
  bytes_ = bytes;
  width_ = width;
  height_ = height;
  return true;
}

bool SharedFrameSender::AwaitAnswer() {
  while (awaitingAnswer_) {
    pollfd ready{channel_, POLLIN, 0};
    const int polled = poll(&ready, 1, kAnswerPollMs);
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) return false;
    if (polled == 0) continue;
    char answer = 0;
    const ssize_t got = recv(channel_, &answer, 1, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got <= 0) return false;
    awaitingAnswer_ = false;
  }
  return true;
}

bool SharedFrameSender::Publish(const std::uint32_t* pixels, int pitch) {
  if (pixels_ == nullptr || channel_ < 0 || !AwaitAnswer()) return false;
  const int band = std::max(kThinnestBand, (height_ + kMostSharedBoxes - 1) / kMostSharedBoxes);
  std::int32_t words[kMostSharedBoxes * 4];
  int boxes = 0;
  for (int top = 0; top < height_ && boxes < kMostSharedBoxes; top += band) {
    const int bottom = std::min(height_, top + band);
    int left = width_;
    int right = 0;
    for (int y = top; y < bottom; ++y) {
      const std::uint32_t* drawn = pixels + static_cast<std::size_t>(y) * pitch;
      const std::uint32_t* shown = pixels_ + static_cast<std::size_t>(y) * width_;
      if (std::memcmp(drawn, shown, static_cast<std::size_t>(width_) * 4) == 0) continue;
      int first = 0;
      while (drawn[first] == shown[first]) ++first;
      int last = width_ - 1;
      while (drawn[last] == shown[last]) --last;
      left = std::min(left, first);
      right = std::max(right, last + 1);
    }
    if (left >= right) continue;
    for (int y = top; y < bottom; ++y) {
      std::memcpy(pixels_ + static_cast<std::size_t>(y) * width_ + left,
                  pixels + static_cast<std::size_t>(y) * pitch + left, static_cast<std::size_t>(right - left) * 4);
    }
    words[boxes * 4] = left;
    words[boxes * 4 + 1] = top;
    words[boxes * 4 + 2] = right - left;
    words[boxes * 4 + 3] = bottom - top;
    ++boxes;
  }
  if (boxes == 0) return true;
  for (;;) {
    if (send(channel_, words, static_cast<std::size_t>(boxes) * 16, MSG_NOSIGNAL) >= 0) break;
    if (errno == EINTR) continue;
    return false;
  }
  awaitingAnswer_ = true;
  return true;
}

}  // namespace platform
