// The table of windows by 16-bit handle and the z-order of the top-level
// windows.  Owned popups are kept above their owners, and the popups of a
// topmost window count as topmost themselves, so the password prompt stays
// above the full-screen saver that owns it.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/user/screen/palette_broadcast.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

// Lies below kFirstHandle, so NewWindowRecord cannot hand it out; 0 stays free to mean no window.
constexpr HWND kDesktopHandle = 0x0080;
constexpr HWND kFirstHandle = 0x0200;
constexpr int kMaxOwnerDepth = 64;  // guards against an owner loop made with SetWindowWord

// The map owns the records through unique_ptr, so a Window stays at its address when the map
// rehashes. The desktop is in neither the map nor the list.
struct Registry {
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  std::vector<HWND> topLevels;  // topmost first
  HWND nextHandle = kFirstHandle;
  Window desktop;
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

// Handle, style and size are set again on each call, so the desktop follows the backend's screen
// size; with no backend the rectangle stays as it was.
Window& Desktop() {
  Window& desktop = Reg().desktop;
  desktop.handle = kDesktopHandle;
  desktop.style = WS_VISIBLE;
  if (HasBackend()) {
    desktop.rect = RECT{0, 0, static_cast<std::int16_t>(CurrentBackend().ScreenWidth()),
                        static_cast<std::int16_t>(CurrentBackend().ScreenHeight())};
  }
  return desktop;
}

// Walks from the window itself up its owners, so a popup without WS_EX_TOPMOST still counts when
// an owner above it has the bit.
bool IsEffectivelyTopmost(const Window& window) {
  const Window* current = &window;
  for (int depth = 0; current != nullptr && depth < kMaxOwnerDepth; ++depth) {
    if (current->exStyle & WS_EX_TOPMOST) return true;
    current = current->owner ? LookupWindow(current->owner) : nullptr;
  }
  return false;
}

}  // namespace

// Ownership counts through several levels: if A owns B and B owns C, C is owned by A. The handle
// is compared before its lookup, so an owner whose record is gone still matches.
bool IsOwnedBy(const Window& window, HWND owner) {
  HWND current = window.owner;
  for (int depth = 0; current != 0 && depth < kMaxOwnerDepth; ++depth) {
    if (current == owner) return true;
    const Window* next = LookupWindow(current);
    current = next ? next->owner : 0;
  }
  return false;
}

// The pointer dies with DeleteWindowRecord, so code that sends a message must look the window up
// again afterwards, as ShowWindow does.
Window* LookupWindow(HWND window) {
  if (window == 0) return nullptr;
  if (window == kDesktopHandle) return &Desktop();
  auto found = Reg().windows.find(window);
  return found == Reg().windows.end() ? nullptr : found->second.get();
}

HWND DesktopWindowHandle() { return kDesktopHandle; }

const std::vector<HWND>& TopLevelWindows() { return Reg().topLevels; }

Window& NewWindowRecord() {
  Registry& reg = Reg();
  // Handles wrap within 16 bits and skip those still in use.
  while (reg.nextHandle < kFirstHandle || reg.windows.count(reg.nextHandle) != 0) {
    reg.nextHandle = reg.nextHandle >= 0xFFFF ? kFirstHandle : static_cast<HWND>(reg.nextHandle + 1);
  }
  auto record = std::make_unique<Window>();
  record->handle = reg.nextHandle;
  // Moving on at once keeps a handle that is soon deleted from naming a new window until the
  // counter has come round again.
  reg.nextHandle = reg.nextHandle >= 0xFFFF ? kFirstHandle : static_cast<HWND>(reg.nextHandle + 1);
  Window& window = *record;
  reg.windows.emplace(window.handle, std::move(record));
  return window;
}

// Leaves the handle in the z-order. RemoveFromZOrder needs the record to choose the list, so it
// has to run first.
void DeleteWindowRecord(HWND window) { Reg().windows.erase(window); }

bool IsTopLevel(const Window& window) { return (window.style & WS_CHILD) == 0; }

