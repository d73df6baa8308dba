// Modules and exported procedures.  The program is the only module there is:
// no pen extension is installed, and nothing the program looks up by name
// is exported, so GetProcAddress always answers null, the old "not found".
#include "platform/kernel/ansi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module_resources.h"

namespace {

// The module name the program is known by.
constexpr const char* kModuleName = "GOURDLIGHT";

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
  return lstrcmpi(name, kModuleName) == 0 ? platform::kProgramInstance : 0;
}
