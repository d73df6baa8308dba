// The message-filter hook chain.  SetWindowsHook puts a procedure in front
// and returns the one it now stands before; a hook passes a message on with
// DefHookProc and the address where it keeps that procedure.  Modal loops
// run the chain with CallMsgFilter and their code: MSGF_DIALOGBOX for dialog
// boxes, a positive code for the other loops.
#include <algorithm>
#include <vector>

#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

std::vector<HOOKPROC>& Chain() {
  static std::vector<HOOKPROC> chain;  // the most recently installed first
  return chain;
}

}  // namespace

void ResetHooksForTesting() { Chain().clear(); }

}  // namespace platform::user

using namespace platform::user;

HOOKPROC SetWindowsHook(std::int16_t kind, HOOKPROC procedure) {
  if (kind != WH_MSGFILTER || procedure == nullptr) return nullptr;
  auto& chain = Chain();
  HOOKPROC previous = chain.empty() ? nullptr : chain.front();
  chain.insert(chain.begin(), procedure);
  return previous;
}

BOOL UnhookWindowsHook(std::int16_t kind, HOOKPROC procedure) {
  if (kind != WH_MSGFILTER) return FALSE;
  auto& chain = Chain();
  auto found = std::find(chain.begin(), chain.end(), procedure);
  if (found == chain.end()) return FALSE;
  chain.erase(found);
  return TRUE;
}

LRESULT DefHookProc(std::int16_t code, WPARAM wParam, LPARAM lParam, HOOKPROC* nextHook) {
  if (nextHook == nullptr || *nextHook == nullptr) return 0;
  // A next hook that has been removed since is no longer called.
  const auto& chain = Chain();
  if (std::find(chain.begin(), chain.end(), *nextHook) == chain.end()) return 0;
  return (*nextHook)(code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* message, std::int16_t code) {
  if (message == nullptr || Chain().empty()) return FALSE;
  return Chain().front()(code, 0, reinterpret_cast<LPARAM>(message)) != 0 ? TRUE : FALSE;
}
