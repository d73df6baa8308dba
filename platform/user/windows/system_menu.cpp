// System menus: each window's menu of Restore, Move, Size, Minimize,
// Maximize, Close and Switch To, made on first request.  Nothing shows the
// menu itself; what matters is the state of its items, and the Close item's
// state is honoured: Alt+F4 and a double click on the menu box do nothing
// while it is disabled.
#include <algorithm>
#include <vector>

#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

// The count starts here and wraps back here after 0xFFFF, so 0 is never handed out;
// Window::systemMenu uses 0 for "no menu made yet".
constexpr HMENU kFirstMenuHandle = 0x4000;
// Either bit alone makes an item unavailable, so tests compare the masked state with 0.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED;

struct MenuItem {
  UINT command;
  UINT state;
};

struct SystemMenu {
  HMENU handle = 0;
  std::vector<MenuItem> items;
};

struct MenuTable {
  std::vector<SystemMenu> menus;
  HMENU nextHandle = kFirstMenuHandle;
};

MenuTable& Menus() {
  static MenuTable table;
  return table;
}

// The states are worked out from the window's style at the moment of the call. A later style
// change shows only when GetSystemMenu is called with revert.
std::vector<MenuItem> DefaultItems(const Window& window) {
  auto available = [](bool yes) { return yes ? MF_ENABLED : MF_GRAYED; };
  const bool topLevel = IsTopLevel(window);
  return {
      {SC_RESTORE, MF_GRAYED},
      {SC_MOVE, MF_ENABLED},
      {SC_SIZE, available((window.style & WS_THICKFRAME) != 0)},
      {SC_MINIMIZE, available(topLevel && (window.style & WS_MINIMIZEBOX) != 0)},
      {SC_MAXIMIZE, available(topLevel && (window.style & WS_MAXIMIZEBOX) != 0)},
      {SC_CLOSE, MF_ENABLED},
      {SC_TASKLIST, MF_ENABLED},
  };
}

SystemMenu* FindMenu(HMENU menu) {
  for (SystemMenu& entry : Menus().menus) {
    if (entry.handle == menu) return &entry;
  }
  return nullptr;
}

MenuItem* FindItem(HMENU menu, UINT id, UINT flags) {
  SystemMenu* entry = FindMenu(menu);
  if (entry == nullptr) return nullptr;
  // By position, id counts from 0: 5 is SC_CLOSE in the default list, and 7 is past its end and
  // gives null.
  if (flags & MF_BYPOSITION) return id < entry->items.size() ? &entry->items[id] : nullptr;
  for (MenuItem& item : entry->items) {
    if (item.command == id) return &item;
  }
  return nullptr;
}

}  // namespace

bool IsCloseItemEnabled(HWND window) {
  const Window* record = LookupWindow(window);
  if (record == nullptr) return false;
  // No menu yet means the default states still hold, and Close is enabled in those; no menu is
  // made just to ask.
  if (record->systemMenu == 0) return true;
  const MenuItem* item = FindItem(record->systemMenu, SC_CLOSE, MF_BYCOMMAND);
  return item != nullptr && (item->state & kStateBits) == 0;
}

void DestroySystemMenuOf(Window& window) {
  auto& menus = Menus().menus;
  std::erase_if(menus, [&](const SystemMenu& entry) { return entry.handle == window.systemMenu; });
  window.systemMenu = 0;
}

void ResetSystemMenusForTesting() { Menus() = MenuTable{}; }

}  // namespace platform::user

using namespace platform::user;

HMENU GetSystemMenu(HWND window, BOOL revert) {
  Window* record = LookupWindow(window);
  if (record == nullptr || window == DesktopWindowHandle()) return 0;
  // Reverting refills the existing menu in place, so a handle the program kept stays good. It
  // returns 0 either way and makes no menu for a window without one.
  if (revert) {
    if (SystemMenu* entry = FindMenu(record->systemMenu)) entry->items = DefaultItems(*record);
    return 0;
  }
  if (record->systemMenu == 0) {
    MenuTable& table = Menus();
    SystemMenu entry;
    entry.handle = table.nextHandle;
    entry.items = DefaultItems(*record);
    table.nextHandle = table.nextHandle == 0xFFFF ? kFirstMenuHandle : static_cast<HMENU>(table.nextHandle + 1);
    table.menus.push_back(entry);
    record->systemMenu = entry.handle;
  }
  return record->systemMenu;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags) {
  MenuItem* item = FindItem(menu, id, flags);
  // -1 tells a missing item from 0, which says the item was enabled before.
  if (item == nullptr) return -1;
  const UINT previous = item->state & kStateBits;
  // Both bits are replaced, not added to: MF_ENABLED is 0 and clears them, and MF_BYPOSITION is
  // masked out so that it never lands in the state.
  item->state = flags & kStateBits;
  return static_cast<BOOL>(previous);
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
  const MenuItem* item = FindItem(menu, id, flags);
  return item == nullptr ? static_cast<UINT>(0xFFFF) : item->state;
}
