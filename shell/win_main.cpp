// Start-up, the run mode, shut-down.  The pen-extension steps are kept even
// though this platform reports no pen extension: where one were installed
// the program would register with it and unregister at the end.  The hook is
// installed before the mode is chosen and removed only after the mode ended,
// whatever the mode.
#include "shell/win_main.h"

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shell/configure_mode.h"
#include "shell/help_key_hook.h"
#include "shell/program_state.h"
#include "shell/run_modes.h"
#include "shell/saver_strings.h"

FARPROC hookInstance = nullptr;

namespace {

constexpr WORD RPA_DEFAULT = 1;

using RegisterPenAppProc = void (*)(WORD flags, BOOL registering);

RegisterPenAppProc FindPenRegistration() {
  const auto penModule = static_cast<HMODULE>(GetSystemMetrics(SM_PENWINDOWS));
  if (penModule == 0) return nullptr;
  return reinterpret_cast<RegisterPenAppProc>(GetProcAddress(penModule, "RegisterPenApp"));
}

void InstallHelpHook(HINSTANCE instance) {
  hookInstance = MakeProcInstance(reinterpret_cast<FARPROC>(&HELPMESSAGEFILTERHOOKFUNCTION), instance);
  // A hook that could not be made callable is not installed: F1 then reaches
  // the dialogs as an ordinary key, as when registration failed.
  if (hookInstance == nullptr) return;
  nextHook = SetWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(hookInstance));
}

void RemoveHelpHook() {
  if (hookInstance == nullptr) return;
  UnhookWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(hookInstance));
  FreeProcInstance(hookInstance);
  hookInstance = nullptr;
}

std::int16_t RunChosenMode(HINSTANCE instance, HINSTANCE previousInstance, LPCSTR commandLine,
                           std::int16_t showCommand) {
  switch (ChooseRunMode(commandLine)) {
    case RunMode::Saver:
      return RunSaverMode(instance, previousInstance, showCommand, commandLine);
    case RunMode::ConfigureOwned:
      return RunConfigureDialog(instance, 1);
    case RunMode::ConfigureUnowned:
      return RunConfigureDialog(instance, 0);
  }
  return 0;
}

}  // namespace

std::int16_t WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPCSTR commandLine,
                     std::int16_t showCommand) {
  instanceHandle = instance;
  const RegisterPenAppProc registerPenApp = FindPenRegistration();
  if (registerPenApp != nullptr) registerPenApp(RPA_DEFAULT, TRUE);
  LoadSectionName();
  HelpMessage = RegisterWindowMessage(SectionName);
  // Without a registered message there is nothing for F1 to post, so no hook.
  if (HelpMessage != 0) InstallHelpHook(instanceHandle);

  const std::int16_t exitCode = RunChosenMode(instanceHandle, previousInstance, commandLine, showCommand);

  if (registerPenApp != nullptr) registerPenApp(RPA_DEFAULT, FALSE);
  if (HelpMessage != 0) RemoveHelpHook();
  return exitCode;
}
