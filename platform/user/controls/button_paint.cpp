// The classic 3D-grey look of the buttons: push buttons with a black
// outline, white and grey bevels and, for the default one, a second black
// line; sunken white check boxes with a check mark; round radio buttons with
// a black dot; group boxes with an etched line broken by their caption.
// The focused button shows a dotted rectangle around its text.
#include "platform/user/controls/button_paint.h"

#include <algorithm>

#include "platform/user/controls/controls.h"

namespace platform::user {
namespace {

// The box the text takes when drawn with `format` inside `area`.
RECT TextBox(HDC dc, const char* text, const RECT& area, UINT format) {
  RECT measured = area;
  DrawText(dc, text, -1, &measured, (format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER)) | DT_CALCRECT);
  const int width = measured.right - measured.left;
  const int height = measured.bottom - measured.top;
  int left = area.left;
  if ((format & DT_CENTER) != 0) left = area.left + (area.right - area.left - width) / 2;
  int top = area.top;
  if ((format & DT_VCENTER) != 0) top = area.top + (area.bottom - area.top - height) / 2;
  return Rect(left, top, left + width, top + height);
}

void FocusAroundText(HDC dc, const RECT& textBox, const RECT& client) {
  RECT mark = Rect(textBox.left - 1, textBox.top, textBox.right + 1, textBox.bottom);
  IntersectRect(&mark, &mark, &client);
  DottedRect(dc, mark);
}

// Where the `size`-pixel box of a check box or radio button lies: on the
// left, or on the right with BS_LEFTTEXT, centred in height.
RECT CheckBoxOf(const RECT& client, const ButtonLook& look, int size) {
  const int left = look.leftText ? client.right - size : client.left;
  const int top = client.top + (client.bottom - client.top - size) / 2;
  return Rect(left, top, left + size, top + size);
}

// The radio button's circle, pixel by pixel, so that it is the same round
// shape at every scale: the outer ring grey above and to the left and white
// below and to the right, the inner ring black and face grey, the inside
// white, and the dot.
constexpr const char* kRadioPixels[kRadioSize] = {
    "....gggg....",  //
    "..ggddddgg..",  //
    ".gddwwwwdfW.",  //
    ".gdwwwwwwfW.",  //
    "gdwwwwwwwwfW",  //
    "gdwwwwwwwwfW",  //
    "gdwwwwwwwwfW",  //
    "gdwwwwwwwwfW",  //
    ".gdwwwwwwfW.",  //
    ".gffwwwwffW.",  //
    "..WWffffWW..",  //
    "....WWWW....",  //
};
constexpr const char* kRadioDot[4] = {".##.", "####", "####", ".##."};
constexpr int kRadioDotAt = 4;

COLORREF RadioPixel(char kind, bool enabled) {
  switch (kind) {
    case 'g': return kShadowColour;
    case 'W': return kLightColour;
    case 'd': return kDarkColour;
    case 'f': return kFaceColour;
    default: return enabled ? kWindowColour : kFaceColour;
  }
}

// The text beside the box of a check box or radio button.  It starts at the same place for both kinds, so that the radio
// circle, a pixel wider than the check box, takes nothing from the text.
void PaintLabel(HDC dc, const RECT& client, const ButtonLook& look) {
  const int offset = kCheckSize + kCheckGap;
  const RECT area = look.leftText ? Rect(client.left, client.top, client.right - offset, client.bottom)
                                  : Rect(client.left + offset, client.top, client.right, client.bottom);
  const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  DrawControlText(dc, look.text, area, format, look.enabled);
  if (look.focused && look.text[0] != '\0') FocusAroundText(dc, TextBox(dc, look.text, area, format), client);
}

}  // namespace

