// The dialog manager's calls on controls by id.  GetDlgItemInt keeps the old
// reading: optional leading blanks, an optional '-' when signed, then digits
// (trailing blanks allowed) within the 16-bit range; anything else gives 0
// with *translated FALSE, which the configuration dialog relies on to save
// a text that is not a number as 0.
#include <cctype>
#include <cstdio>

#include "platform/gdi/fonts.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/windows/window_manager.h"

namespace {

// Reads the whole text or fails: " -12 " signed gives -12, while unsigned it stops at the '-'.
// `value` is written before the final range test, so it counts only when the result is true.
bool ParseDialogInt(const char* text, bool isSigned, long& value) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' && isSigned) negative = true, ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  long magnitude = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    magnitude = magnitude * 10 + (*p - '0');
    // Tested after each digit, so `magnitude` never grows far enough to overflow a long, however
    // many digits the text has.
    if (magnitude > 70000) return false;  // already out of any 16-bit range
    ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != '\0') return false;
  value = negative ? -magnitude : magnitude;
  // The same digits can pass one way and fail the other: 40000 is valid unsigned but not signed.
  return isSigned ? (value >= -32768 && value <= 32767) : value <= 65535;
}

}  // namespace

// Looks through the direct children only, in list order, so with duplicate ids the first one wins.
// Ids are compared as 16-bit words: -1 finds a control stored as 65535.
HWND GetDlgItem(HWND dialog, std::int16_t id) {
  platform::user::Window* window = platform::user::LookupWindow(dialog);
  if (window == nullptr) return 0;
  for (HWND child : window->children)
    if (const platform::user::Window* record = platform::user::LookupWindow(child);
        record != nullptr && record->id == static_cast<WORD>(id))
      return child;
  return 0;
}

std::int16_t GetDlgCtrlID(HWND control) {
  const platform::user::Window* record = platform::user::LookupWindow(control);
  if (record == nullptr || (record->style & WS_CHILD) == 0) return 0;
  return static_cast<std::int16_t>(record->id);
}

// A result of 0 can mean a missing control as well as the control's own answer.
LRESULT SendDlgItemMessage(HWND dialog, std::int16_t id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND control = GetDlgItem(dialog, id);
  return control != 0 ? SendMessage(control, message, wParam, lParam) : 0;
}

std::int16_t GetDlgItemText(HWND dialog, std::int16_t id, LPSTR buffer, std::int16_t size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Emptied before the lookup, so that a caller who ignores the result, as GetDlgItemInt does,
  // still reads a terminated string.
  buffer[0] = '\0';
  const HWND control = GetDlgItem(dialog, id);
  if (control == 0) return 0;
  return GetWindowText(control, buffer, size);
}

void SetDlgItemText(HWND dialog, std::int16_t id, LPCSTR text) {
  if (const HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text != nullptr ? text : "");
}

UINT GetDlgItemInt(HWND dialog, std::int16_t id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  char text[72];
  GetDlgItemText(dialog, id, text, sizeof text);  // empty, which is no number, without the control
  long value = 0;
  if (!ParseDialogInt(text, isSigned != FALSE, value)) return 0;
  if (translated != nullptr) *translated = TRUE;
  // Cut to 16 bits without sign extension: -1 comes back as 65535, and a signed caller has to
  // convert it to a 16-bit integer.
  return static_cast<UINT>(static_cast<std::uint16_t>(value));
}

void SetDlgItemInt(HWND dialog, std::int16_t id, UINT value, BOOL isSigned) {
  char text[16];
  // The signed form looks at the low 16 bits alone, so 65535 is written as "-1"; the unsigned form
  // prints the whole value.
  if (isSigned != FALSE) std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int16_t>(value)));
  else std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  SetDlgItemText(dialog, id, text);
}

void CheckDlgButton(HWND dialog, std::int16_t id, UINT check) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

UINT IsDlgButtonChecked(HWND dialog, std::int16_t id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, std::int16_t firstId, std::int16_t lastId, std::int16_t checkId) {
  platform::user::Window* window = platform::user::LookupWindow(dialog);
  if (window == nullptr) return;
  // A copy, because SendMessage runs window procedures that may add or remove children during the
  // loop.
  const std::vector<HWND> children = window->children;
  for (HWND child : children) {
    const std::int16_t id = GetDlgCtrlID(child);
    // Membership goes by id range, not by WS_GROUP. A `checkId` outside the range leaves the whole
    // range unchecked.
    if (id >= firstId && id <= lastId) SendMessage(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

// Converts the four edges in place with the dialog's own font measures; for a window that is no
// dialog the rectangle stays as it was.
void MapDialogRect(HWND dialog, RECT* rect) {
  const platform::user::DialogState* state = platform::user::DialogStateOf(dialog);
  if (state == nullptr || rect == nullptr) return;
  *rect = RECT{state->PixelsX(rect->left), state->PixelsY(rect->top), state->PixelsX(rect->right),
               state->PixelsY(rect->bottom)};
}

// Measures font handle 0 rather than a dialog's font, with the width in the low word and the
// height in the high word. For a dialog with another font, MapDialogRect gives the matching
// pixels.
LONG GetDialogBaseUnits() {
  const TEXTMETRIC& metrics = platform::gdi::FaceOf(0).Metrics();
  return MAKELONG(static_cast<WORD>(metrics.tmAveCharWidth), static_cast<WORD>(metrics.tmHeight));
}
