// Which icon a desktop shows for a native window: its class's, else the
// program's own (the lowest-numbered ICON resource).
#include "platform/user/resources/desktop_icon.h"

#include "platform/kernel/module_resources.h"

namespace platform::user {

std::vector<std::uint32_t> DesktopIconOf(const Window& window) {
  if (window.windowClass != nullptr && window.windowClass->info.hIcon != 0) {
    return IconPixelsOf(window.windowClass->info.hIcon);
  }
  WORD lowest = 0;
  for (const EmbeddedResource& resource : ModuleResources()) {
    if (resource.type == RT_ICON_ID && resource.id != 0 && (lowest == 0 || resource.id < lowest)) lowest = resource.id;
  }
  if (lowest == 0) return {};
  return IconPixelsOf(LoadIcon(kProgramInstance, MAKEINTRESOURCE(lowest)));
}

}  // namespace platform::user
