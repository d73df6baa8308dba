/*
 * Turns the kind of a failed profile write into a message box: the kind picks the id of a reason,
 * and both texts are loaded from instanceHandle only when the message is shown.
 */
#include "shell/save_failure.h"

#include <string>

#include "platform/user/user.h"
#include "shell/program_state.h"

namespace {

// String table ids of the reasons, one for each kind of failure.
UINT ReasonId(platform::ProfileWriteFailure why) {
  switch (why) {
    case platform::ProfileWriteFailure::kNotAllowed: return 1102;
    case platform::ProfileWriteFailure::kTooLarge: return 1103;
    case platform::ProfileWriteFailure::kDiskFull: return 1104;
    case platform::ProfileWriteFailure::kLocked: return 1105;
    case platform::ProfileWriteFailure::kNotSafe: return 1106;
    // kNone shares the general reason with kOther, so the message has a second part even then.
    case platform::ProfileWriteFailure::kNone:
    case platform::ProfileWriteFailure::kOther: break;
  }
  return 1107;
}

std::string Loaded(UINT id) {
  // Zeroed first, so the text is empty if LoadString writes nothing.
  char text[256] = {};
  LoadString(instanceHandle, id, text, sizeof text);
  return text;
}

}  // namespace

void ShowSaveFailure(HWND owner, UINT whatId, LPCSTR caption, platform::ProfileWriteFailure why) {
  const std::string message = Loaded(whatId) + "\n\n" + Loaded(ReasonId(why));
  MessageBox(owner, message.c_str(), caption, MB_OK | MB_ICONHAND);
}
