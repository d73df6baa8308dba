// What the dialog and control tests share: a dialog procedure that records
// what reaches it and ends the dialog on chosen commands, and a plain
// full-screen window to own dialogs.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "platform/kernel/module_resources.h"
#include "platform/user/user.h"

namespace dialog_test {

struct Command {
  std::int16_t id;
  WORD notification;
  HWND control;
};

struct Scroll {
  WPARAM code;
  WORD position;         // the position word of lParam
  HWND bar;
  std::int16_t barAtTime;  // GetScrollPos of the bar when the message came
};

struct Recorder {
  std::vector<Command> commands;
  std::vector<Scroll> scrolls;
  std::set<std::int16_t> endOn{IDOK, IDCANCEL, IDYES, IDNO};  // end the dialog with the id
  bool showOnInit = false;
  // Runs in WM_INITDIALOG; its result is the procedure's answer.
  std::function<BOOL(HWND dialog, HWND firstTab)> onInit;
  // Runs on every WM_COMMAND before it is recorded.
  std::function<void(HWND dialog, const Command&)> onCommand;
  // Runs on every WM_HSCROLL.
  std::function<void(HWND dialog, const Scroll&)> onScroll;
};

// A fresh recorder for each test.
Recorder& Rec();
void ResetRecorder();

BOOL RecordingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A visible full-screen popup (its own native window) that owns dialogs.
HWND MakeOwner();

// DialogBox of template `id` with the recording procedure.
std::int16_t RunDialog(WORD id, HWND owner);

// The ids of the BN_CLICKED commands recorded, in order (an edit box's
// notifications left out).
std::vector<std::int16_t> CommandIds();

}  // namespace dialog_test
