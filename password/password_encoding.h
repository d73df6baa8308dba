// The encoded form of the screen-saver password that every saver shares in
// control.ini: upper-cased, then scrambled in place by two passes.  It is
// reproduced bit for bit, so that passwords set by other savers match; the
// neighbour a step reads is the one the same pass has just written back.
// Nothing here turns an encoded form back into a password, and nothing
// prints or logs a password, typed or encoded.
#pragma once

#include "platform/types.h"

// Every buffer that holds a password or its encoded form: 20 characters and
// the terminator.
inline constexpr int kPasswordBufferSize = 21;
inline constexpr int kPasswordMaxLength = kPasswordBufferSize - 1;

// Membership of the 189 byte values a mixing step may write.
bool IsStorableByte(BYTE c);

// One mixing step: the byte becomes byte XOR (low 8 bits of value) when that
// is storable, and otherwise keeps its value.
void MixPasswordByte(BYTE& byte, WORD value);

// The two passes, in place, on text that is already upper-cased.  `text` is a
// 21-byte buffer: at most its first 20 characters take part, and a text with
// no terminator among them is cut to 20 (text[20] becomes the terminator).
void ScramblePassword(LPSTR text);

// Upper-cases (AnsiUpper) and scrambles the text in place, within the same
// 21-byte bound as ScramblePassword.
void EncodePassword(LPSTR text);

// Encodes `typed` in place (the caller's 21-byte buffer holds the encoded
// form afterwards) and compares it with `stored`, as read from the profile,
// without regard to case.  `stored` is compared unchanged, never encoded.
bool PasswordMatches(LPSTR typed, LPCSTR stored);

// Clears a 21-byte buffer that held a password or its encoded form, in a way
// the compiler does not drop as a dead store, so that neither lingers on the
// stack once the answer is known.
void WipePassword(LPSTR buffer);
