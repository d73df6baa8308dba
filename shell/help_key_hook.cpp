// The F1 key of the program's dialogs becomes HelpMessage, posted to the
// top-level window above the control that has the key.  Only the key-down is
// consumed; Shift and Ctrl are not looked at, and Alt+F1 (WM_SYSKEYDOWN) is
// passed on, as the old hook did.  Inside menus and scroll-bar loops
// (code > 0) the hook swallows the message without passing it on: that too
// is how the old hook behaved, and the loops go on regardless.
#include "shell/help_key_hook.h"

#include "platform/user/user.h"
#include "shell/program_state.h"

HOOKPROC nextHook = nullptr;

namespace {

// Climbs from a control to the window that is not a child: a dialog for any
// of its controls.  A child that has lost its parent is as high as we get.
HWND TopLevelAbove(HWND window) {
  while ((static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_CHILD) != 0) {
    const HWND parent = static_cast<HWND>(GetWindowWord(window, GWW_HWNDPARENT));
    if (parent == 0) break;
    window = parent;
  }
  return window;
}

bool IsHelpKey(const MSG& message) { return message.message == WM_KEYDOWN && message.wParam == VK_F1; }

}  // namespace

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(std::int16_t code, WPARAM wParam, LPARAM lParam) {
  if (code < 0) return DefHookProc(code, wParam, lParam, &nextHook);
  if (code > 0) return 0;

  const auto* message = reinterpret_cast<const MSG*>(lParam);
  if (message == nullptr || !IsHelpKey(*message)) return DefHookProc(code, wParam, lParam, &nextHook);

  // An F1 that names no window (or one that is already gone) has nowhere to
  // start the climb from.  Nothing is posted then, and the key goes on to the
  // next hook and the dialog as an ordinary key rather than vanishing.
  if (message->hwnd == 0 || !IsWindow(message->hwnd)) return DefHookProc(code, wParam, lParam, &nextHook);

  PostMessage(TopLevelAbove(message->hwnd), HelpMessage, 0, 0);
  return 1;
}
