// Mode choice and saver mode.  The switch must be the whole command line:
// nothing is trimmed or split, so "/s " or "/s x" runs the configuration
// dialog without an owner, exactly as the platform's launcher expected.
#include "shell/run_modes.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "scene/saver_window_proc.h"
#include "shell/program_state.h"

namespace {

constexpr LPCSTR kSaverClassName = "WindowsScreenSaverClass";
constexpr WORD kSaverIcon = 100;

bool IsOneOf(LPCSTR commandLine, LPCSTR first, LPCSTR second, LPCSTR third) {
  return lstrcmpi(commandLine, first) == 0 || lstrcmpi(commandLine, second) == 0 ||
         lstrcmpi(commandLine, third) == 0;
}

bool RegisterSaverClass(HINSTANCE instance) {
  WNDCLASS saverClass{};
  saverClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
  saverClass.lpfnWndProc = &SCREENSAVERPROC;
  saverClass.cbClsExtra = 0;
  saverClass.cbWndExtra = 0;
  saverClass.hInstance = instance;
  saverClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(kSaverIcon));
  // No cursor of its own: the saver shows none.
  saverClass.hCursor = 0;
  saverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  saverClass.lpszMenuName = nullptr;
  saverClass.lpszClassName = kSaverClassName;
  return RegisterClass(&saverClass) != 0;
}

}  // namespace

RunMode ChooseRunMode(LPCSTR commandLine) {
  const LPCSTR text = commandLine != nullptr ? commandLine : "";
  if (IsOneOf(text, kSaverSwitch, "-s", "s")) return RunMode::Saver;
  if (IsOneOf(text, "/c", "-c", "c")) return RunMode::ConfigureOwned;
  return RunMode::ConfigureUnowned;
}

std::int16_t CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance, std::int16_t showCommand,
                               LPCSTR commandLine) {
  if (previousInstance != 0) return 0;
  if (!RegisterSaverClass(instance)) return 0;
  // Created visible, so the show command given to the program is not used.
  SaverWindow = CreateWindowEx(WS_EX_TOPMOST, kSaverClassName, "", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0, instance,
                               nullptr);
  return SaverWindow != 0 ? 1 : 0;
}

std::int16_t RunSaverMode(HINSTANCE instance, HINSTANCE previousInstance, std::int16_t showCommand,
                          LPCSTR commandLine) {
  if (CreateSaverWindow(instance, previousInstance, showCommand, commandLine) == 0) return 0;
  MSG message{};
  while (GetMessage(&message, 0, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return static_cast<std::int16_t>(message.wParam);
}
