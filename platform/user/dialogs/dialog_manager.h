// Inside USER: the dialog manager's record of one dialog, kept in the
// window's dialogData, and the calls its files share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/user/user.h"

namespace platform::user {

struct DialogState {
  DLGPROC procedure = nullptr;
  HFONT font = 0;
  bool ownsFont = false;
  int baseX = 6;   // average character width of the dialog font
  int baseY = 13;  // its height
  std::int16_t defaultId = IDOK;
  bool ended = false;
  std::int16_t result = 0;
  HWND savedFocus = 0;  // the control that had the focus when the dialog was deactivated

  // Dialog units in pixels through the dialog font (x * baseX / 4,
  // y * baseY / 8), held to 16 bits.
  std::int16_t PixelsX(std::int16_t units) const;
  std::int16_t PixelsY(std::int16_t units) const;
};

// Null when `dialog` is not a live dialog.
DialogState* DialogStateOf(HWND dialog);

// Moves the focus to `control` the way the dialog manager does: an edit box
// gets its whole text selected, and push buttons show which one is the
// default while they have the focus.
void SetDialogFocus(HWND dialog, HWND control);

// The WS_GROUP group of the control at `at` among a dialog's `children`:
// from the nearest WS_GROUP control at or before it up to the next
// WS_GROUP control, [first, end).
struct ControlGroup {
  std::size_t first;
  std::size_t end;
};
ControlGroup GroupAround(const std::vector<HWND>& children, std::size_t at);

// Builds the dialog window and its controls from a template resource,
// sends WM_INITDIALOG and sets the focus; shows it when the template says
// WS_VISIBLE.  0 when the template is missing or malformed or a window
// cannot be made (nothing is left behind then).
HWND BuildDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam);

// Makes a dialog window (no controls) that takes `state` over; 0 (with
// `state` freed) when the window cannot be made.  `rect` is the window
// rectangle on the screen.
HWND CreateDialogWindow(DialogState* state, DWORD style, DWORD exStyle, const char* caption, const RECT& rect,
                        HWND owner, HINSTANCE instance);

// Runs the nested loop of a modal dialog that is built and shown, with
// `filterCode` for the message filter hooks, then takes it down: the owner
// enabled again when `ownerDisabled`, the dialog hidden and destroyed, the
// owner activated.  Returns what EndDialog gave, or 0 when a WM_QUIT ended
// the loop (it is posted again for the program's own loop).
std::int16_t RunModal(HWND dialog, HWND ownerTop, bool ownerDisabled, std::int16_t filterCode);

// The top-level window that owns dialogs made for `window` (a child's
// top-level ancestor), or 0.
HWND OwnerWindowFor(HWND window);

// How many times MessageBeep has been called in this process; the platform
// makes no sound.
int BeepCount();

// The window WinHelp shows, or 0.
HWND HelpWindowForTesting();

}  // namespace platform::user
