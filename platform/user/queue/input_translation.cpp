// Turns backend input into queued key and mouse input, and key-downs into
// characters.  A backend reports a typed character as a Char event after the
// key-down that made it; the character is hung on that key-down and handed
// out as WM_CHAR (WM_SYSCHAR with Alt) only when TranslateMessage sees the
// key-down, right before anything else, so a key-down that a dialog or a
// hook swallows types nothing.  A Char event that comes after its key-down
// was read is queued as WM_CHAR for the window that got that key-down.  Backspace, Tab, Enter, Escape and
// Ctrl+letter make their control characters here, since backends report no
// Char event for them.
#include <array>

#include "platform/user/queue/queued_message.h"

namespace platform::user {
namespace {

struct KeyboardState {
  std::array<std::uint8_t, 256> down{};  // bit 0x80 while down, bit 0x01 toggled
  // The key-down read last, and the character it carries, for TranslateMessage.
  MSG lastKeyDown{};
  std::int16_t lastCharacter = -1;
  bool lastAlt = false;
  bool lastCtrl = false;
  bool lastValid = false;
  WPARAM buttons = 0;  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON held
};

KeyboardState& Keys() {
  static KeyboardState state;
  return state;
}

WPARAM ButtonFlag(int button) {
  switch (button) {
    case 0: return MK_LBUTTON;
    case 1: return MK_RBUTTON;
    default: return MK_MBUTTON;
  }
}

UINT ButtonMessage(int button, bool down) {
  switch (button) {
    case 0: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case 1: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
}

QueueEntry NewEntry(EntryKind kind, const InputEvent& event, UINT message, WPARAM wParam, LPARAM lParam,
                    POINT point) {
  QueueEntry entry;
  entry.kind = kind;
  entry.alt = event.alt;
  entry.shift = event.shift;
  entry.ctrl = event.ctrl;
  entry.msg = MSG{0, message, wParam, lParam, GetTickCount(), point};
  return entry;
}

void QueueKey(const InputEvent& event, bool down) {
  const bool system = event.alt || event.vk == VK_F10 || (!down && event.vk == VK_MENU);
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lParam = 1;
  if (event.alt) lParam |= KF_ALTDOWN_BIT;
  if (!down || event.repeat) lParam |= KF_REPEAT_BIT;
  if (!down) lParam |= KF_UP_BIT;
  Enqueue(NewEntry(EntryKind::Keyboard, event, message, event.vk, lParam, CurrentCursorPosition()));
}

void QueueCharacter(const InputEvent& event) {
  if (QueueEntry* keyDown = LastUnreadKeyDown(); keyDown != nullptr && keyDown->character < 0) {
    keyDown->character = event.ch;
    return;
  }
  // The key-down has been read already (the backend reported the character
  // late): the character goes to the window that got that key, not to
  // whatever has the focus by now, so that the key that opens a dialog does
  // not also type into it.
  QueueEntry entry = NewEntry(EntryKind::Keyboard, event, event.alt ? WM_SYSCHAR : WM_CHAR, event.ch, 1,
                              CurrentCursorPosition());
  const HWND keyWindow = Keys().lastKeyDown.hwnd;
  if (keyWindow != 0 && LookupWindow(keyWindow) != nullptr) {
    entry.kind = EntryKind::Posted;
    entry.msg.hwnd = keyWindow;
  }
  Enqueue(entry);
}

// The cursor keeps the point, on the screen, and the message carries it.
void QueueMouse(const InputEvent& event, UINT message) {
  NoteCursorPosition(event.x, event.y);
  WPARAM flags = Keys().buttons;
  if (event.shift) flags |= MK_SHIFT;
  if (event.ctrl) flags |= MK_CONTROL;
  Enqueue(NewEntry(EntryKind::Mouse, event, message, flags, 0, CurrentCursorPosition()));
}

void QueueButton(const InputEvent& event, bool down) {
  KeyboardState& keys = Keys();
  if (down) {
    keys.buttons |= ButtonFlag(event.button);
  } else {
    keys.buttons &= static_cast<WPARAM>(~ButtonFlag(event.button));
  }
  QueueMouse(event, ButtonMessage(event.button, down));
}

// The desktop's close button closes the program's window there.  While a
// modal popup keeps that window disabled, the command goes to the active
// popup in it instead, or nowhere.
void QueueCloseRequest(const InputEvent& event) {
  for (HWND handle : TopLevelWindows()) {
    Window* window = LookupWindow(handle);
    if (window == nullptr || window->native != event.window || event.window == 0) continue;
    HWND target = handle;
    if (window->style & WS_DISABLED) {
      Window* active = LookupWindow(GetActiveWindow());
      const bool inside = active != nullptr && IsOwnedBy(*active, handle) && (active->style & WS_DISABLED) == 0;
      target = inside ? active->handle : 0;
    }
    if (target != 0) PostMessage(target, WM_SYSCOMMAND, SC_CLOSE, 0);
    return;
  }
}

void SetKeyDown(std::uint8_t key, bool down) {
  std::uint8_t& state = Keys().down[key];
  if (down && (state & 0x80) == 0) state ^= 0x01;
  state = static_cast<std::uint8_t>(down ? (state | 0x80) : (state & 0x7F));
}

}  // namespace

void QueueInputEvent(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::KeyDown: QueueKey(event, true); break;
    case InputEvent::Kind::KeyUp: QueueKey(event, false); break;
    case InputEvent::Kind::Char: QueueCharacter(event); break;
    case InputEvent::Kind::ButtonDown: QueueButton(event, true); break;
    case InputEvent::Kind::ButtonUp: QueueButton(event, false); break;
    case InputEvent::Kind::MouseMove: QueueMouse(event, WM_MOUSEMOVE); break;
    case InputEvent::Kind::CloseRequest: QueueCloseRequest(event); break;
    case InputEvent::Kind::Moved: FollowNativeWindowMove(event); break;
    case InputEvent::Kind::FocusGained:
    case InputEvent::Kind::FocusLost: FollowNativeFocus(event); break;
    case InputEvent::Kind::Terminate: PostQuitMessage(static_cast<std::int16_t>(event.exitCode)); break;
    case InputEvent::Kind::ScreenResized: FollowScreenSize(event.x, event.y); break;
    case InputEvent::Kind::Exposed: FollowNativeExpose(event); break;
  }
}

void NoteKeyRead(const QueueEntry& entry, const MSG& resolved) {
  SetKeyDown(VK_SHIFT, entry.shift);
  SetKeyDown(VK_CONTROL, entry.ctrl);
  SetKeyDown(VK_MENU, entry.alt);
  const UINT message = resolved.message;
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) SetKeyDown(static_cast<std::uint8_t>(resolved.wParam), true);
  if (message == WM_KEYUP || message == WM_SYSKEYUP) SetKeyDown(static_cast<std::uint8_t>(resolved.wParam), false);
  if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return;
  KeyboardState& keys = Keys();
  keys.lastKeyDown = resolved;
  keys.lastCharacter = entry.character;
  keys.lastAlt = entry.alt;
  keys.lastCtrl = entry.ctrl;
  keys.lastValid = true;
}

