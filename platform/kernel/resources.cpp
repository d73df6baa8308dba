// The program's resources through the old calls: FindResource, then either
// AccessResource (a read-only file over the resource's bytes) or
// LoadResource and LockResource (its bytes in place).  The bytes are
// compiled into the program, so nothing is ever really loaded or freed;
// the handles only name table entries.
#include "platform/kernel/file_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module_resources.h"

namespace {

// Loaded-resource handles live above the global memory handles, so that the
// two are never confused.
constexpr HGLOBAL kLoadedBase = 0x8000;

bool OurInstance(HINSTANCE instance) { return instance == platform::kProgramInstance; }

const platform::EmbeddedResource* Entry(HRSRC resource) {
  const auto table = platform::ModuleResources();
  if (resource == 0 || resource > table.size()) return nullptr;
  return &table[resource - 1];
}

}  // namespace

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  if (!OurInstance(instance)) return 0;
  // Every type of ours is a number; a named type finds nothing.
  const WORD typeNumber = platform::ResourceNumber(type);
  if (typeNumber == 0) return 0;
  const platform::EmbeddedResource* found = platform::FindModuleResource(typeNumber, name);
  if (found == nullptr) return 0;
  const auto table = platform::ModuleResources();
  const std::size_t index = static_cast<std::size_t>(found - table.data());
  if (index + 1 >= kLoadedBase) return 0;
  return static_cast<HRSRC>(index + 1);
}

HFILE AccessResource(HINSTANCE instance, HRSRC resource) {
  const platform::EmbeddedResource* entry = OurInstance(instance) ? Entry(resource) : nullptr;
  if (entry == nullptr) return HFILE_ERROR;
  return platform::OpenMemoryFile(entry->data, entry->size);
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
  const platform::EmbeddedResource* entry = OurInstance(instance) ? Entry(resource) : nullptr;
  return entry == nullptr ? 0 : static_cast<DWORD>(entry->size);
}

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
  const platform::EmbeddedResource* entry = OurInstance(instance) ? Entry(resource) : nullptr;
  return entry == nullptr ? 0 : static_cast<HGLOBAL>(kLoadedBase + resource);
}

void* LockResource(HGLOBAL resource) {
  if (resource <= kLoadedBase) return nullptr;
  const platform::EmbeddedResource* entry = Entry(static_cast<HRSRC>(resource - kLoadedBase));
  // The bytes are read-only; the old call's result type has no const.
  return entry == nullptr ? nullptr : const_cast<std::byte*>(entry->data);
}

BOOL FreeResource(HGLOBAL resource) {
  // FALSE: the resource is freed (there was nothing to free); TRUE for a bad handle.
  if (resource <= kLoadedBase) return TRUE;
  return Entry(static_cast<HRSRC>(resource - kLoadedBase)) == nullptr ? TRUE : FALSE;
}
