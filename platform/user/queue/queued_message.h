// Inside the message queue: what one entry holds, shared by the queue and
// the translation of backend input.  Input stays raw in the queue (a screen
// point, a key) until a window reads it, and is given to a window only then,
// as the old system queue did: a key typed before a dialog opens still goes
// to the dialog's focus window.
#pragma once

#include <cstdint>

#include "platform/user/windows/window_manager.h"

namespace platform::user {

enum class EntryKind : std::uint8_t {
  Posted,    // PostMessage: addressed already
  Keyboard,  // goes to the focus window (or the active one) when read
  Mouse,     // goes to the capture window or the window under msg.pt when read
};

struct QueueEntry {
  MSG msg{};  // for Mouse entries: a client-area message number, screen point in pt
  EntryKind kind = EntryKind::Posted;
  bool shift = false;  // modifier keys held when the input happened
  bool ctrl = false;
  bool alt = false;
  std::int16_t character = -1;  // Keyboard key-downs: the character it typed, for TranslateMessage
};

// Appends to the queue; a mouse move right after another one replaces it.
// False when the queue is full.
bool Enqueue(const QueueEntry& entry);
// Puts a message first in line (the character TranslateMessage makes).
void EnqueueFirst(const MSG& message);
// The last key-down not read yet, to hang its character on; null when the
// queue holds none after the last key-up.
QueueEntry* LastUnreadKeyDown();

// Key state as key messages are read, and the character a key-down just
// read typed, for TranslateMessage.
void NoteKeyRead(const QueueEntry& entry, const MSG& resolved);

// Cursor position as the input moves it (no warp of the real pointer).
void NoteCursorPosition(int x, int y);
POINT CurrentCursorPosition();

}  // namespace platform::user
