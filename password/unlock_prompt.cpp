// The password prompt and its incorrect-password notice.  Every attempt is
// one prompt: a wrong password shows the notice and then closes the prompt
// with 0 as well, and the next input to the saver starts the next attempt.
// While it waits for input the prompt refuses to be deactivated and swallows
// the commands that would close it or switch away; that is the lock, not a
// rudeness to be "fixed".  The protection flag and the stored password are
// read when the saver starts and again at every attempt, but once the saver
// runs protected nothing in control.ini lowers the lock: a flag turned off,
// a file gone, emptied, garbled or unreadable, or a password key lost or
// emptied all leave the values last read in force.  A new password that the
// file does hold is the one honoured.
#include "password/unlock_prompt.h"

#include <cstring>

#include "password/password_encoding.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shell/saver_strings.h"

std::int16_t noticeShowing = 0;
std::int16_t noticeClosing = 0;

namespace {

constexpr WORD kPromptTemplate = 2001;
constexpr WORD kNoticeTemplate = 2002;
constexpr std::int16_t kPasswordField = 107;
constexpr std::int16_t kIconControl = 108;
constexpr WPARAM kPasswordLimit = kPasswordMaxLength;

// What the reads of control.ini said so far: the flag starts as the
// protection the saver started with, and the password as the one the file
// held then.
struct KnownProtection {
  UINT flag = 0;
  bool passwordKnown = false;
  char password[kPasswordBufferSize] = {};
};
KnownProtection known;

// Protection may be turned on while the saver runs, never off.
UINT ReadProtectionFlag() {
  const UINT flag = GetPrivateProfileInt(SectionName, saverStrings.protectedKeyName, 0, saverStrings.iniFileName);
  if (known.flag == 0 && !platform::LastProfileReadFailed()) known.flag = flag;
  return known.flag;
}

// Takes what the file holds as the password when it could be read and names
// one; an empty or missing key takes the place of a known password only
// before any password is known, so that emptying the file cannot open the
// saver.
void LearnStoredPassword() {
  char stored[kPasswordBufferSize] = {};
  GetPrivateProfileString(saverStrings.passwordSectionName, saverStrings.passwordKeyName, "", stored,
                          kPasswordBufferSize, saverStrings.iniFileName);
  if (!platform::LastProfileReadFailed() && (stored[0] != '\0' || !known.passwordKnown)) {
    std::memcpy(known.password, stored, sizeof stored);
    known.passwordKnown = true;
  }
  WipePassword(stored);
}

// Fills `stored` with the password in force, in its encoded form; false
// when no read of the file has ever succeeded.
bool ReadStoredPassword(char (&stored)[kPasswordBufferSize]) {
  LearnStoredPassword();
  std::memcpy(stored, known.password, sizeof stored);
  return known.passwordKnown;
}

std::int16_t Half(std::int16_t value) {
  // Division truncates toward zero, as the 16-bit halving did.
  return static_cast<std::int16_t>(value / 2);
}

void CentreOnScreen(HWND dialog) {
  RECT rect{};
  GetWindowRect(dialog, &rect);
  const std::int16_t screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const std::int16_t screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const auto negativeWidth = static_cast<std::int16_t>(rect.left - rect.right);
  const auto negativeHeight = static_cast<std::int16_t>(rect.top - rect.bottom);
  const auto left = static_cast<std::int16_t>(Half(screenWidth) + Half(negativeWidth));
  const auto top = static_cast<std::int16_t>(Half(screenHeight) + Half(negativeHeight));
  MoveWindow(dialog, left, top, static_cast<std::int16_t>(rect.right - rect.left),
             static_cast<std::int16_t>(rect.bottom - rect.top), FALSE);
}

BOOL OnPromptInitDialog(HWND dialog) {
  const HICON icon = LoadIcon(0, IDI_EXCLAMATION);
  SendDlgItemMessage(dialog, kIconControl, STM_SETICON, icon, 0);
  SetWindowText(dialog, DisplayName);
  CentreOnScreen(dialog);
  PostMessage(GetDlgItem(dialog, kPasswordField), EM_LIMITTEXT, kPasswordLimit, 0);
  ShowWindow(dialog, SW_SHOWNORMAL);
  EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
  // TRUE lets the dialog manager put the focus on the password field.
  return TRUE;
}

bool TypedPasswordMatches(HWND dialog) {
  char typed[kPasswordBufferSize] = {};
  char stored[kPasswordBufferSize] = {};
  GetDlgItemText(dialog, kPasswordField, typed, kPasswordBufferSize);
  const bool matches = ReadStoredPassword(stored) && PasswordMatches(typed, stored);
  WipePassword(typed);
  WipePassword(stored);
  return matches;
}

void ShowNotice(HWND dialog) {
  const auto instance = static_cast<HINSTANCE>(GetWindowWord(dialog, GWW_HINSTANCE));
  noticeShowing = 1;
  const FARPROC notice = MakeProcInstance(reinterpret_cast<FARPROC>(&DLGINVALIDPASSWORD), instance);
  // When the notice cannot be made the prompt still closes with 0 below; its
  // result is never looked at either way.
  if (notice != nullptr) {
    DialogBox(instance, MAKEINTRESOURCE(kNoticeTemplate), dialog, reinterpret_cast<DLGPROC>(notice));
    FreeProcInstance(notice);
  }
  noticeShowing = 0;
}

BOOL OnPromptCancel(HWND dialog) {
  GetSystemMenu(dialog, TRUE);
  EndDialog(dialog, 0);
  return FALSE;
}

BOOL OnPromptCommand(HWND dialog, WPARAM id) {
  switch (static_cast<std::int16_t>(id)) {
    case IDOK:
      if (TypedPasswordMatches(dialog)) {
        EndDialog(dialog, 1);
        return TRUE;
      }
      ShowNotice(dialog);
      return OnPromptCancel(dialog);
    case IDCANCEL:
      return OnPromptCancel(dialog);
    default:
      return FALSE;
  }
}

// Losing the activation is refused while the prompt waits for input; with
// the notice up, the prompt hands the activation over in the normal way.
BOOL OnPromptActivation(WPARAM active) { return active == 0 && noticeShowing == 0 ? TRUE : FALSE; }

BOOL OnPromptSysCommand(WPARAM command) {
  switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
      return noticeShowing == 0 ? TRUE : FALSE;
    case SC_CLOSE:
    case SC_TASKLIST:
    case SC_HOTKEY:
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL OnNoticeInitDialog(HWND dialog) {
  noticeClosing = 0;
  const HICON icon = LoadIcon(0, IDI_HAND);
  SendDlgItemMessage(dialog, kIconControl, STM_SETICON, icon, 0);
  ShowWindow(dialog, SW_SHOWNORMAL);
  SetWindowText(dialog, DisplayName);
  return TRUE;
}

BOOL OnNoticeCommand(HWND dialog) {
  noticeClosing = 1;
  EndDialog(dialog, 1);
  return TRUE;
}

BOOL OnNoticeSysCommand(WPARAM command) {
  switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_TASKLIST:
    case SC_HOTKEY:
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void RememberProtectionAtStart(std::int16_t passwordProtected) {
  WipePassword(known.password);
  known = KnownProtection{};
  known.flag = static_cast<UINT>(static_cast<std::uint16_t>(passwordProtected));
  LearnStoredPassword();
}

std::int16_t AskForPassword(HWND owner) {
  const auto instance = static_cast<HINSTANCE>(GetWindowWord(owner, GWW_HINSTANCE));
  // Read afresh every time: the user may have switched protection on in the
  // configuration dialog since the saver started.
  if (ReadProtectionFlag() == 0) return 1;
  const FARPROC prompt = MakeProcInstance(reinterpret_cast<FARPROC>(&DLGGETPASSWORD), instance);
  if (prompt == nullptr) return 0;
  const std::int16_t result =
      DialogBox(instance, MAKEINTRESOURCE(kPromptTemplate), owner, reinterpret_cast<DLGPROC>(prompt));
  FreeProcInstance(prompt);
  return result == 1 ? 1 : 0;
}

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnPromptInitDialog(dialog);
    case WM_COMMAND:
      return OnPromptCommand(dialog, wParam);
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      return OnPromptActivation(wParam);
    case WM_SYSCOMMAND:
      return OnPromptSysCommand(wParam);
    default:
      // HelpMessage included: F1 on the prompt does nothing.
      return FALSE;
  }
}

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnNoticeInitDialog(dialog);
    case WM_COMMAND:
      return OnNoticeCommand(dialog);
    case WM_NCACTIVATE:
      return wParam == 0 && noticeClosing == 0 ? TRUE : FALSE;
    case WM_SYSCOMMAND:
      return OnNoticeSysCommand(wParam);
    default:
      return FALSE;
  }
}
