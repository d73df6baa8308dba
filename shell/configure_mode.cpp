// The configure modes: the configuration dialog runs modally, owned by the
// window active at start ("/c") or by none.  The preparation step has
// nothing to do and always succeeds; it stays a separate step because the
// dialog is shown only when it succeeds.
#include "shell/configure_mode.h"

#include "platform/user/user.h"
#include "settings/configuration_dialog.h"
#include "shell/program_state.h"

namespace {

constexpr WORD kConfigurationDialog = 2003;

}  // namespace

BOOL PrepareConfigureDialog(HINSTANCE instance) { return 1; }

std::int16_t RunConfigureDialog(HINSTANCE instance, std::int16_t ownedFlag) {
  const FARPROC procedure = MakeProcInstance(reinterpret_cast<FARPROC>(&SCREENSAVERCONFIGUREDIALOG), instance);
  if (procedure == nullptr) return 0;

  const HWND owner = ownedFlag != 0 ? GetActiveWindow() : 0;
  if (PrepareConfigureDialog(instance)) {
    SaverWindow = 0;  // no saver window exists while configuring
    DialogBox(instance, MAKEINTRESOURCE(kConfigurationDialog), owner, reinterpret_cast<DLGPROC>(procedure));
  }
  FreeProcInstance(procedure);
  return 1;
}
