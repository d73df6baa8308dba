// The table of embedded resources and the lookup by type and name.
#include "platform/kernel/module_resources.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

std::span<const EmbeddedResource> installed;

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

void InstallModuleResources(std::span<const EmbeddedResource> resources) { installed = resources; }

std::span<const EmbeddedResource> ModuleResources() { return installed; }

const EmbeddedResource* FindModuleResource(WORD type, LPCSTR name) {
  if (name == nullptr) return nullptr;
  WORD id = 0;
  std::string_view text;
  if (IS_INTRESOURCE(name)) {
    id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    if (id == 0) return nullptr;
  } else if (name[0] == '#') {
    char* end = nullptr;
    const unsigned long value = std::strtoul(name + 1, &end, 10);
    if (end == name + 1 || *end != '\0' || value == 0 || value > 0xFFFF) return nullptr;
    id = static_cast<WORD>(value);
  } else {
    text = name;
  }
  for (const EmbeddedResource& resource : installed) {
    if (resource.type != type) continue;
    if (id != 0 ? resource.id == id : (resource.id == 0 && SameNameIgnoringCase(resource.name, text)))
      return &resource;
  }
  return nullptr;
}

}  // namespace platform
