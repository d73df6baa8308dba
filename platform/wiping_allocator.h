// An allocator that clears its memory before handing it back, for the
// containers that may hold what was typed into a password field: a freed
// block then keeps nothing for a core dump or a later allocation to show.
#pragma once

#include <string.h>  // explicit_bzero, which the compiler never drops as a dead store

#include <cstddef>
#include <new>

namespace platform {

template <typename T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U>&) {}  // NOLINT: converting, as allocators are

  T* allocate(std::size_t count) { return static_cast<T*>(::operator new(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) {
    explicit_bzero(block, count * sizeof(T));
    ::operator delete(block);
  }

  friend bool operator==(const WipingAllocator&, const WipingAllocator&) { return true; }
};

}  // namespace platform