Window* TopLevelOf(Window* window) {
  for (int depth = 0; window != nullptr && !IsTopLevel(*window) && depth < kMaxOwnerDepth; ++depth) {
    window = LookupWindow(window->parent);
  }
  return window;
}

// A popup without a native window is shown through its owner. That owner may be a child, hence the
// second climb to its top level. If the owner is gone, the popup itself is returned, so the result
// may have no native window.
Window* NativeRootOf(Window* window) {
  window = TopLevelOf(window);
  for (int depth = 0; window != nullptr && window->owner != 0 && window->native == 0 && depth < kMaxOwnerDepth;
       ++depth) {
    Window* owner = LookupWindow(window->owner);
    if (owner == nullptr) break;
    window = TopLevelOf(owner);
  }
  return window;
}

// Each ancestor up to the top level must be visible too; owners are not asked. A missing parent
// gives false.
bool IsShowing(const Window& window) {
  const Window* current = &window;
  for (int depth = 0; current != nullptr && depth < kMaxOwnerDepth; ++depth) {
    if ((current->style & WS_VISIBLE) == 0) return false;
    if (IsTopLevel(*current)) return true;
    current = LookupWindow(current->parent);
  }
  return false;
}

bool IsEffectivelyEnabled(const Window& window) {
  const Window* current = &window;
  for (int depth = 0; current != nullptr && depth < kMaxOwnerDepth; ++depth) {
    if (current->style & WS_DISABLED) return false;
    if (IsTopLevel(*current)) return true;
    current = LookupWindow(current->parent);
  }
  // Null here means a parent was missing, which counts as disabled.
  return current != nullptr;
}

// Owner and topmost style must already be set, because BringToTopOfZOrder reads both to choose the
// final place.
void AddTopLevel(Window& window) {
  ListenForPaletteChanges();
  Reg().topLevels.push_back(window.handle);
  BringToTopOfZOrder(window);
}

void RemoveFromZOrder(Window& window) {
  if (IsTopLevel(window)) {
    auto& order = Reg().topLevels;
    order.erase(std::remove(order.begin(), order.end(), window.handle), order.end());
  } else if (Window* parent = LookupWindow(window.parent)) {
    auto& order = parent->children;
    order.erase(std::remove(order.begin(), order.end(), window.handle), order.end());
  }
}

void BringToTopOfZOrder(Window& window) {
  if (!IsTopLevel(window)) {
    Window* parent = LookupWindow(window.parent);
    if (parent == nullptr) return;
    auto& order = parent->children;
    order.erase(std::remove(order.begin(), order.end(), window.handle), order.end());
    order.insert(order.begin(), window.handle);
    return;
  }
  // The window moves with everything it owns: its popups stay just above it.
  auto& order = Reg().topLevels;
  // Collected in the present order, so the popups keep their places relative to each other.
  std::vector<HWND> block;
  for (HWND handle : order) {
    const Window* other = LookupWindow(handle);
    if (other != nullptr && handle != window.handle && IsOwnedBy(*other, window.handle)) block.push_back(handle);
  }
  block.push_back(window.handle);
  order.erase(std::remove_if(order.begin(), order.end(),
                             [&](HWND h) { return std::find(block.begin(), block.end(), h) != block.end(); }),
              order.end());
  // Taken after the erase, which invalidates earlier iterators. With T topmost and P owned by B,
  // raising B in [T, A, P, B] lifts out [P, B] and puts it behind T: [T, P, B, A]. A topmost
  // window skips the scan and goes to the very front.
  auto position = order.begin();
  if (!IsEffectivelyTopmost(window)) {
    while (position != order.end()) {
      const Window* other = LookupWindow(*position);
      if (other == nullptr || !IsEffectivelyTopmost(*other)) break;
      ++position;
    }
  }
  order.insert(position, block.begin(), block.end());
}

// Destroys the records, so pointers to them dangle; numbering restarts and the desktop record
// stays.
void ResetWindowTableForTesting() {
  Registry& reg = Reg();
  reg.windows.clear();
  reg.topLevels.clear();
  reg.nextHandle = kFirstHandle;
}

}  // namespace platform::user
