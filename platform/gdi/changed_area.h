// The parts of a window's backing buffer written since its native window
// was last presented, as a short list of boxes in buffer pixels.  Drawing
// adds what it touched; the compositor sends only those boxes to the
// screen.  The list has a fixed size, so drawing never allocates: a box
// that does not fit is merged into the one it grows least, and boxes only
// ever grow, so everything written stays covered.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::gdi {

struct ChangedBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

class ChangedArea {
 public:
  static constexpr std::size_t kCapacity = 128;

  // [left, right) x [top, bottom); an empty box adds nothing.
  void Add(int left, int top, int right, int bottom);
  // The same, joining the last box added only when that takes in at most
  // `slack` pixels that neither box covered.  Once the list is full the
  // usual slack applies at least, or every box would search the whole list.
  void Add(int left, int top, int right, int bottom, std::int64_t slack);
  // Everything changed: the whole buffer is to be sent.
  void AddEverything() { everything_ = true; }
  void Clear() {
    count_ = 0;
    everything_ = false;
  }

  bool Everything() const { return everything_; }
  std::size_t Count() const { return count_; }
  const ChangedBox& operator[](std::size_t i) const { return boxes_[i]; }

 private:
  std::array<ChangedBox, kCapacity> boxes_{};
  std::size_t count_ = 0;
  bool everything_ = false;
};

}  // namespace platform::gdi
