// The program's own resources: data files from resources/ compiled into the
// executable by tools/embed_resources, looked up by type and name as the old
// module's resource table was.
#pragma once

#include <cstddef>
#include <span>

#include "platform/types.h"

namespace platform {

struct EmbeddedResource {
  WORD type;            // RT_BITMAP_ID, RT_ICON_ID, RT_DIALOG_ID, RT_STRING_ID, or one of ours
  WORD id;              // the resource's number, 0 when it is named
  const char* name;     // the resource's name in upper case, or "" when it is numbered
  const std::byte* data;
  std::size_t size;
};

// Our own resource types.
inline constexpr WORD RT_MODULEDEF_ID = 0x7F00;  // the module definition text
inline constexpr WORD RT_HELPTEXT_ID = 0x7F01;   // the help texts

// The one module instance of this program.
inline constexpr HINSTANCE kProgramInstance = 0x0100;

void InstallModuleResources(std::span<const EmbeddedResource> resources);
std::span<const EmbeddedResource> ModuleResources();

// The number a resource name or type stands for: the value of
// MAKEINTRESOURCE(n), or n of "#n" written in decimal digits.  0 when it is
// a name (or null), or a number that is malformed, 0 or over 0xFFFF.
WORD ResourceNumber(LPCSTR name);

// `name` is a number made with MAKEINTRESOURCE, "#123", or a name matched
// without regard to case.  Null when there is no such resource.
const EmbeddedResource* FindModuleResource(WORD type, LPCSTR name);

}  // namespace platform
