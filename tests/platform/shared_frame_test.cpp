// A frame shared between a drawing and a showing process, both ends in one
// test: what the drawing side publishes arrives whole, and whatever the
// drawing side sends or does to the memory, the showing side copies only
// inside its own frame and says so when the drawing side is gone.
#include "platform/backend/shared_frame/shared_frame.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 40;

// A frame with a few figures drawn on black at `shift`.
std::vector<std::uint32_t> NightAt(int shift) {
  std::vector<std::uint32_t> frame(kWidth * kHeight, 0);
  for (int y = 5; y < 12; ++y)
    for (int x = 3 + shift; x < 9 + shift; ++x) frame[y * kWidth + x] = 0xE07010;
  for (int y = 30; y < 38; ++y) frame[y * kWidth + 50 - shift] = 0xFFFFC0;
  return frame;
}

bool Covers(const std::vector<ScreenRect>& boxes, int x, int y) {
  for (const ScreenRect& box : boxes) {
    if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) return true;
  }
  return false;
}

TEST(SharedFrame, WhatIsPublishedArrivesWholeAndOnlyChangedPixelsAreNamed) {
  auto receiver = SharedFrameReceiver::Make(kWidth, kHeight);
  ASSERT_TRUE(receiver);
  SharedFrameSender sender;
  ASSERT_TRUE(sender.Open(dup(receiver->DrawerFrameFd()), dup(receiver->DrawerChannelFd()), kWidth, kHeight));
  receiver->CloseDrawerEnds();
  std::vector<std::uint32_t> shown;
  std::vector<ScreenRect> changed;
  std::vector<std::uint32_t> before(kWidth * kHeight, 0);
  for (int shift : {0, 1, 5, 5, 2}) {
    const std::vector<std::uint32_t> night = NightAt(shift);
    ASSERT_TRUE(sender.Publish(night.data(), kWidth));
    changed.clear();
    const auto outcome = receiver->Receive(shown, changed);
    ASSERT_EQ(shown, night) << "shift " << shift;
    // Every pixel that changed lies in a named box; nothing changed, nothing named.
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (night[y * kWidth + x] != before[y * kWidth + x]) {
          ASSERT_TRUE(Covers(changed, x, y)) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(outcome, night == before ? SharedFrameReceiver::Outcome::Nothing : SharedFrameReceiver::Outcome::Changed);
    EXPECT_LE(changed.size(), static_cast<std::size_t>(kMostSharedBoxes));
    before = night;
  }
}

// The drawing side as a faulty or hostile one would be: it writes into the
// memory and sends packets of its own making.
class SharedFrameFromAFaultyDrawer : public testing::Test {
 protected:
  void SetUp() override {
    receiver_ = SharedFrameReceiver::Make(kWidth, kHeight);
    ASSERT_TRUE(receiver_);
    void* mapped = mmap(nullptr, kWidth * kHeight * 4, PROT_READ | PROT_WRITE, MAP_SHARED,
                        receiver_->DrawerFrameFd(), 0);
    ASSERT_NE(mapped, MAP_FAILED);
    memory_ = static_cast<std::uint32_t*>(mapped);
    for (int i = 0; i < kWidth * kHeight; ++i) memory_[i] = 0x100000u + static_cast<std::uint32_t>(i);
  }
  void TearDown() override {
    if (memory_ != nullptr) munmap(memory_, kWidth * kHeight * 4);
  }
  void Send(const std::vector<std::int32_t>& words) {
    ASSERT_EQ(send(receiver_->DrawerChannelFd(), words.data(), words.size() * 4, 0),
              static_cast<ssize_t>(words.size() * 4));
  }

  std::unique_ptr<SharedFrameReceiver> receiver_;
  std::uint32_t* memory_ = nullptr;
};

TEST_F(SharedFrameFromAFaultyDrawer, BoxesAreClippedToTheFrameAndBadPacketsTakeTheWholeFrame) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> words;
    std::size_t boxesLeft;  // inside the frame, after clipping
  };
  const Case cases[] = {
      {"a box far outside", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, 0},
      {"a box whose sum overflows", {kWidth - 1, 0, INT_MAX, INT_MAX}, 1},
      {"a box from far before", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0},
      {"a negative size", {10, 10, -5, -5}, 0},
      {"boxes partly outside", {-5, -5, 10, 10, kWidth - 3, kHeight - 3, 100, 100}, 2},
      {"a packet that is no list of boxes", {1, 2, 3}, 1},
      {"a packet longer than any list", std::vector<std::int32_t>((kMostSharedBoxes + 1) * 4, 1), 1},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> shown;
    std::vector<ScreenRect> changed;
    Send(c.words);
    receiver_->Receive(shown, changed);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kWidth * kHeight)) << c.what;
    EXPECT_EQ(changed.size(), c.boxesLeft) << c.what;
    for (const ScreenRect& box : changed) {
      EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.width > 0 && box.height > 0 && box.x + box.width <= kWidth &&
                  box.y + box.height <= kHeight)
          << c.what;
      for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) ASSERT_EQ(shown[y * kWidth + x], memory_[y * kWidth + x]);
    }
    char answer = 0;
    EXPECT_EQ(recv(receiver_->DrawerChannelFd(), &answer, 1, MSG_DONTWAIT), 1) << c.what << ": no answer";
  }
}

TEST_F(SharedFrameFromAFaultyDrawer, TheMemoryCannotBeShrunkUnderTheShowingSide) {
  EXPECT_NE(ftruncate(receiver_->DrawerFrameFd(), 16), 0);
  EXPECT_NE(ftruncate(receiver_->DrawerFrameFd(), kWidth * kHeight * 8), 0);
  std::vector<std::uint32_t> shown;
  std::vector<ScreenRect> changed;
  Send({0, 0, kWidth, kHeight});
  EXPECT_EQ(receiver_->Receive(shown, changed), SharedFrameReceiver::Outcome::Changed);
  EXPECT_EQ(shown[kWidth * kHeight - 1], memory_[kWidth * kHeight - 1]);
}

TEST_F(SharedFrameFromAFaultyDrawer, ADrawerThatGoesIsGone) {
  std::vector<std::uint32_t> shown;
  std::vector<ScreenRect> changed;
  EXPECT_EQ(receiver_->Receive(shown, changed), SharedFrameReceiver::Outcome::Nothing);
  receiver_->CloseDrawerEnds();
  EXPECT_EQ(receiver_->Receive(shown, changed), SharedFrameReceiver::Outcome::Gone);
  EXPECT_EQ(receiver_->Receive(shown, changed), SharedFrameReceiver::Outcome::Gone);
}

TEST(SharedFrame, SizesOutOfBoundsAreRefusedOnBothSides) {
  for (const auto& [width, height] : {std::pair{0, 10}, {10, -1}, {kLargestFrameSide + 1, 10}, {10, INT_MAX}}) {
    EXPECT_EQ(SharedFrameReceiver::Make(width, height), nullptr) << width << "x" << height;
  }
  auto receiver = SharedFrameReceiver::Make(kWidth, kHeight);
  ASSERT_TRUE(receiver);
  SharedFrameSender sender;
  // The memory is not of the size the drawing side was told.
  EXPECT_FALSE(sender.Open(dup(receiver->DrawerFrameFd()), dup(receiver->DrawerChannelFd()), kWidth, kHeight + 1));
}

}  // namespace
}  // namespace platform
