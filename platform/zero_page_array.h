// A fixed-size table whose entries start as all-zero bytes, in memory mapped
// for it alone.  The kernel hands such memory out as pages that cost nothing
// until an entry on them is first written, so a table sized for every handle
// the old system could give out holds only the pages of the handles in use;
// a vector of the same entries writes every one of them at the start.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace platform {

template <typename T>
class ZeroPageArray {
  // An entry's all-zero bytes are its empty state and nothing needs running
  // when the table goes.
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  explicit ZeroPageArray(std::size_t count) : count_(count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    void* block = mmap(nullptr, Bytes(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    items_ = static_cast<T*>(block);
  }
  ~ZeroPageArray() { munmap(items_, Bytes()); }
  ZeroPageArray(const ZeroPageArray&) = delete;
  ZeroPageArray& operator=(const ZeroPageArray&) = delete;

  std::size_t size() const { return count_; }
  T& operator[](std::size_t index) { return items_[index]; }
  const T& operator[](std::size_t index) const { return items_[index]; }

 private:
  std::size_t Bytes() const { return count_ * sizeof(T); }

  T* items_ = nullptr;
  std::size_t count_;
};

}  // namespace platform
