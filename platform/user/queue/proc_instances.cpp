// Procedure instances.  The old system made a small thunk that loaded the
// instance's data segment; here a procedure is callable as it is, so the
// instance is the procedure itself.  A test can make the next one fail.
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

bool failNextInstance = false;

}  // namespace

void FailNextMakeProcInstanceForTesting() { failNextInstance = true; }

void ResetProcInstancesForTesting() { failNextInstance = false; }

}  // namespace platform::user

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE /*instance*/) {
  if (platform::user::failNextInstance) {
    platform::user::failNextInstance = false;
    return nullptr;
  }
  return procedure;
}

void FreeProcInstance(FARPROC /*procedure*/) {}
