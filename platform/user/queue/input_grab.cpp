// The input grab of the saver window.  A window is created before its native
// window exists, so a grab asked for during creation is remembered and
// applied when the native window appears; giving it up releases the native
// grab at once.  The backend itself keeps a grab asserted (see its notes on
// X11 and Wayland).
#include "platform/user/queue/input_grab.h"

#include "platform/backend/backend.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

HWND grabRoot = 0;                 // the unowned top-level window that wants the grab
NativeWindowId grabbedNative = 0;  // the native window the backend was told to grab

void Release() {
  if (grabbedNative != 0 && HasBackend()) CurrentBackend().SetInputGrab(grabbedNative, false);
  grabbedNative = 0;
  grabRoot = 0;
}

void ApplyTo(Window& root) {
  if (root.native == 0 || !HasBackend()) return;
  CurrentBackend().SetInputGrab(root.native, true);
  grabbedNative = root.native;
}

}  // namespace

// The backend of the next test never saw the grab, so nothing is released.
void ResetInputGrabForTesting() {
  grabRoot = 0;
  grabbedNative = 0;
}

void SetInputGrab(HWND window, bool grabbed) {
  if (!grabbed) {
    Release();
    return;
  }
  Window* target = LookupWindow(window);
  Window* root = target != nullptr ? NativeRootOf(target) : nullptr;
  if (root == nullptr) return;
  if (grabRoot != root->handle) Release();
  grabRoot = root->handle;
  ApplyTo(*root);
}

bool WantsInputGrab(HWND topLevel) { return topLevel != 0 && topLevel == grabRoot; }

void ApplyPendingInputGrab(HWND topLevel) {
  if (topLevel == 0 || topLevel != grabRoot) return;
  Window* root = LookupWindow(topLevel);
  if (root != nullptr && root->native != grabbedNative) ApplyTo(*root);
}

}  // namespace platform::user
