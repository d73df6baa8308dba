// Window classes: registered per module instance, found without regard to
// letter case, and the system classes (the controls and the dialog class)
// that every instance can use.  The system classes are there from the first
// lookup on, as they were on the old system from start-up, so a program that
// makes a BUTTON itself needs no dialog first.  Registering a name twice
// fails with 0, as the saver's start-up expects of a second registration.
#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/user/controls/controls.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

constexpr ATOM kFirstClassAtom = 0xC000;

struct ClassTable {
  std::vector<std::unique_ptr<WindowClass>> classes;
  ATOM nextAtom = kFirstClassAtom;
  // System classes outlive ResetClassesForTesting, so once is enough.
  bool systemClassesRegistered = false;
};

ClassTable& Table() {
  static ClassTable table;
  return table;
}

bool SameName(const std::string& a, LPCSTR b) {
  std::size_t i = 0;
  for (; b[i] != '\0'; ++i) {
    if (i >= a.size()) return false;
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return i == a.size();
}

bool Matches(const WindowClass& windowClass, LPCSTR name) {
  if (name == nullptr) return false;
  if (IS_INTRESOURCE(name)) return windowClass.atom == IntResourceNumber(name);
  return SameName(windowClass.name, name);
}

// The class keeps its own copy of the name, and no menu name: the program
// has no menus.  Its extra bytes start as zeros.
void SetInfo(WindowClass& windowClass, const WNDCLASS& info) {
  windowClass.info = info;
  windowClass.info.lpszClassName = windowClass.name.c_str();
  windowClass.info.lpszMenuName = nullptr;
  windowClass.extra.assign(static_cast<std::size_t>(std::max<int>(info.cbClsExtra, 0)), 0);
}

WindowClass& AddClass(const WNDCLASS& info, bool system) {
  auto record = std::make_unique<WindowClass>();
  record->name = info.lpszClassName;
  SetInfo(*record, info);
  record->system = system;
  record->atom = Table().nextAtom;
  Table().nextAtom = Table().nextAtom == 0xFFFF ? kFirstClassAtom : static_cast<ATOM>(Table().nextAtom + 1);
  Table().classes.push_back(std::move(record));
  return *Table().classes.back();
}

// The flag is set before registering because registering looks classes up
// itself.
void EnsureSystemClassesRegistered() {
  if (Table().systemClassesRegistered) return;
  Table().systemClassesRegistered = true;
  RegisterSystemClasses();
}

}  // namespace

WindowClass* FindClass(LPCSTR name, HINSTANCE instance) {
  EnsureSystemClassesRegistered();
  WindowClass* system = nullptr;
  WindowClass* other = nullptr;
  for (auto& windowClass : Table().classes) {
    if (!Matches(*windowClass, name)) continue;
    if (!windowClass->system && windowClass->info.hInstance == instance) return windowClass.get();
    if (windowClass->system && system == nullptr) system = windowClass.get();
    if (!windowClass->system && other == nullptr) other = windowClass.get();
  }
  // A program has one instance here, so a class of another instance handle
  // is still the program's own.
  return system ? system : other;
}

ATOM RegisterSystemClass(const WNDCLASS& windowClass) {
  if (windowClass.lpszClassName == nullptr || IS_INTRESOURCE(windowClass.lpszClassName)) return 0;
  for (auto& existing : Table().classes) {
    if (existing->system && Matches(*existing, windowClass.lpszClassName)) {
      SetInfo(*existing, windowClass);
      return existing->atom;
    }
  }
  return AddClass(windowClass, true).atom;
}

void ResetClassesForTesting() {
  auto& classes = Table().classes;
  classes.erase(std::remove_if(classes.begin(), classes.end(), [](const auto& c) { return !c->system; }),
                classes.end());
}

}  // namespace platform::user

using namespace platform::user;

ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
      windowClass->lpszClassName[0] == '\0' || windowClass->lpfnWndProc == nullptr ||
      windowClass->cbClsExtra < 0 || windowClass->cbWndExtra < 0) {
    return 0;
  }
  for (auto& existing : Table().classes) {
    if (!existing->system && existing->info.hInstance == windowClass->hInstance &&
        Matches(*existing, windowClass->lpszClassName)) {
      return 0;
    }
  }
  return AddClass(*windowClass, false).atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  auto& classes = Table().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    WindowClass& windowClass = **it;
    if (windowClass.system || windowClass.info.hInstance != instance || !Matches(windowClass, className)) continue;
    // A class in use by a window stays registered.
    for (HWND handle = 1; handle != 0; ++handle) {
      const Window* window = LookupWindow(handle);
      if (window != nullptr && window->windowClass == &windowClass) return FALSE;
    }
    classes.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass) {
  const WindowClass* found = FindClass(className, instance);
  if (found == nullptr || windowClass == nullptr) return FALSE;
  *windowClass = found->info;
  return TRUE;
}

LONG GetClassLong(HWND window, std::int16_t index) {
  const Window* record = LookupWindow(window);
  if (record == nullptr || record->windowClass == nullptr || index < 0) return 0;
  const auto& extra = record->windowClass->extra;
  if (static_cast<std::size_t>(index) + 4 > extra.size()) return 0;
  DWORD value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | extra[static_cast<std::size_t>(index + i)];
  return static_cast<LONG>(value);
}

WORD GetClassWord(HWND window, std::int16_t index) {
  const Window* record = LookupWindow(window);
  if (record == nullptr || record->windowClass == nullptr) return 0;
  const WNDCLASS& info = record->windowClass->info;
  switch (index) {
    case GCW_HICON: return info.hIcon;
    case GCW_HCURSOR: return info.hCursor;
    case GCW_HBRBACKGROUND: return info.hbrBackground;
    default: break;
  }
  const auto& extra = record->windowClass->extra;
  if (index < 0 || static_cast<std::size_t>(index) + 2 > extra.size()) return 0;
  return static_cast<WORD>(extra[static_cast<std::size_t>(index)] | (extra[static_cast<std::size_t>(index) + 1] << 8));
}