void PaintPushButton(HDC dc, const RECT& client, const ButtonLook& look) {
  const int l = client.left, t = client.top, r = client.right, b = client.bottom;
  FillSolid(dc, l, t, r, b, kFaceColour);
  // The black outline with its corners left out.
  FillSolid(dc, l + 1, t, r - 1, t + 1, kDarkColour);
  FillSolid(dc, l + 1, b - 1, r - 1, b, kDarkColour);
  FillSolid(dc, l, t + 1, l + 1, b - 1, kDarkColour);
  FillSolid(dc, r - 1, t + 1, r, b - 1, kDarkColour);
  int inset = 1;
  if (look.showsDefault) {
    FrameEdges(dc, Rect(l + 1, t + 1, r - 1, b - 1), kDarkColour, kDarkColour);
    inset = 2;
  }
  const RECT face = Rect(l + inset, t + inset, r - inset, b - inset);
  if (look.pushed) {
    FrameEdges(dc, face, kShadowColour, kFaceColour);
  } else {
    FrameEdges(dc, face, kLightColour, kShadowColour);
    FrameEdges(dc, Rect(face.left + 1, face.top + 1, face.right - 1, face.bottom - 1), kLightColour, kShadowColour);
  }
  RECT area = face;
  if (look.pushed) OffsetRect(&area, 1, 1);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  DrawControlText(dc, look.text, area, format, look.enabled);
  if (look.focused && look.text[0] != '\0') FocusAroundText(dc, TextBox(dc, look.text, area, format), face);
}

void PaintCheckBox(HDC dc, const RECT& client, const ButtonLook& look) {
  FillSolid(dc, client.left, client.top, client.right, client.bottom, kFaceColour);
  const RECT box = CheckBoxOf(client, look, kCheckSize);
  FrameEdges(dc, box, kShadowColour, kLightColour);
  FrameEdges(dc, Rect(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1), kDarkColour, kFaceColour);
  FillSolid(dc, box.left + 2, box.top + 2, box.right - 2, box.bottom - 2, look.enabled ? kWindowColour : kFaceColour);
  if (look.check != BST_UNCHECKED) {
    // The check mark, drawn in the 7 x 7 white square.
    static constexpr const char* kMark[7] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
    const COLORREF ink = look.enabled && look.check == BST_CHECKED ? kDarkColour : kShadowColour;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x)
        if (kMark[y][x] == '#') FillSolid(dc, box.left + 2 + x, box.top + 2 + y, box.left + 3 + x, box.top + 3 + y, ink);
  }
  PaintLabel(dc, client, look);
}

void PaintRadioButton(HDC dc, const RECT& client, const ButtonLook& look) {
  FillSolid(dc, client.left, client.top, client.right, client.bottom, kFaceColour);
  const RECT box = CheckBoxOf(client, look, kRadioSize);
  for (int y = 0; y < kRadioSize; ++y)
    for (int x = 0; x < kRadioSize; ++x) {
      const char kind = kRadioPixels[y][x];
      if (kind == '.') continue;
      FillSolid(dc, box.left + x, box.top + y, box.left + x + 1, box.top + y + 1, RadioPixel(kind, look.enabled));
    }
  if (look.check != BST_UNCHECKED) {
    const COLORREF ink = look.enabled ? kDarkColour : kShadowColour;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        if (kRadioDot[y][x] == '#') {
          const int left = box.left + kRadioDotAt + x, top = box.top + kRadioDotAt + y;
          FillSolid(dc, left, top, left + 1, top + 1, ink);
        }
  }
  PaintLabel(dc, client, look);
}

// A group box draws only its frame and caption: the controls inside it are
// its siblings and must not be painted over.
void PaintGroupBox(HDC dc, const RECT& client, const ButtonLook& look) {
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const int lineY = client.top + metrics.tmHeight / 2;
  // Etched: a grey line with a white one just below and to the right.
  FrameEdges(dc, Rect(client.left + 1, lineY + 1, client.right, client.bottom), kLightColour, kLightColour);
  FrameEdges(dc, Rect(client.left, lineY, client.right - 1, client.bottom - 1), kShadowColour, kShadowColour);
  if (look.text[0] == '\0') return;
  RECT area = Rect(client.left + 8, client.top, client.right - 4, client.top + metrics.tmHeight);
  const RECT textBox = TextBox(dc, look.text, area, DT_LEFT | DT_SINGLELINE);
  FillSolid(dc, textBox.left - 2, textBox.top, std::min<int>(textBox.right + 2, client.right - 2), textBox.bottom,
            kFaceColour);
  DrawControlText(dc, look.text, area, DT_LEFT | DT_SINGLELINE, look.enabled);
}

}  // namespace platform::user
