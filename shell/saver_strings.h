// The names, file names and messages of the string table (ids 1000-1009),
// loaded into fixed-size buffers that every part of the saver reads, and the
// built-in display name.  A text longer than its buffer is cut to one byte
// less than the buffer, as LoadString cuts it; every text of the table fits.
//
// How to read them: the loaded strings are fields of the one process-wide
// record `saverStrings` (saverStrings.iniFileName, saverStrings.passwordKeyName
// ...).  SectionName and DisplayName stand on their own, because they are not
// loaded by LoadSaverStrings: SectionName is loaded once by the entry
// procedure (LoadSectionName) and DisplayName is never loaded at all.
#pragma once

#include "platform/types.h"

// String table ids.
inline constexpr UINT IDS_PROTECTED_KEY_NAME = 1000;
inline constexpr UINT IDS_INI_FILE_NAME = 1001;
inline constexpr UINT IDS_PASSWORD_SECTION_NAME = 1002;
inline constexpr UINT IDS_PASSWORD_KEY_NAME = 1003;
inline constexpr UINT IDS_MISMATCH_TEXT = 1004;
inline constexpr UINT IDS_CHANGE_PASSWORD_CAPTION = 1005;
inline constexpr UINT IDS_WRONG_OLD_PASSWORD_TEXT = 1006;
inline constexpr UINT IDS_SECTION_NAME = 1007;
inline constexpr UINT IDS_HELP_MEMORY_TEXT = 1008;
inline constexpr UINT IDS_HELP_FILE_NAME = 1009;

struct SaverStrings {
  char protectedKeyName[22];       // 1000 "PWProtected": key of the protection flag in SectionName
  char iniFileName[13];            // 1001 "control.ini": the profile file of settings and password
  char passwordSectionName[22];    // 1002 "ScreenSaver": section of the password all savers share
  char passwordKeyName[16];        // 1003 "Password": key of that password
  char mismatchText[255];          // 1004 new password and its retype differ
  char changePasswordCaption[30];  // 1005 "Change Password": caption of the change-password messages
  char wrongOldPasswordText[255];  // 1006 the old password typed is wrong
  char helpMemoryText[255];        // 1008 Help could not start
  char helpFileName[13];           // 1009 "control.hlp"
};

// Every field holds the empty text until LoadSaverStrings runs.
extern SaverStrings saverStrings;

// 1007 "ScreenSaver.Gourdlight": the saver's own section in control.ini and
// the name HelpMessage is registered under.  Empty until LoadSectionName runs.
extern char SectionName[40];

// "Gourdlight" from the start; the caption of the password dialogs and of the
// saver's message boxes.  Never loaded or changed.
extern const char DisplayName[40];

// Loads 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1009, 1008 in that order
// from instanceHandle into saverStrings.  It does not touch SectionName.
// Loading again overwrites the buffers with the same texts.
void LoadSaverStrings();

// Loads 1007 from instanceHandle into SectionName; the entry procedure calls
// it once at start-up, before anything else.
void LoadSectionName();