void ResetKeyboardForTesting() { Keys() = KeyboardState{}; }

}  // namespace platform::user

using namespace platform::user;

namespace {

// The control character a key makes by itself, or -1.
std::int16_t ControlCharacter(WPARAM vk, bool ctrl) {
  switch (vk) {
    case VK_BACK: return 0x08;
    case VK_TAB: return 0x09;
    case VK_RETURN: return 0x0D;
    case VK_ESCAPE: return 0x1B;
    default: break;
  }
  if (ctrl && vk >= 'A' && vk <= 'Z') return static_cast<std::int16_t>(vk - 'A' + 1);
  return -1;
}

}  // namespace

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
  KeyboardState& keys = Keys();
  const bool same = keys.lastValid && keys.lastKeyDown.hwnd == message->hwnd &&
                    keys.lastKeyDown.message == message->message && keys.lastKeyDown.wParam == message->wParam &&
                    keys.lastKeyDown.time == message->time;
  std::int16_t character = same ? keys.lastCharacter : -1;
  bool alt = same ? keys.lastAlt : message->message == WM_SYSKEYDOWN;
  if (character < 0) character = ControlCharacter(message->wParam, same ? keys.lastCtrl : (GetKeyState(VK_CONTROL) < 0));
  // Alt with a letter or digit makes the WM_SYSCHAR that mnemonics look for.
  if (character < 0 && message->message == WM_SYSKEYDOWN) {
    const WPARAM vk = message->wParam;
    if (vk >= 'A' && vk <= 'Z') character = static_cast<std::int16_t>(vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9') character = static_cast<std::int16_t>(vk);
  }
  if (same) keys.lastValid = false;
  if (character < 0) return FALSE;
  EnqueueFirst(MSG{message->hwnd, static_cast<UINT>(alt ? WM_SYSCHAR : WM_CHAR), static_cast<WPARAM>(character),
                   message->lParam, message->time, message->pt});
  return TRUE;
}

std::int16_t GetKeyState(std::int16_t virtualKey) {
  const std::uint8_t state = Keys().down[static_cast<std::uint8_t>(virtualKey)];
  std::uint16_t result = (state & 0x80) ? 0xFF80 : 0;
  if (state & 0x01) result |= 0x0001;
  return static_cast<std::int16_t>(result);
}
