// A frame drawn by one process and shown by another: the showing side makes
// a memory file of the frame's size (sealed, so that the drawing side can
// neither shrink nor grow it) and a packet socket; the drawing side writes
// the pixels that changed into the memory and names the boxes they lie in
// in one packet; the showing side copies those boxes out and answers with
// one byte, after which the drawing side may write again.  So the showing
// side never reads a half-drawn box and never trusts a size it did not
// choose: every box is clipped to its own frame, a packet that is not a
// list of boxes counts as the whole frame changed, and a drawing side that
// goes (its end of the socket closes) is seen as gone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/backend.h"

namespace platform {

// The largest side of a frame in pixels; a larger size is refused.
inline constexpr int kLargestFrameSide = 16384;
// The most boxes one packet names; more changes are merged by the drawing
// side into fewer, taller boxes.
inline constexpr int kMostSharedBoxes = 64;

// Whether a frame of `width` x `height` may be made (1 to kLargestFrameSide
// a side).
constexpr bool FrameSizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kLargestFrameSide && height <= kLargestFrameSide;
}

// The part of a box given as four untrusted numbers that lies inside a frame
// of `width` x `height`; empty (all zero) when none does.  Computed wide, so
// that no sum of them overflows.
ScreenRect ClippedSharedBox(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                            int frameWidth, int frameHeight);

// The showing side.
class SharedFrameReceiver {
 public:
  // A frame of `width` x `height`, black; null when the size is not allowed
  // or memory or a socket cannot be had.
  static std::unique_ptr<SharedFrameReceiver> Make(int width, int height);
  ~SharedFrameReceiver();
  SharedFrameReceiver(const SharedFrameReceiver&) = delete;
  SharedFrameReceiver& operator=(const SharedFrameReceiver&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The drawing side's ends (the memory file, the socket), to be handed to
  // it; -1 once closed.  They are closed here after the hand-over, so that
  // the drawing side's end is the only one and its going is seen.
  int DrawerFrameFd() const { return drawerFrame_; }
  int DrawerChannelFd() const { return drawerChannel_; }
  void CloseDrawerEnds();
  // The socket to wait on for the drawing side's packets.
  int ChannelFd() const { return channel_; }

  enum class Outcome { Nothing, Changed, Gone };
  // Reads what has come without waiting: for each packet, the boxes it
  // names are copied into `frame` (Width() x Height(), resized to it when it
  // is not) and added to `changed`, and the drawing side is answered.
  // Gone once the drawing side has closed its end or broken the socket.
  Outcome Receive(std::vector<std::uint32_t>& frame, std::vector<ScreenRect>& changed);

 private:
  SharedFrameReceiver() = default;
  int width_ = 0;
  int height_ = 0;
  const std::uint32_t* pixels_ = nullptr;  // mapped read-only
  std::size_t bytes_ = 0;
  int channel_ = -1;
  int drawerFrame_ = -1;
  int drawerChannel_ = -1;
  bool gone_ = false;
};

// The drawing side.
class SharedFrameSender {
 public:
  SharedFrameSender() = default;
  ~SharedFrameSender();
  SharedFrameSender(const SharedFrameSender&) = delete;
  SharedFrameSender& operator=(const SharedFrameSender&) = delete;

  // Takes over the two descriptors; false (and both closed) when the memory
  // file is not a frame of `width` x `height`.
  bool Open(int frameFd, int channelFd, int width, int height);
  // Shows `pixels` (Width x Height, `pitch` pixels a row): waits until the
  // last packet was answered, writes only the rows and columns that differ
  // from what the memory holds, and names them.  False once the showing
  // side is gone.
  bool Publish(const std::uint32_t* pixels, int pitch);

 private:
  bool AwaitAnswer();
  int width_ = 0;
  int height_ = 0;
  std::uint32_t* pixels_ = nullptr;  // mapped read-write
  std::size_t bytes_ = 0;
  int channel_ = -1;
  bool awaitingAnswer_ = false;
};

}  // namespace platform
