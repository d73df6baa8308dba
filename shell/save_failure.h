// The message that tells the user a setting or the password was not saved,
// and why: two parts from the string table with a blank line between them,
// as the program's other messages have.
#pragma once

#include "platform/kernel/kernel.h"
#include "platform/types.h"

// String table ids of what was not saved.
inline constexpr UINT IDS_SETTINGS_NOT_SAVED = 1100;
inline constexpr UINT IDS_PASSWORD_NOT_SAVED = 1101;

// Shows it in a message box owned by `owner`, with the hand icon.
void ShowSaveFailure(HWND owner, UINT whatId, LPCSTR caption, platform::ProfileWriteFailure why);
