// Global memory blocks behind 16-bit handles.  Blocks always start zeroed,
// whatever the flags, and a grown block's new part is zeroed too, so no
// caller ever sees memory it did not write.  Sizes over 64 MiB are refused
// (null), as the old system could never have given them.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kernel/kernel.h"

namespace {

constexpr DWORD kLargestBlock = 64u * 1024u * 1024u;
// Handles 0x8000 and up name loaded resources.
constexpr std::size_t kMaxBlocks = 0x7FFF;

// A block is in use while it has memory: sizes are never 0.
struct Block {
  unsigned char* memory = nullptr;
  DWORD size = 0;
  unsigned lockCount = 0;
};

// Never torn down: a block lives until GlobalFree, and the sprite images are
// deliberately kept until the process ends, so the table must outlast them.
std::vector<Block>& Blocks() {
  static std::vector<Block>& blocks = *new std::vector<Block>;
  return blocks;
}

Block* Lookup(HGLOBAL handle) {
  std::vector<Block>& blocks = Blocks();
  if (handle == 0 || handle > blocks.size()) return nullptr;
  Block& block = blocks[handle - 1];
  return block.memory != nullptr ? &block : nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD size) {
  if (size == 0 || size > kLargestBlock) return 0;
  std::vector<Block>& blocks = Blocks();
  std::size_t slot = 0;
  while (slot < blocks.size() && blocks[slot].memory != nullptr) ++slot;
  if (slot == kMaxBlocks) return 0;
  unsigned char* memory = static_cast<unsigned char*>(std::calloc(size, 1));
  if (memory == nullptr) return 0;
  if (slot == blocks.size()) blocks.emplace_back();
  blocks[slot] = Block{memory, size, 0};
  return static_cast<HGLOBAL>(slot + 1);
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD size, UINT flags) {
  Block* block = Lookup(handle);
  if (block == nullptr || size == 0 || size > kLargestBlock) return 0;
  // A locked block stays where it is unless the caller allows it to move.
  if (block->lockCount > 0 && !(flags & GMEM_MOVEABLE) && size > block->size) return 0;
  unsigned char* memory = static_cast<unsigned char*>(std::realloc(block->memory, size));
  if (memory == nullptr) return 0;
  if (size > block->size) std::memset(memory + block->size, 0, size - block->size);
  block->memory = memory;
  block->size = size;
  return handle;
}

void* GlobalLock(HGLOBAL handle) {
  Block* block = Lookup(handle);
  if (block == nullptr) return nullptr;
  ++block->lockCount;
  return block->memory;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Block* block = Lookup(handle);
  if (block == nullptr || block->lockCount == 0) return FALSE;
  --block->lockCount;
  return block->lockCount > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  Block* block = Lookup(handle);
  if (block == nullptr) return handle;
  std::free(block->memory);
  *block = Block{};
  return 0;
}

DWORD GlobalSize(HGLOBAL handle) {
  const Block* block = Lookup(handle);
  return block == nullptr ? 0 : block->size;
}

HGLOBAL GlobalHandle(const void* address) {
  if (address == nullptr) return 0;
  const std::vector<Block>& blocks = Blocks();
  for (std::size_t slot = 0; slot < blocks.size(); ++slot)
    if (blocks[slot].memory == address) return static_cast<HGLOBAL>(slot + 1);
  return 0;
}
