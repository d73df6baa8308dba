// Global memory blocks behind 16-bit handles, and the calendar clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "platform/kernel/calendar_clock.h"
#include "platform/kernel/kernel.h"

namespace {

// Pins down what callers of the global heap and of time() may rely on. The memory tests follow the
// allocate, lock, use, unlock, free cycle: a handle stays the same while its block is resized,
// whereas the address from GlobalLock has to be fetched again. Failures are checked both for the
// value returned and for leaving the old block intact. The clock tests change state shared by the
// whole process, so each one clears its override before it ends.
bool AllZero(const void* memory, std::size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(memory);
  for (std::size_t i = 0; i < size; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

TEST(KernelMemory, BlocksStartZeroedWithOrWithoutTheFlag) {
  // A braced list in a range-for needs elements of one type, hence the cast around the combined
  // flags.
  for (UINT flags : {GMEM_MOVEABLE, UINT(GMEM_MOVEABLE | GMEM_ZEROINIT), GMEM_FIXED}) {
    SCOPED_TRACE(flags);
    // Dirty some memory first so that a reused allocation would show.
    const HGLOBAL dirty = GlobalAlloc(flags, 4096);
    std::memset(GlobalLock(dirty), 0xCD, 4096);
    GlobalUnlock(dirty);
    GlobalFree(dirty);
    const HGLOBAL block = GlobalAlloc(flags, 4096);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalSize(block), 4096u);
    void* memory = GlobalLock(block);
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(AllZero(memory, 4096));
    EXPECT_EQ(GlobalHandle(memory), block);
    // FALSE here means the lock count has reached zero, not that the call failed.
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    EXPECT_EQ(GlobalFree(block), 0);
  }
}

TEST(KernelMemory, GrowingKeepsTheContentsAndZeroesTheNewPart) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 100);
  ASSERT_NE(block, 0);
  std::memset(GlobalLock(block), 0x5A, 100);
  GlobalUnlock(block);
  // The block is unlocked first because a locked one refuses to grow when the flags are 0.
  ASSERT_EQ(GlobalReAlloc(block, 1 << 20, 0), block);
  EXPECT_EQ(GlobalSize(block), 1u << 20);
  unsigned char* memory = static_cast<unsigned char*>(GlobalLock(block));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(memory[i], 0x5A) << i;
  // The remaining 1048476 bytes must read zero although GMEM_ZEROINIT was not passed.
  EXPECT_TRUE(AllZero(memory + 100, (1 << 20) - 100));
  GlobalUnlock(block);
  // Shrinking keeps the front.
  ASSERT_EQ(GlobalReAlloc(block, 10, 0), block);
  EXPECT_EQ(GlobalSize(block), 10u);
  EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[9], 0x5A);
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST(KernelMemory, AbsurdSizesAreRefusedAndLeaveTheBlockAlone) {
  // The limit is inclusive: 67108864 bytes are granted, 67108865 are refused.
  constexpr DWORD kLimit = 64u * 1024u * 1024u;
  for (DWORD size : {DWORD(0), kLimit + 1, DWORD(0xFFFFFFFF)}) EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, size), 0) << size;
  const HGLOBAL largest = GlobalAlloc(GMEM_MOVEABLE, kLimit);
  EXPECT_NE(largest, 0);
  GlobalFree(largest);

  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  static_cast<unsigned char*>(GlobalLock(block))[3] = 7;
  GlobalUnlock(block);
  // A failed resize returns 0 but does not free the block, so the caller still owns the old
  // handle.
  EXPECT_EQ(GlobalReAlloc(block, kLimit + 1, 0), 0);
  EXPECT_EQ(GlobalReAlloc(block, 0, 0), 0);
  EXPECT_EQ(GlobalSize(block), 16u);
  EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[3], 7);
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST(KernelMemory, LocksCountAndALockedBlockDoesNotMoveUnlessAllowed) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
  void* first = GlobalLock(block);
  EXPECT_EQ(GlobalLock(block), first);
  EXPECT_EQ(GlobalUnlock(block), TRUE);  // still locked once
  EXPECT_EQ(GlobalReAlloc(block, 1 << 16, 0), 0);
  // GMEM_MOVEABLE permits the move despite the remaining lock, so `first` may be stale from here
  // on.
  EXPECT_EQ(GlobalReAlloc(block, 1 << 16, GMEM_MOVEABLE), block);
  // The lock count survived the resize: two locks less one unlock left one, and this call takes it
  // to zero.
  EXPECT_EQ(GlobalUnlock(block), FALSE);
  EXPECT_EQ(GlobalUnlock(block), FALSE);  // nothing left to unlock
  GlobalFree(block);
}

TEST(KernelMemory, FreedAndUnknownHandlesFail) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
  ASSERT_EQ(GlobalFree(block), 0);
  for (HGLOBAL bad : {block, HGLOBAL(0), HGLOBAL(0x7FFE)}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_EQ(GlobalSize(bad), 0u);
    EXPECT_EQ(GlobalReAlloc(bad, 16, 0), 0);
    // GlobalFree reports failure by returning the handle, so for handle 0 failure and success
    // would look alike.
    if (bad != 0) {
      EXPECT_EQ(GlobalFree(bad), bad);
    }
  }
  int local = 0;
  EXPECT_EQ(GlobalHandle(&local), 0);
  EXPECT_EQ(GlobalHandle(nullptr), 0);
}

TEST(CalendarClock, ATestValueStandsUntilItIsCleared) {
  // Zero must count as a set value, and 65543 would come back as 7 if cut to 16 bits.
  for (std::time_t fixed : {std::time_t(0), std::time_t(65536 + 7), std::time_t(1700000000)}) {
    platform::SetCalendarClockForTesting(fixed);
    std::time_t stored = -5;
    EXPECT_EQ(time(&stored), fixed);
    EXPECT_EQ(stored, fixed);
    EXPECT_EQ(time(nullptr), fixed);
  }
  platform::SetCalendarClockForTesting(std::nullopt);
  const auto real = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  // The two clocks are read at different moments, so a second may tick over in between.
  EXPECT_LE(std::abs(static_cast<long long>(time(nullptr)) - real), 2);
}

// A shifted clock runs that far ahead of the real one; a fixed value still
// stands over it.
TEST(CalendarClock, AShiftRunsTheRealClockAheadAndAFixedValueStillWins) {
  const auto real = [] {
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  };
  platform::ShiftCalendarClock(40000);
  EXPECT_LE(std::abs(static_cast<long long>(time(nullptr)) - real() - 40000), 2);
  platform::SetCalendarClockForTesting(std::time_t(1234));
  // The result is 1234 and not 41234: the shift is not added to a fixed value.
  EXPECT_EQ(time(nullptr), 1234);
  platform::SetCalendarClockForTesting(std::nullopt);
  // Clearing the fixed value does not undo the shift; left in place, it would keep time() 40000
  // seconds ahead for later tests in this process.
  platform::ShiftCalendarClock(0);
  EXPECT_LE(std::abs(static_cast<long long>(time(nullptr)) - real()), 2);
}

}  // namespace
