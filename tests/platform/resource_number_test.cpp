// Telling a resource number from a resource name.  The rule must hold where
// the program's own strings lie below 64 KiB (WebAssembly) as well as where
// nothing does (a native build), so it is checked for both kinds of memory.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/kernel/module_resources.h"
#include "platform/types.h"
#include "platform/user/user.h"

namespace {

TEST(ResourceNumbers, EveryNumberComesBackFromMakeIntResource) {
  for (const WORD id : {WORD{0}, WORD{1}, WORD{100}, WORD{2003}, WORD{32512}, WORD{0xFFFF}}) {
    SCOPED_TRACE(id);
    const LPCSTR name = MAKEINTRESOURCE(id);
    EXPECT_TRUE(IS_INTRESOURCE(name));
    EXPECT_EQ(IntResourceNumber(name), id);
  }
  EXPECT_TRUE(IS_INTRESOURCE(nullptr));
  EXPECT_EQ(IntResourceNumber(nullptr), 0);
}

TEST(ResourceNumbers, RealStringsAreNames) {
  static const char kept[] = "WITCH";
  const std::string made = "#100";
  for (const char* name : {"witch", kept, made.c_str(), ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IS_INTRESOURCE(name));
  }
}

TEST(ResourceNumbers, TheRuleForBothKindsOfMemory) {
  // A block somewhere above the first 64 KiB, as a linker might place it.
  constexpr std::uintptr_t block = 0x30000;
  struct Case {
    std::uintptr_t address;
    bool lowAddressesHoldData;
    bool number;
  };
  const Case cases[] = {
      {block, true, true},           {block + 0xFFFF, true, true},  {block + 0x10000, true, false},
      {block - 1, true, false},      {0, true, true},               {0x400, true, false},
      {0xFFFF, true, false},         {0x400, false, true},          {0xFFFF, false, true},
      {0x10000, false, false},       {block + 7, false, true},      {0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.address << " low data " << c.lowAddressesHoldData);
    EXPECT_EQ(platform::IsResourceNumberAddress(c.address, block, c.lowAddressesHoldData), c.number);
  }
  EXPECT_EQ(platform::ResourceNumberAt(block + 2003, block), 2003);
  EXPECT_EQ(platform::ResourceNumberAt(0x64, block), 100);
}

TEST(ResourceNumbers, AClassNamedByAStringRegistersAndIsFound) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.hInstance = platform::kProgramInstance;
  windowClass.lpszClassName = "ResourceNumbersTestClass";
  const ATOM atom = RegisterClass(&windowClass);
  ASSERT_NE(atom, 0);
  WNDCLASS found{};
  EXPECT_TRUE(GetClassInfo(platform::kProgramInstance, "resourcenumberstestclass", &found));
  EXPECT_TRUE(GetClassInfo(platform::kProgramInstance, MAKEINTRESOURCE(atom), &found));
  EXPECT_TRUE(UnregisterClass("ResourceNumbersTestClass", platform::kProgramInstance));
}

}  // namespace
