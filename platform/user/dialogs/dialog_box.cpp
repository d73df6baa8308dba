// Modal and modeless dialogs.  DialogBox disables the owner, runs a nested
// loop that keeps dispatching to every window of the task (the saver keeps
// animating behind its prompt) and offers each message to the
// message-filter hooks first, with MSGF_DIALOGBOX; a message a hook
// consumes is dropped.  A WM_QUIT that arrives meanwhile ends the loop and
// is posted again so that the program's own loop ends too; the dialog then
// returns 0, as if cancelled, never a "done" result it was not given.
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

// False when WM_QUIT ended the loop, with the quit's exit code.
bool RunModalLoop(HWND dialog, std::int16_t filterCode, int& exitCode) {
  MSG message{};
  while (true) {
    DialogState* state = DialogStateOf(dialog);
    if (state == nullptr || state->ended) return true;
    if (!GetMessage(&message, 0, 0, 0)) {
      exitCode = static_cast<std::int16_t>(message.wParam);
      return false;
    }
    if (CallMsgFilter(&message, filterCode)) continue;
    if (!IsDialogMessage(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }
}

}  // namespace

std::int16_t RunModal(HWND dialog, HWND ownerTop, bool ownerDisabled, std::int16_t filterCode) {
  int exitCode = 0;
  const bool ended = RunModalLoop(dialog, filterCode, exitCode);
  std::int16_t result = 0;
  if (DialogState* state = DialogStateOf(dialog); state != nullptr && state->ended) result = state->result;
  // The owner comes back before the dialog goes, so that activation
  // returns to it and not to some other window.
  if (ownerDisabled && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
  if (IsWindow(dialog)) {
    ShowWindow(dialog, SW_HIDE);
    DestroyWindow(dialog);
  }
  if (ownerTop != 0 && IsWindow(ownerTop) && IsWindowVisible(ownerTop)) SetActiveWindow(ownerTop);
  if (!ended) {
    PostQuitMessage(static_cast<std::int16_t>(exitCode));
    return 0;
  }
  return result;
}

}  // namespace platform::user

using platform::user::DialogState;
using platform::user::DialogStateOf;

std::int16_t DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam) {
  const HWND ownerTop = platform::user::OwnerWindowFor(owner);
  // The owner is disabled before the dialog is built, as the old dialog
  // manager did, so that input during WM_INITDIALOG cannot reach it.
  const bool disableOwner = ownerTop != 0 && IsWindowEnabled(ownerTop);
  if (disableOwner) EnableWindow(ownerTop, FALSE);
  const HWND dialog = platform::user::BuildDialog(instance, templateName, ownerTop, procedure, initParam);
  if (dialog == 0) {
    if (disableOwner) EnableWindow(ownerTop, TRUE);
    return -1;
  }
  // A modal dialog is shown whether or not its template asks for WS_VISIBLE,
  // as the old DialogBox showed it, unless it ended while being initialised.
  if (DialogState* state = DialogStateOf(dialog); state != nullptr && !state->ended && !IsWindowVisible(dialog))
    ShowWindow(dialog, SW_SHOWNORMAL);
  return platform::user::RunModal(dialog, ownerTop, disableOwner, MSGF_DIALOGBOX);
}

std::int16_t DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
  return DialogBoxParam(instance, templateName, owner, procedure, 0);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
  return platform::user::BuildDialog(instance, templateName, owner, procedure, 0);
}

void EndDialog(HWND dialog, std::int16_t result) {
  DialogState* state = DialogStateOf(dialog);
  if (state == nullptr) return;
  state->ended = true;
  state->result = result;
  // Wake the loop even when nothing else is queued.
  PostMessage(dialog, WM_NULL, 0, 0);
}
