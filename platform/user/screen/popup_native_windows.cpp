// Owned popups that do not fit inside the native window showing their owner.
// A popup is placed where the old screen would have put it (a message box
// centred over its owner and kept on the screen), and that may reach past
// the edge of its owner's desktop window.  Such a popup is shown whole in a
// borderless native window of its own at its place on the screen, kept above
// its owner's; once it fits again it is laid over its owner's window as
// before.  The full-screen saver's popups stay inside its window, which no
// other window may cover, unless the backend sends them to the monitor under
// the pointer (the saver covers every monitor, but its window only one).
#include <vector>

#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

int holds = 0;  // PopupSyncHold objects alive

// The window whose native window would show `popup` without one of its own.
Window* OwnersRoot(const Window& popup) {
  Window* owner = LookupWindow(popup.owner);
  return owner != nullptr ? NativeRootOf(owner) : nullptr;
}

bool Contains(const ScreenRect& outer, const RECT& inner) {
  return inner.left >= outer.x && inner.top >= outer.y && inner.right <= outer.x + outer.width &&
         inner.bottom <= outer.y + outer.height;
}

bool NeedsNativeWindowOfItsOwn(const Window& popup, const Window* root) {
  if (!IsTopLevel(popup) || popup.owner == 0 || (popup.style & WS_VISIBLE) == 0) return false;
  // Where nothing shows the owner, nothing shows its popups either.
  if (root == nullptr || root == &popup || root->native == 0) return false;
  // The full-screen window's popups stay inside it unless the backend shows
  // them on the monitor under the pointer; one sent there stays there.
  if (IsFullScreenWindow(*root)) return popup.native != 0 || CurrentBackend().PopupsGoToAnotherMonitor();
  return !Contains(NativeContentBounds(*root), popup.rect);
}

}  // namespace

void SyncPopupNativeWindow(Window& popup) {
  if (!HasBackend() || holds > 0) return;
  Window* root = OwnersRoot(popup);
  if (!NeedsNativeWindowOfItsOwn(popup, root)) {
    if (popup.native == 0) return;
    DropNativeWindow(popup);
    if (root != nullptr) MarkDirty(*root);  // the popup is laid over its owner's window again
    return;
  }
  NativeWindowDesc desc;
  desc.owner = root->native;
  if (MakeOrMoveNativeWindow(popup, desc)) MarkDirty(*root);  // its frame no longer holds the popup
}

void SyncPopupsOwnedBy(const Window& owner) {
  // Bottom of the z-order first: an owner lies below what it owns, so each
  // popup's owner is settled before the popup itself.
  const std::vector<HWND> order = TopLevelWindows();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Window* popup = LookupWindow(*it);
    if (popup != nullptr && popup != &owner && IsOwnedBy(*popup, owner.handle)) SyncPopupNativeWindow(*popup);
  }
}

PopupSyncHold::PopupSyncHold(const Window& root) : root_(root.handle) { ++holds; }

PopupSyncHold::~PopupSyncHold() {
  if (--holds > 0) return;
  Window* root = LookupWindow(root_);
  if (root == nullptr) return;
  if (root->owner != 0) SyncPopupNativeWindow(*root);
  SyncPopupsOwnedBy(*root);
}

}  // namespace platform::user
