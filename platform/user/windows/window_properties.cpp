// What a window carries: its words and longs (instance, parent or owner, id,
// style, the class's extra bytes), its procedure, its text, and its place
// among its relatives.  The text goes through WM_SETTEXT and WM_GETTEXT, so a
// control that keeps its own text answers for it, as on the old system.
#include <algorithm>
#include <cstring>

#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

bool ExtraFits(const Window& window, std::int16_t index, int size) {
  return index >= 0 && static_cast<std::size_t>(index) + static_cast<std::size_t>(size) <= window.extra.size();
}

DWORD ReadExtra(const Window& window, std::int16_t index, int size) {
  DWORD value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | window.extra[static_cast<std::size_t>(index + i)];
  return value;
}

void WriteExtra(Window& window, std::int16_t index, int size, DWORD value) {
  for (int i = 0; i < size; ++i) {
    window.extra[static_cast<std::size_t>(index + i)] = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

// The relatives among which GetWindow moves: the parent's children, or the
// top-level windows.
const std::vector<HWND>* SiblingsOf(const Window& window) {
  if (IsTopLevel(window)) return &TopLevelWindows();
  const Window* parent = LookupWindow(window.parent);
  return parent ? &parent->children : nullptr;
}

// A top-level window's style decides whether and how it is laid over its
// owner's native window, so that window is presented again.  A child's style
// is its own affair: a control that changes it redraws itself (BM_SETSTYLE),
// and presenting its whole top-level window for that would be waste.
void PresentStyleChange(Window& window) {
  if (IsTopLevel(window)) MarkDirty(window);
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

WORD GetWindowWord(HWND window, std::int16_t index) {
  const Window* record = LookupWindow(window);
  if (record == nullptr) return 0;
  switch (index) {
    case GWW_HINSTANCE: return record->instance;
    case GWW_HWNDPARENT: return IsTopLevel(*record) ? record->owner : record->parent;
    case GWW_ID: return record->id;
    default: break;
  }
  return ExtraFits(*record, index, 2) ? static_cast<WORD>(ReadExtra(*record, index, 2)) : 0;
}

WORD SetWindowWord(HWND window, std::int16_t index, WORD value) {
  Window* record = LookupWindow(window);
  if (record == nullptr || window == DesktopWindowHandle()) return 0;
  WORD previous = 0;
  switch (index) {
    case GWW_HINSTANCE:
      previous = record->instance;
      record->instance = value;
      return previous;
    case GWW_ID:
      previous = record->id;
      record->id = value;
      return previous;
    case GWW_HWNDPARENT:
      // Only a top-level window's owner can be changed this way.  The native
      // window that showed it and the one that shows it now are both
      // presented again.
      if (!IsTopLevel(*record) || value == window) return 0;
      previous = record->owner;
      MarkDirty(*record);
      record->owner = LookupWindow(value) ? value : 0;
      BringToTopOfZOrder(*record);
      SyncNativeWindow(*record);
      MarkDirty(*record);
      return previous;
    default: break;
  }
  if (!ExtraFits(*record, index, 2)) return 0;
  previous = static_cast<WORD>(ReadExtra(*record, index, 2));
  WriteExtra(*record, index, 2, value);
  return previous;
}

LONG GetWindowLong(HWND window, std::int16_t index) {
  const Window* record = LookupWindow(window);
  if (record == nullptr) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(record->style);
    case GWL_EXSTYLE: return static_cast<LONG>(record->exStyle);
    default: break;
  }
  return ExtraFits(*record, index, 4) ? static_cast<LONG>(ReadExtra(*record, index, 4)) : 0;
}

LONG SetWindowLong(HWND window, std::int16_t index, LONG value) {
  Window* record = LookupWindow(window);
  if (record == nullptr || window == DesktopWindowHandle()) return 0;
  LONG previous = 0;
  switch (index) {
    case GWL_STYLE:
      previous = static_cast<LONG>(record->style);
      record->style = static_cast<DWORD>(value);
      PresentStyleChange(*record);
      return previous;
    case GWL_EXSTYLE:
      previous = static_cast<LONG>(record->exStyle);
      record->exStyle = static_cast<DWORD>(value);
      PresentStyleChange(*record);
      return previous;
    default: break;
  }
  if (!ExtraFits(*record, index, 4)) return 0;
  previous = static_cast<LONG>(ReadExtra(*record, index, 4));
  WriteExtra(*record, index, 4, static_cast<DWORD>(value));
  return previous;
}

WNDPROC GetWindowProc(HWND window) {
  const Window* record = LookupWindow(window);
  return record ? record->procedure : nullptr;
}

WNDPROC SetWindowProc(HWND window, WNDPROC procedure) {
  Window* record = LookupWindow(window);
  if (record == nullptr || procedure == nullptr || window == DesktopWindowHandle()) return nullptr;
  WNDPROC previous = record->procedure;
  record->procedure = procedure;
  return previous;
}

void SetWindowText(HWND window, LPCSTR text) {
  if (LookupWindow(window) == nullptr) return;
  SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

std::int16_t GetWindowText(HWND window, LPSTR buffer, std::int16_t size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  if (LookupWindow(window) == nullptr) return 0;
  return static_cast<std::int16_t>(
      SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

std::int16_t GetWindowTextLength(HWND window) {
  if (LookupWindow(window) == nullptr) return 0;
  return static_cast<std::int16_t>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL IsWindow(HWND window) { return LookupWindow(window) != nullptr ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND window) {
  const Window* record = LookupWindow(window);
  return (record != nullptr && IsShowing(*record)) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  const Window* record = LookupWindow(window);
  return (record != nullptr && (record->style & WS_DISABLED) == 0) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND window) {
  const Window* record = LookupWindow(window);
  while (record != nullptr && !IsTopLevel(*record)) {
    if (record->parent == parent) return TRUE;
    record = LookupWindow(record->parent);
  }
  return FALSE;
}

HWND GetParent(HWND window) {
  const Window* record = LookupWindow(window);
  if (record == nullptr) return 0;
  return IsTopLevel(*record) ? record->owner : record->parent;
}

HWND GetWindow(HWND window, UINT relation) {
  const Window* record = LookupWindow(window);
  if (record == nullptr) return 0;
  if (relation == GW_OWNER) return IsTopLevel(*record) ? record->owner : 0;
  if (relation == GW_CHILD) {
    if (window == DesktopWindowHandle()) return TopLevelWindows().empty() ? 0 : TopLevelWindows().front();
    return record->children.empty() ? 0 : record->children.front();
  }
  const std::vector<HWND>* siblings = SiblingsOf(*record);
  if (siblings == nullptr || siblings->empty()) return 0;
  auto position = std::find(siblings->begin(), siblings->end(), window);
  switch (relation) {
    case GW_HWNDFIRST: return siblings->front();
    case GW_HWNDLAST: return siblings->back();
    case GW_HWNDNEXT:
      if (position == siblings->end() || position + 1 == siblings->end()) return 0;
      return *(position + 1);
    case GW_HWNDPREV:
      if (position == siblings->end() || position == siblings->begin()) return 0;
      return *(position - 1);
    default: return 0;
  }
}

HWND GetTopWindow(HWND window) { return GetWindow(window == 0 ? DesktopWindowHandle() : window, GW_CHILD); }

HWND GetDesktopWindow() { return DesktopWindowHandle(); }
