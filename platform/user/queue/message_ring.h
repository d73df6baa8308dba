// The message queue's storage: a ring of entries that grows only when full,
// so that the steady message flow of the animation allocates nothing.
// PostMessage fails once it holds kMaxQueuedMessages, as the old fixed-size queue
// refused messages when it was full.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/user/queue/queued_message.h"

namespace platform::user {

inline constexpr std::size_t kRingInitialCapacity = 256;
inline constexpr std::size_t kMaxQueuedMessages = 8192;  // PostMessage fails beyond this

class MessageRing {
 public:
  std::size_t size() const { return count_; }
  QueueEntry& at(std::size_t i) { return slots_[(head_ + i) % slots_.size()]; }
  QueueEntry& back() { return at(count_ - 1); }
  bool push_back(const QueueEntry& entry) {
    if (!Grow()) return false;
    slots_[(head_ + count_) % slots_.size()] = entry;
    ++count_;
    return true;
  }
  bool push_front(const QueueEntry& entry) {
    if (!Grow()) return false;
    head_ = (head_ + slots_.size() - 1) % slots_.size();
    slots_[head_] = entry;
    ++count_;
    return true;
  }
  void erase(std::size_t i) {
    for (std::size_t j = i; j + 1 < count_; ++j) at(j) = at(j + 1);
    --count_;
  }
  void clear() { head_ = count_ = 0; }

 private:
  bool Grow() {
    if (count_ >= kMaxQueuedMessages) return false;
    if (count_ < slots_.size()) return true;
    std::vector<QueueEntry> bigger(slots_.empty() ? kRingInitialCapacity : slots_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = at(i);
    slots_.swap(bigger);
    head_ = 0;
    return true;
  }
  std::vector<QueueEntry> slots_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace platform::user
