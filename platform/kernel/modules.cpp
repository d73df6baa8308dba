// Modules and exported procedures.  The program is the only module there is:
// no pen extension is installed, and nothing the program looks up by name
// is exported, so GetProcAddress always answers null, the old "not found".
#include <cctype>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/kernel/module_resources.h"

namespace {

// The module name the program is known by.
constexpr const char* kModuleName = "GOURDLIGHT";

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

}  // namespace

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  // A null module (as GetSystemMetrics(SM_PENWINDOWS) gives when no pen
  // extension is installed) and every name in our own module: not found.
  (void)module;
  (void)name;
  return nullptr;
}

HMODULE GetModuleHandle(LPCSTR name) {
  if (name == nullptr || IS_INTRESOURCE(name)) return 0;
  return SameIgnoringCase(name, kModuleName) ? platform::kProgramInstance : 0;
}
