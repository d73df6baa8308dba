// Inside USER: how each kind of button looks, apart from how it behaves.
#pragma once

#include "platform/user/user.h"

namespace platform::user {

struct ButtonState {
  HFONT font = 0;
  UINT check = BST_UNCHECKED;  // 0, 1, or 2 for a three-state box
  bool pushed = false;         // drawn pressed in
  bool tracking = false;       // the mouse went down on it and is captured
  bool spaceDown = false;
  bool focused = false;
};

struct ButtonLook {
  const char* text;
  bool enabled;
  bool focused;
  bool pushed;
  UINT check;
  bool showsDefault;  // the thick black border of the default push button
  bool leftText;      // BS_LEFTTEXT: the box on the right
};

// The side of the check box and of the radio circle, and the gap before the
// text.
inline constexpr int kCheckSize = 11;
inline constexpr int kRadioSize = 12;
inline constexpr int kCheckGap = 2;

void PaintPushButton(HDC dc, const RECT& client, const ButtonLook& look);
void PaintCheckBox(HDC dc, const RECT& client, const ButtonLook& look);
void PaintRadioButton(HDC dc, const RECT& client, const ButtonLook& look);
void PaintGroupBox(HDC dc, const RECT& client, const ButtonLook& look);

}  // namespace platform::user
