// An allocator for the frame-sized pixel blocks that every tick sweeps.  A
// block of a megabyte or more starts on a 2 MB boundary and the kernel is
// asked to back it with huge pages, so that a sweep over it misses the
// address cache once per 2 MB rather than once per 4 KB page.  Where the
// kernel declines, the block is ordinary memory; smaller blocks are always.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace platform {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

template <typename T>
struct HugePageAllocator {
  using value_type = T;

  HugePageAllocator() = default;
  template <typename U>
  HugePageAllocator(const HugePageAllocator<U>&) {}  // NOLINT: converting, as allocators are

  // A count whose bytes, or whose bytes rounded up to whole huge pages, do
  // not fit in a size_t is refused as operator new refuses a size it cannot
  // give, rather than wrapping round to a small block.
  T* allocate(std::size_t count) {
    if (count > kLargestBytes / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = count * sizeof(T);
    if (!Large(bytes)) return static_cast<T*>(::operator new(bytes));
    void* block = ::operator new(Rounded(bytes), std::align_val_t{kHugePageBytes});
    // Advice only: before the first touch, so the pages come huge.
    madvise(block, Rounded(bytes), MADV_HUGEPAGE);
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t count) {
    if (Large(count * sizeof(T))) {
      ::operator delete(block, std::align_val_t{kHugePageBytes});
    } else {
      ::operator delete(block);
    }
  }

  friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) { return true; }

 private:
  // The most bytes Rounded can round up without wrapping.
  static constexpr std::size_t kLargestBytes = SIZE_MAX / kHugePageBytes * kHugePageBytes;

  static bool Large(std::size_t bytes) { return bytes >= kHugePageBytes / 2; }
  // Whole huge pages, so that no other block shares the last one.
  static std::size_t Rounded(std::size_t bytes) { return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes; }
};

}  // namespace platform
