// The configuration dialog (template 2003).  It edits SaverSettings in place
// and writes all nine keys on OK, even those the user left alone.  Two old
// behaviours are kept on purpose: the scroll bars step by span/100 and
// span/10 with truncating 16-bit division (the frequency bar steps 49 and
// 499), and a thumb released at position 0 leaves the bar where it was,
// because position 0 is indistinguishable from "no position given".
#include "settings/configuration_dialog.h"

#include "password/change_password_dialog.h"
#include "password/password_encoding.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "settings/settings_store.h"
#include "shell/program_state.h"
#include "shell/save_failure.h"
#include "shell/saver_strings.h"

HWND setPasswordButton = 0;
HWND okButton = 0;

namespace {

constexpr WORD kChangePasswordDialog = 2000;
constexpr char kHelpPlaceholderText[] = "Insert your call to WinHelp() here.";

// Control ids of template 2003.
enum : std::int16_t {
  kRefreshEdit = 101,
  kProtectedBox = 108,
  kSetPasswordId = 109,
  kHelpCommand = 110,  // no control carries it; only a command can
  kPumpkinMixture = 1001,
  kLanternMixture = 1002,
  kMoonSmall = 1004,
  kMoonMedium = 1005,
  kMoonLarge = 1006,
  kMoonNone = 1007,
  kLanternCountBar = 1008,
  kLanternEnergyBar = 1009,
  kPumpkinCountBar = 1010,
  kPumpkinEnergyBar = 1011,
  kWitchCountBar = 1012,
  kWitchFrequencyBar = 1013,
};

// A scroll bar, its range, the setting it shows and, for the energy bars,
// the Mixture box that parks it (0 for none).
struct Bar {
  std::int16_t id;
  std::int16_t minimum;
  std::int16_t maximum;
  std::int16_t SaverSettings::*setting;
  std::int16_t mixtureBox;
};

// In the order the bars are set up.
constexpr Bar kBars[] = {
    {kLanternCountBar, 0, 1000, &SaverSettings::lanternCount, 0},
    {kLanternEnergyBar, -660, 660, &SaverSettings::lanternEnergy, kLanternMixture},
    {kPumpkinCountBar, 0, 1000, &SaverSettings::pumpkinCount, 0},
    {kPumpkinEnergyBar, -660, 660, &SaverSettings::pumpkinEnergy, kPumpkinMixture},
    {kWitchCountBar, 0, 100, &SaverSettings::witchCount, 0},
    {kWitchFrequencyBar, 1, 5000, &SaverSettings::witchFrequency, 0},
};

// The radio button of each moon size, indexed by moonSize.
constexpr std::int16_t kMoonButtons[] = {kMoonNone, kMoonSmall, kMoonMedium, kMoonLarge};


std::int16_t BarPosition(HWND dialog, std::int16_t id) { return GetScrollPos(GetDlgItem(dialog, id), SB_CTL); }

// A Mixture box that is checked stands for energy 0 and parks its bar.
void ShowMixture(HWND dialog, const Bar& bar) {
  if (bar.mixtureBox == 0 || saverSettings.*bar.setting != 0) return;
  SendDlgItemMessage(dialog, bar.mixtureBox, BM_SETCHECK, 1, 0);
  EnableWindow(GetDlgItem(dialog, bar.id), FALSE);
}

// The bar a Mixture box parks is enabled exactly while the box is unchecked.
void FollowMixture(HWND dialog, std::int16_t boxId) {
  const BOOL enable = IsDlgButtonChecked(dialog, boxId) == 0 ? TRUE : FALSE;
  for (const Bar& bar : kBars) {
    if (bar.mixtureBox == boxId) EnableWindow(GetDlgItem(dialog, bar.id), enable);
  }
}

BOOL OnInitDialog(HWND dialog) {
  LoadSaverStrings();
  LoadStoredSettings();

  SetDlgItemInt(dialog, kRefreshEdit, static_cast<UINT>(saverSettings.refreshMs), TRUE);

  for (const Bar& bar : kBars) {
    const HWND window = GetDlgItem(dialog, bar.id);
    SetScrollRange(window, SB_CTL, bar.minimum, bar.maximum, FALSE);
    SetScrollPos(window, SB_CTL, saverSettings.*bar.setting, TRUE);
    ShowMixture(dialog, bar);
  }

  if (saverSettings.moonSize >= 0 && saverSettings.moonSize <= 3) {
    SendDlgItemMessage(dialog, kMoonButtons[saverSettings.moonSize], BM_SETCHECK, 1, 0);
  }

  // Any non-zero flag in the file means protected (the unlock prompt reads
  // it that way).  It is taken as 1 here so that the box, which knows only
  // checked and unchecked, and the flag flipped on each click stay in step:
  // a stored 2 would otherwise flip between 2 and 3 and never turn off.
  if (saverSettings.passwordProtected != 0) saverSettings.passwordProtected = 1;
  SendDlgItemMessage(dialog, kProtectedBox, BM_SETCHECK, static_cast<WPARAM>(saverSettings.passwordProtected), 0);

  setPasswordButton = GetDlgItem(dialog, kSetPasswordId);
  EnableWindow(setPasswordButton, saverSettings.passwordProtected != 0 ? TRUE : FALSE);
  okButton = GetDlgItem(dialog, IDOK);
  return TRUE;  // the platform puts the focus on the refresh edit box
}

std::int16_t CheckedMoonSize(HWND dialog, std::int16_t current) {
  for (std::int16_t size = 0; size < 4; ++size) {
    if (IsDlgButtonChecked(dialog, kMoonButtons[size]) != 0) return size;
  }
  return current;
}

void Save(HWND dialog) {
  BOOL translated = FALSE;
  const UINT typed = GetDlgItemInt(dialog, kRefreshEdit, &translated, TRUE);
  // Not limited here: LoadSettings corrects a bad period the next time.
  saverSettings.refreshMs = translated ? static_cast<std::int16_t>(typed) : 0;
  for (const Bar& bar : kBars) {
    const bool mixture = bar.mixtureBox != 0 && IsDlgButtonChecked(dialog, bar.mixtureBox) != 0;
    saverSettings.*bar.setting = mixture ? 0 : BarPosition(dialog, bar.id);
  }
  saverSettings.moonSize = CheckedMoonSize(dialog, saverSettings.moonSize);
  saverSettings.passwordProtected = IsDlgButtonChecked(dialog, kProtectedBox) != 0 ? 1 : 0;

  // All nine keys go in one replacement of the file: a kill at any moment
  // leaves all the old values or all the new ones.
  if (WriteStoredSettings(SectionName) == FALSE) {
    platform::ProfileWriteFailure failure = platform::LastProfileWriteFailure();
    if (failure == platform::ProfileWriteFailure::kNone) failure = platform::ProfileWriteFailure::kOther;
    ShowSaveFailure(dialog, IDS_SETTINGS_NOT_SAVED, DisplayName, failure);
  }
}

void ShowProtection(HWND dialog) {
  SendDlgItemMessage(dialog, kProtectedBox, BM_SETCHECK, static_cast<WPARAM>(saverSettings.passwordProtected), 0);
  EnableWindow(setPasswordButton, saverSettings.passwordProtected != 0 ? TRUE : FALSE);
}

void OnProtectedClicked(HWND dialog) {
  saverSettings.passwordProtected = static_cast<std::int16_t>(saverSettings.passwordProtected ^ 1);
  ShowProtection(dialog);
}

// A new password that could not be saved must not leave protection on
// with no password behind it: when none is stored, the box is cleared.
// The file is read again rather than trusting what the change-password
// dialog read when it opened: the password is shared by every saver, and
// another one's settings may have set or removed it while that dialog was
// open.
void ProtectOnlyAStoredPassword(HWND dialog) {
  char stored[kPasswordBufferSize] = {};
  GetPrivateProfileString(saverStrings.passwordSectionName, saverStrings.passwordKeyName, "", stored,
                          kPasswordBufferSize, saverStrings.iniFileName);
  const bool none = stored[0] == '\0' || platform::LastProfileReadFailed();
  WipePassword(stored);
  if (!none) return;
  saverSettings.passwordProtected = 0;
  ShowProtection(dialog);
}

void RunChangePassword(HWND dialog) {
  const FARPROC procedure = MakeProcInstance(reinterpret_cast<FARPROC>(&DLGCHANGEPASSWORD), instanceHandle);
  if (procedure == nullptr) return;
  const std::int16_t result = DialogBox(instanceHandle, MAKEINTRESOURCE(kChangePasswordDialog), dialog,
                                        reinterpret_cast<DLGPROC>(procedure));
  FreeProcInstance(procedure);
  if (result == kPasswordNotSaved) ProtectOnlyAStoredPassword(dialog);
  // However the change-password dialog ended, the focus comes back to OK.
  SendMessage(dialog, WM_NEXTDLGCTL, okButton, 1);
}

void ShowHelpPlaceholder(HWND dialog) { MessageBox(dialog, kHelpPlaceholderText, DisplayName, MB_OK); }

BOOL OnCommand(HWND dialog, WPARAM id) {
  switch (static_cast<std::int16_t>(id)) {
    case IDOK:
      Save(dialog);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    case kProtectedBox: OnProtectedClicked(dialog); return FALSE;
    case kSetPasswordId: RunChangePassword(dialog); return FALSE;
    case kHelpCommand: ShowHelpPlaceholder(dialog); return FALSE;
    case kPumpkinMixture:
    case kLanternMixture: FollowMixture(dialog, static_cast<std::int16_t>(id)); return FALSE;
    default: return FALSE;
  }
}

BOOL OnHScroll(WPARAM code, LPARAM lParam) {
  const HWND bar = static_cast<HWND>(HIWORD(lParam));
  if (bar == 0) return FALSE;  // the dialog has no scroll bars of its own

  std::int16_t minimum = 0;
  std::int16_t maximum = 0;
  GetScrollRange(bar, SB_CTL, &minimum, &maximum);
  const std::int16_t span = Wrap16(maximum - minimum);
  // The platform gives a position only with the thumb codes; 0 means "none"
  // and the current position is the base, so a thumb dropped at 0 snaps back.
  const auto positionWord = static_cast<std::int16_t>(LOWORD(lParam));
  const std::int16_t base = positionWord != 0 ? positionWord : GetScrollPos(bar, SB_CTL);

  // Division truncates toward zero, so each up step is minus the down step.
  std::int16_t position = base;
  switch (code) {
    case SB_LINEUP: position = Wrap16(base + span / -100); break;
    case SB_LINEDOWN: position = Wrap16(base + span / 100); break;
    case SB_PAGEUP: position = Wrap16(base + span / -10); break;
    case SB_PAGEDOWN: position = Wrap16(base + span / 10); break;
    case SB_THUMBPOSITION: position = base; break;
    case SB_THUMBTRACK: return TRUE;
    case SB_TOP: position = minimum; break;
    case SB_BOTTOM: position = maximum; break;
    case SB_ENDSCROLL: return TRUE;
    default: position = base; break;
  }
  SetScrollPos(bar, SB_CTL, position, TRUE);  // the bar keeps it within its range
  return FALSE;
}

}  // namespace

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND: return OnCommand(dialog, wParam);
    case WM_HSCROLL: return OnHScroll(wParam, lParam);
    default:
      // A registered message cannot be a constant case; 0 means none was registered.
      if (HelpMessage != 0 && message == HelpMessage) ShowHelpPlaceholder(dialog);
      return FALSE;
  }
}
