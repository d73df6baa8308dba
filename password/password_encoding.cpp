// The password encoding, step by step as every saver sharing the password
// performs it.  Two details look like mistakes and are not: the neighbour a
// step mixes in is the byte that the same pass has just written back (so the
// passes chain), and a step whose candidate is not storable leaves the byte
// as it was instead of trying anything else.
#include "password/password_encoding.h"

#include <string.h>  // explicit_bzero

#include "platform/user/user.h"

namespace {

constexpr WORD kMixingCharacter = 0x2A;  // '*': the neighbour of a pass's first position

// The length as lstrlen counts it, but never past the 20 characters a
// password buffer can hold; a text with no terminator among them is cut to 20.
int BoundedLength(LPSTR text) {
  int n = 0;
  while (n < kPasswordMaxLength && text[n] != '\0') ++n;
  if (n == kPasswordMaxLength) text[n] = '\0';
  return n;
}

}  // namespace

bool IsStorableByte(BYTE c) {
  if (c <= 0x20) return false;  // control characters and the blank
  if (c == 0x3D || c == 0x5B || c == 0x5D) return false;  // '=', '[' and ']'
  if (c >= 0x7F && c <= 0x90) return false;
  if (c >= 0x93 && c <= 0x9F) return false;
  return true;
}

void MixPasswordByte(BYTE& byte, WORD value) {
  const BYTE candidate = static_cast<BYTE>(byte ^ (value & 0xFF));
  if (IsStorableByte(candidate)) byte = candidate;
}

void ScramblePassword(LPSTR text) {
  if (text == nullptr) return;
  const int n = BoundedLength(text);
  if (n == 0) return;
  BYTE* s = reinterpret_cast<BYTE*>(text);
  const WORD length = static_cast<WORD>(n);

  for (int j = 0; j < n; ++j) {
    BYTE w = s[j];
    MixPasswordByte(w, length);
    if (j == 0) {
      MixPasswordByte(w, kMixingCharacter);
    } else {
      MixPasswordByte(w, static_cast<WORD>(j));
      MixPasswordByte(w, s[j - 1]);  // already written back by this pass
    }
    s[j] = w;
  }

  if (n < 2) return;
  for (int j = n - 1; j >= 0; --j) {
    BYTE w = s[j];
    MixPasswordByte(w, length);
    if (j == n - 1) {
      MixPasswordByte(w, kMixingCharacter);
    } else {
      MixPasswordByte(w, static_cast<WORD>(j));
      MixPasswordByte(w, s[j + 1]);  // already in its final state
    }
    s[j] = w;
  }
}

void EncodePassword(LPSTR text) {
  if (text == nullptr) return;
  // AnsiUpper within the buffer's bound: the same mapping, never past byte 20.
  const int n = BoundedLength(text);
  for (int i = 0; i < n; ++i) text[i] = AnsiUpperChar(text[i]);
  ScramblePassword(text);
}

bool PasswordMatches(LPSTR typed, LPCSTR stored) {
  // A null typed text is the empty password, whose encoded form is empty.
  if (typed == nullptr) return lstrcmpi("", stored) == 0;
  EncodePassword(typed);
  // The encoded text ends by byte 20, so the comparison never reads `stored`
  // beyond its 21st byte either.
  return lstrcmpi(typed, stored) == 0;
}

void WipePassword(LPSTR buffer) {
  if (buffer != nullptr) explicit_bzero(buffer, kPasswordBufferSize);
}
