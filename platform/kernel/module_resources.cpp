// The table of embedded resources and the lookup by type and name.
#include "platform/kernel/module_resources.h"

#include <cstdint>

#include "platform/kernel/ansi.h"

namespace platform {
namespace {

// Only a view: the array handed in must outlive it, since FindModuleResource returns pointers into
// that array.
std::span<const EmbeddedResource> installed;

}  // namespace

void InstallModuleResources(std::span<const EmbeddedResource> resources) { installed = resources; }

std::span<const EmbeddedResource> ModuleResources() { return installed; }

// Gives 0 for no number: a plain name, "#", "#0" or "#12x".
WORD ResourceNumber(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return IntResourceNumber(name);
  if (name[0] != '#') return 0;
  unsigned value = 0;
  for (const char* c = name + 1; *c != '\0'; ++c) {
    // Testing before the multiplication keeps value at 655359 or less, so a long digit string
    // cannot wrap round to a valid number.
    if (*c < '0' || *c > '9' || value > 0xFFFF) return 0;
    value = value * 10 + static_cast<unsigned>(*c - '0');
  }
  return value <= 0xFFFF ? static_cast<WORD>(value) : 0;
}

const EmbeddedResource* FindModuleResource(WORD type, LPCSTR name) {
  if (name == nullptr) return nullptr;
  const WORD id = ResourceNumber(name);
  if (id == 0 && (IS_INTRESOURCE(name) || name[0] == '#')) return nullptr;
  for (const EmbeddedResource& resource : installed) {
    if (resource.type != type) continue;
    // An entry with id 0 goes by its name, compared without regard to case; the first match wins.
    if (id != 0 ? resource.id == id : (resource.id == 0 && lstrcmpi(resource.name, name) == 0)) return &resource;
  }
  return nullptr;
}

}  // namespace platform
