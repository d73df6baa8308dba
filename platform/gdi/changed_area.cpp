// Keeping the list of changed boxes short.  A box that touches or nearly
// touches the last one added joins it, so a copy or a fill drawn pixel by
// pixel or row by row stays one box; when the list is full, the new box
// joins the box that grows least by taking it in.
#include "platform/gdi/changed_area.h"

#include <algorithm>
#include <cstdint>

namespace platform::gdi {
namespace {

// Pixels a merge may add that neither box covered: a few rows of a wide
// fill, far less than two figures apart.
constexpr std::int64_t kMergeSlack = 4096;

std::int64_t Area(const ChangedBox& box) {
  return static_cast<std::int64_t>(box.right - box.left) * (box.bottom - box.top);
}

ChangedBox Union(const ChangedBox& a, const ChangedBox& b) {
  return ChangedBox{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
}

}  // namespace

void ChangedArea::Add(int left, int top, int right, int bottom) { Add(left, top, right, bottom, kMergeSlack); }

void ChangedArea::Add(int left, int top, int right, int bottom, std::int64_t slack) {
  if (everything_ || left >= right || top >= bottom) return;
  const ChangedBox box{left, top, right, bottom};
  if (count_ == kCapacity) slack = std::max(slack, kMergeSlack);
  if (count_ > 0) {
    ChangedBox& last = boxes_[count_ - 1];
    const ChangedBox joined = Union(last, box);
    if (Area(joined) <= Area(last) + Area(box) + slack) {
      last = joined;
      return;
    }
  }
  if (count_ < kCapacity) {
    boxes_[count_++] = box;
    return;
  }
  std::size_t best = 0;
  std::int64_t bestGrowth = INT64_MAX;
  for (std::size_t i = 0; i < count_; ++i) {
    const std::int64_t growth = Area(Union(boxes_[i], box)) - Area(boxes_[i]);
    if (growth < bestGrowth) {
      best = i;
      bestGrowth = growth;
    }
  }
  boxes_[best] = Union(boxes_[best], box);
}

}  // namespace platform::gdi
