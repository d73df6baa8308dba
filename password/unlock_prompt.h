// The password lock in front of the saver's end: AskForPassword answers
// whether the saver may close, showing the password prompt (dialog 2001) and,
// after a wrong password, the incorrect-password notice (dialog 2002).
#pragma once

#include <cstdint>

#include "platform/types.h"

// Raised while the prompt has its notice open, so that the prompt lets the
// notice take the activation.
extern std::int16_t noticeShowing;
// Raised once a command has closed the notice, so that it may then be drawn
// inactive.
extern std::int16_t noticeClosing;

// The protection the saver starts with, as read with its settings, and the
// password control.ini holds now: the values to keep should later reads of
// the file fail or find less.  Forgets any password remembered from an
// earlier run.
void RememberProtectionAtStart(std::int16_t passwordProtected);

// 1 when the saver may close (protection off, or the right password typed),
// 0 when it keeps running (wrong password, Cancel, or no prompt could be shown).
std::int16_t AskForPassword(HWND owner);

// The prompt's dialog procedure; ends the dialog with 1 (right password) or 0.
BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The notice's dialog procedure; ends the dialog with 1.
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
