// A clean start of the whole window manager for each test.
#include "platform/user/user_testing.h"

#include "platform/user/windows/window_manager.h"

namespace platform::user {

void ResetForTesting() {
  ResetWindowTableForTesting();
  ResetClassesForTesting();
  ResetQueueForTesting();
  ResetKeyboardForTesting();
  ResetTimersForTesting();
  ResetHooksForTesting();
  ResetActivationForTesting();
  ResetCursorForTesting();
  ResetSystemMenusForTesting();
  ResetProcInstancesForTesting();
  ResetWindowCreationForTesting();
  ResetRegistrationFailureForTesting();
  ResetInputGrabForTesting();
}

}  // namespace platform::user
