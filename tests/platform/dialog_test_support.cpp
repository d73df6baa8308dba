// The recording dialog procedure and the owner window of the dialog tests.
#include "tests/platform/dialog_test_support.h"

namespace dialog_test {

// Keeps one recorder for the whole process, through which the dialog procedure and the tests meet.
// A test resets it, sets its hooks, runs a dialog, then reads what was recorded; what is not reset
// carries over into the next dialog.
Recorder& Rec() {
  static Recorder recorder;
  return recorder;
}

// Drops the hooks and puts endOn back to its four default ids.
void ResetRecorder() { Rec() = Recorder{}; }

BOOL RecordingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Recorder& rec = Rec();
  switch (message) {
    case WM_INITDIALOG: {
      if (rec.showOnInit) ShowWindow(dialog, SW_SHOWNORMAL);
      return rec.onInit ? rec.onInit(dialog, static_cast<HWND>(wParam)) : TRUE;
    }
    case WM_COMMAND: {
      const Command command{static_cast<std::int16_t>(wParam), HIWORD(lParam), static_cast<HWND>(LOWORD(lParam))};
      if (rec.onCommand) rec.onCommand(dialog, command);
      rec.commands.push_back(command);
      // Looked up after the hook has run, so a hook can still change endOn for this command. The
      // id becomes DialogBox's result.
      if (rec.endOn.count(command.id) != 0) EndDialog(dialog, command.id);
      return TRUE;
    }
    case WM_HSCROLL: {
      const HWND bar = static_cast<HWND>(HIWORD(lParam));
      // Read now because the hook or later messages may move the bar.
      const Scroll scroll{wParam, LOWORD(lParam), bar, GetScrollPos(bar, SB_CTL)};
      rec.scrolls.push_back(scroll);
      if (rec.onScroll) rec.onScroll(dialog, scroll);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

HWND MakeOwner() {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.hInstance = platform::kProgramInstance;
  windowClass.lpszClassName = "DialogTestOwner";
  RegisterClass(&windowClass);
  return CreateWindow("DialogTestOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, 0, 0, platform::kProgramInstance,
                      nullptr);
}

std::int16_t RunDialog(WORD id, HWND owner) {
  return DialogBox(platform::kProgramInstance, MAKEINTRESOURCE(id), owner, RecordingProcedure);
}

std::vector<std::int16_t> CommandIds() {
  std::vector<std::int16_t> ids;
  for (const Command& command : Rec().commands)
    if (command.notification == BN_CLICKED) ids.push_back(command.id);
  return ids;
}

}  // namespace dialog_test
