// The allocator of frame-sized pixel blocks: a large block starts on a huge
// page boundary and carries the advice to use huge pages, a small one is
// ordinary memory, and both hold what is put in them like any vector's.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "platform/huge_page_allocator.h"

namespace {

using Pixels = std::vector<std::uint32_t, platform::HugePageAllocator<std::uint32_t>>;

// The flags of the mapping holding `address`, from /proc/self/smaps; empty
// when it cannot be read.
std::string MappingFlags(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= at && at < end;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line.substr(8) + " ";
  }
  return {};
}

bool KernelHasHugePages() { return std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good(); }

TEST(HugePageAllocator, LargeBlocksStartOnAHugePageAndAreAdvisedSo) {
  struct Case {
    std::size_t pixels;
    bool large;
  };
  const Case cases[] = {{1920 * 1080, true}, {3840 * 2160, true}, {640 * 480, true}, {100, false}, {0, false}};
  for (const Case& c : cases) {
    Pixels block(c.pixels, 0x123456u);
    for (std::size_t i = 0; i < c.pixels; i += 4099) ASSERT_EQ(block[i], 0x123456u) << c.pixels;
    if (c.pixels == 0) continue;
    block.back() = 7;
    EXPECT_EQ(block.back(), 7u);
    if (!c.large) continue;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % platform::kHugePageBytes, 0u) << c.pixels;
    if (KernelHasHugePages()) {
      const std::string flags = MappingFlags(block.data());
      ASSERT_FALSE(flags.empty());
      EXPECT_NE(flags.find(" hg "), std::string::npos) << c.pixels << ":" << flags;
    }
  }
}

TEST(HugePageAllocator, GrowingAndCopyingKeepTheContents) {
  Pixels block;
  for (std::uint32_t i = 0; i < 1u << 20; ++i) block.push_back(i * 3);
  Pixels copy = block;
  block.assign(10, 5);
  ASSERT_EQ(copy.size(), std::size_t{1} << 20);
  for (std::uint32_t i = 0; i < copy.size(); i += 997) ASSERT_EQ(copy[i], i * 3);
  EXPECT_EQ(block, Pixels(10, 5));
}

// Counts whose bytes would wrap round to a small block when rounded up to
// whole huge pages, or whose bytes do not fit in a size_t at all, are refused
// as operator new refuses what it cannot give.
TEST(HugePageAllocator, ACountTooLargeToRoundUpIsRefused) {
  const std::size_t bytes[] = {SIZE_MAX, SIZE_MAX - 1, SIZE_MAX - platform::kHugePageBytes + 2};
  for (const std::size_t count : bytes) {
    EXPECT_THROW(platform::HugePageAllocator<std::uint8_t>().allocate(count), std::bad_alloc) << count;
  }
  const std::size_t pixels[] = {SIZE_MAX / 4 + 1, SIZE_MAX / 4};
  for (const std::size_t count : pixels) {
    EXPECT_THROW(platform::HugePageAllocator<std::uint32_t>().allocate(count), std::bad_alloc) << count;
  }
}

}  // namespace
