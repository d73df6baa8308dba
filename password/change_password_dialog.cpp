// The change-password dialog (template 2000).  Its mode is fixed when it
// opens: with no stored password it sets the first one (Old disabled, OK
// disabled and Cancel the default until New holds text), otherwise the old
// password must be typed first.  Kept as the old dialog had it: the field
// rules run on every notification of a field, whatever its code, and the
// accepted password is written at once, before the configuration dialog's
// own OK or Cancel.  Typed passwords live only in local 21-byte buffers,
// which are wiped before the handler returns; nothing is ever logged.
#include "password/change_password_dialog.h"

#include "password/password_encoding.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shell/program_state.h"
#include "shell/save_failure.h"
#include "shell/saver_strings.h"

char storedPassword[21] = "";
BOOL helpStarted = 0;

namespace {

constexpr std::int16_t kBufferSize = kPasswordBufferSize;
constexpr DWORD kHelpContext = 9000;

// Control ids of template 2000.
enum : std::int16_t {
  kOldLabel = 100,
  kNewLabel = 101,
  kRetypeLabel = 102,
  kOldField = 104,
  kNewField = 105,
  kRetypeField = 106,
  kHelpButton = 109,
};

// Fetched when the dialog opens.
HWND oldField = 0;
HWND newField = 0;
HWND retypeField = 0;
HWND okControl = 0;
HWND oldLabel = 0;
HWND newLabel = 0;
HWND retypeLabel = 0;

bool ChangeMode() { return storedPassword[0] != '\0'; }

void EnableBoth(HWND field, HWND label, BOOL enable) {
  EnableWindow(field, enable);
  EnableWindow(label, enable);
}

BOOL OnInitDialog(HWND dialog) {
  oldField = GetDlgItem(dialog, kOldField);
  newField = GetDlgItem(dialog, kNewField);
  retypeField = GetDlgItem(dialog, kRetypeField);
  okControl = GetDlgItem(dialog, IDOK);
  oldLabel = GetDlgItem(dialog, kOldLabel);
  newLabel = GetDlgItem(dialog, kNewLabel);
  retypeLabel = GetDlgItem(dialog, kRetypeLabel);

  PostMessage(oldField, EM_LIMITTEXT, kPasswordMaxLength, 0);
  PostMessage(newField, EM_LIMITTEXT, kPasswordMaxLength, 0);
  PostMessage(retypeField, EM_LIMITTEXT, kPasswordMaxLength, 0);

  GetPrivateProfileString(saverStrings.passwordSectionName, saverStrings.passwordKeyName, "", storedPassword,
                          kBufferSize, saverStrings.iniFileName);

  if (ChangeMode()) {
    EnableBoth(oldField, oldLabel, TRUE);
    EnableBoth(newField, newLabel, FALSE);
    EnableBoth(retypeField, retypeLabel, FALSE);
    EnableWindow(okControl, TRUE);
    SetFocus(oldField);
  } else {
    EnableBoth(oldField, oldLabel, FALSE);
    EnableBoth(newField, newLabel, TRUE);
    EnableBoth(retypeField, retypeLabel, TRUE);
    EnableWindow(okControl, FALSE);
    SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
    SetFocus(newField);
  }
  return FALSE;  // the focus has been set
}

// New and Retype open up exactly while Old holds text; what they already
// hold stays in them.
void OnOldFieldNotice(HWND dialog) {
  char text[kBufferSize];
  GetDlgItemText(dialog, kOldField, text, kBufferSize);
  const BOOL enable = text[0] != '\0' ? TRUE : FALSE;
  WipePassword(text);
  EnableBoth(newField, newLabel, enable);
  EnableBoth(retypeField, retypeLabel, enable);
}

// A first password cannot be empty: OK stays off, and Enter means Cancel,
// until New holds text.
void OnNewFieldNotice(HWND dialog) {
  if (ChangeMode()) {
    EnableWindow(okControl, TRUE);
    return;
  }
  char text[kBufferSize];
  GetDlgItemText(dialog, kNewField, text, kBufferSize);
  const bool empty = text[0] == '\0';
  WipePassword(text);
  SendMessage(dialog, DM_SETDEFID, empty ? IDCANCEL : IDOK, 0);
  EnableWindow(okControl, empty ? FALSE : TRUE);
}

void TellHelpToQuit(HWND dialog) {
  if (helpStarted != 0) WinHelp(dialog, saverStrings.helpFileName, HELP_QUIT, 0);
}

BOOL Accept(HWND dialog, char* oldText, char* newText, char* retypeText) {
  if (ChangeMode() && !PasswordMatches(oldText, storedPassword)) {
    MessageBox(dialog, saverStrings.wrongOldPasswordText, saverStrings.changePasswordCaption, MB_OK | MB_ICONHAND);
    SetDlgItemText(dialog, kNewField, "");
    SetDlgItemText(dialog, kRetypeField, "");
    SetDlgItemText(dialog, kOldField, "");
    SetFocus(oldField);
    return FALSE;
  }
  // Compared as typed: New and Retype that differ only in letter case agree.
  if (lstrcmpi(newText, retypeText) != 0) {
    MessageBox(dialog, saverStrings.mismatchText, saverStrings.changePasswordCaption, MB_OK | MB_ICONHAND);
    SetDlgItemText(dialog, kNewField, "");
    SetDlgItemText(dialog, kRetypeField, "");
    SetFocus(newField);
    return FALSE;
  }
  EncodePassword(newText);
  // An empty new password removes the password: the key stays, empty.  A
  // file holding a password is for its owner's eyes only.
  const auto write = newText[0] != '\0' ? &platform::WriteProfileSecret : &WritePrivateProfileString;
  if (write(saverStrings.passwordSectionName, saverStrings.passwordKeyName, newText, saverStrings.iniFileName) !=
      FALSE) {
    EndDialog(dialog, 1);
  } else {
    ShowSaveFailure(dialog, IDS_PASSWORD_NOT_SAVED, saverStrings.changePasswordCaption,
                    platform::LastProfileWriteFailure());
    EndDialog(dialog, kPasswordNotSaved);
  }
  TellHelpToQuit(dialog);
  return TRUE;
}

BOOL OnOk(HWND dialog) {
  char oldText[kBufferSize];
  char newText[kBufferSize];
  char retypeText[kBufferSize];
  GetDlgItemText(dialog, kOldField, oldText, kBufferSize);
  GetDlgItemText(dialog, kNewField, newText, kBufferSize);
  GetDlgItemText(dialog, kRetypeField, retypeText, kBufferSize);
  const BOOL result = Accept(dialog, oldText, newText, retypeText);
  WipePassword(oldText);
  WipePassword(newText);
  WipePassword(retypeText);
  return result;
}

BOOL OnCancel(HWND dialog) {
  EndDialog(dialog, 0);
  TellHelpToQuit(dialog);
  return FALSE;
}

BOOL OnHelp(HWND dialog) {
  helpStarted = WinHelp(dialog, saverStrings.helpFileName, HELP_CONTEXT, kHelpContext);
  if (helpStarted == 0) MessageBox(dialog, saverStrings.helpMemoryText, DisplayName, MB_OK);
  return FALSE;
}

BOOL OnCommand(HWND dialog, WPARAM id) {
  switch (static_cast<std::int16_t>(id)) {
    case kOldField: OnOldFieldNotice(dialog); return FALSE;
    case kNewField: OnNewFieldNotice(dialog); return FALSE;
    case IDOK: return OnOk(dialog);
    case IDCANCEL: return OnCancel(dialog);
    case kHelpButton: return OnHelp(dialog);
    default: return FALSE;
  }
}

}  // namespace

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND: return OnCommand(dialog, wParam);
    default:
      // A registered message cannot be a constant case; 0 means none was registered.
      if (HelpMessage != 0 && message == HelpMessage) return OnHelp(dialog);
      return FALSE;
  }
}
