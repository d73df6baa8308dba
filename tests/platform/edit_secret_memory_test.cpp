// What a password box leaves in memory.  Every block this test program frees
// while a password is typed, edited and its box destroyed is looked at as it
// goes, and none may still hold the typed text: a core dump of a running
// program would otherwise show it.  Nor may the window's own copy of its
// text hold it.  The program's operator new and delete are replaced here
// (on malloc and free) so that the freed blocks can be seen.
#include <malloc.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/user/user.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_fixture.h"

namespace {

bool watching = false;
const char* secret = nullptr;
int leakedBlocks = 0;

void LookAtFreedBlock(void* block) {
  if (!watching || block == nullptr || secret == nullptr) return;
  if (memmem(block, malloc_usable_size(block), secret, std::strlen(secret)) != nullptr) ++leakedBlocks;
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The no-throw forms too, or their blocks would come from another allocator
// than the free() below, which a checking allocator reports as a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size != 0 ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size != 0 ? size : 1); }
void operator delete(void* block) noexcept {
  LookAtFreedBlock(block);
  std::free(block);
}
void operator delete[](void* block) noexcept { ::operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { ::operator delete(block); }

namespace {

class EditSecretMemory : public HeadlessTest {
 protected:
  void TearDown() override {
    watching = false;
    secret = nullptr;
    HeadlessTest::TearDown();
  }
};

TEST_F(EditSecretMemory, NoFreedBlockAndNoWindowCopyKeepsTheTypedPassword) {
  // A short text lives inside a string object itself; a long one on the heap.
  for (const char* typed : {"Lant3r", "GourdSecret-Typed-19"}) {
    SCOPED_TRACE(typed);
    const HWND owner = dialog_test::MakeOwner();
    const HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL, 10, 10, 200, 20,
                                   owner, 0, platform::kProgramInstance, nullptr);
    ASSERT_NE(edit, 0);
    leakedBlocks = 0;
    secret = typed;
    watching = true;
    for (const char* c = typed; *c != '\0'; ++c) SendMessage(edit, WM_CHAR, static_cast<BYTE>(*c), 0);
    char got[32] = {};
    GetWindowText(edit, got, sizeof got);
    EXPECT_STREQ(got, typed);
    // The window's own copy, which DefWindowProc keeps, shows what the box shows.
    char kept[32] = {};
    DefWindowProc(edit, WM_GETTEXT, sizeof kept, reinterpret_cast<LPARAM>(kept));
    EXPECT_EQ(std::string(kept), std::string(std::strlen(typed), '*'));
    // Typing over, deleting and destroying must each leave nothing behind.
    for (int i = 0; i < 3; ++i) SendMessage(edit, WM_CHAR, VK_BACK, 0);
    SendMessage(edit, WM_CHAR, 'q', 0);
    SetWindowText(edit, "");
    DestroyWindow(edit);
    DestroyWindow(owner);
    watching = false;
    std::memset(got, 0, sizeof got);
    EXPECT_EQ(leakedBlocks, 0) << "freed blocks still holding the typed text";
  }
}

}  // namespace
