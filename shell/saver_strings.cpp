// The string-table buffers and their loading.  The loading order (1009
// before 1008) and the separate loading of SectionName are the program's
// own and are kept as they are.
#include "shell/saver_strings.h"

#include "platform/user/user.h"
#include "shell/program_state.h"

SaverStrings saverStrings = {};
char SectionName[40] = {};
const char DisplayName[40] = "Gourdlight";

namespace {

template <std::size_t N>
void Load(UINT id, char (&field)[N]) {
  static_assert(N <= 0x7FFF);
  LoadString(instanceHandle, id, field, static_cast<std::int16_t>(N));
}

}  // namespace

void LoadSaverStrings() {
  Load(IDS_PROTECTED_KEY_NAME, saverStrings.protectedKeyName);
  Load(IDS_INI_FILE_NAME, saverStrings.iniFileName);
  Load(IDS_PASSWORD_SECTION_NAME, saverStrings.passwordSectionName);
  Load(IDS_PASSWORD_KEY_NAME, saverStrings.passwordKeyName);
  Load(IDS_MISMATCH_TEXT, saverStrings.mismatchText);
  Load(IDS_CHANGE_PASSWORD_CAPTION, saverStrings.changePasswordCaption);
  Load(IDS_WRONG_OLD_PASSWORD_TEXT, saverStrings.wrongOldPasswordText);
  Load(IDS_HELP_FILE_NAME, saverStrings.helpFileName);
  Load(IDS_HELP_MEMORY_TEXT, saverStrings.helpMemoryText);
}

void LoadSectionName() { Load(IDS_SECTION_NAME, SectionName); }
