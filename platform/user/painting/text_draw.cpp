// DrawText: formatted text in a rectangle.  It keeps the old results: the
// height of the text drawn is returned, DT_CALCRECT only measures (and widens
// the rectangle to the longest line unless words are broken), and without
// DT_NOCLIP nothing is drawn outside the rectangle.
#include <algorithm>
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/text_layout.h"
#include "platform/gdi/text_render.h"
#include "platform/user/user.h"

// Lays the text out once, then either writes the measured size into rect or draws line by line;
// both paths return line count times line height. A negative count means the text ends at its null
// character.
std::int16_t DrawText(HDC dc, LPCSTR text, std::int16_t count, RECT* rect, UINT format) {
  using namespace platform::gdi;
  DeviceContext* record = LookupDC(dc);
  if (record == nullptr || text == nullptr || rect == nullptr) return 0;
  const int length = count < 0 ? static_cast<int>(std::strlen(text)) : count;
  FontFace& face = FaceOf(record->font);
  const int lineHeight = face.Metrics().tmHeight + face.Metrics().tmExternalLeading;

  const PreparedText prepared = PrepareText(text, length, (format & DT_NOPREFIX) != 0);
  const bool singleLine = (format & DT_SINGLELINE) != 0;
  const int width = rect->right - rect->left;
  // DT_SINGLELINE overrides DT_WORDBREAK.
  const std::vector<TextLine> lines =
      BreakLines(face, prepared.chars, width, (format & DT_WORDBREAK) != 0 && !singleLine, singleLine);
  const int total = static_cast<int>(lines.size()) * lineHeight;

  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    // With word breaking, the right edge moves only if a line is too wide: width 100 and widest
    // 130 give left + 130. Otherwise it may also shrink. The cap keeps the 16-bit cast from
    // wrapping.
    if ((format & DT_WORDBREAK) == 0 || singleLine || widest > width)
      rect->right = static_cast<std::int16_t>(std::min(rect->left + widest, 32767));
    rect->bottom = static_cast<std::int16_t>(std::min(rect->top + total, 32767));
    return static_cast<std::int16_t>(std::min(total, 32767));
  }

  int y = rect->top;
  // Top 10, bottom 50 and line height 16 give y = 10 + 24 / 2 = 22.
  if (singleLine && (format & DT_VCENTER) != 0) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  else if (singleLine && (format & DT_BOTTOM) != 0) y = rect->bottom - lineHeight;

  LogicalClip clip;
  if ((format & DT_NOCLIP) == 0) clip = {true, rect->left, rect->top, rect->right, rect->bottom};
  for (const TextLine& line : lines) {
    int x = rect->left;
    if ((format & DT_CENTER) != 0) x = rect->left + (width - line.width) / 2;
    else if ((format & DT_RIGHT) != 0) x = rect->right - line.width;
    // Characters and marks share line.start, so both arrays must stay parallel. Empty lines still
    // advance y.
    if (line.length > 0)
      DrawRun(*record, face, x, y, prepared.chars.data() + line.start, line.length,
              prepared.marked.data() + line.start, clip);
    y += lineHeight;
  }
  return static_cast<std::int16_t>(std::min(total, 32767));
}
