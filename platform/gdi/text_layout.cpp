// DrawText's layout: mnemonic prefixes and line breaking, kept apart from
// the drawing so that it can be checked on its own.  A word that does not fit
// on a line of its own is broken where it overflows rather than clipped, so
// that no text of a help page or message box is lost.
#include "platform/gdi/text_layout.h"

#include "platform/gdi/fonts.h"

namespace platform::gdi {

PreparedText PrepareText(const char* text, int count, bool noPrefix) {
  PreparedText prepared;
  if (text == nullptr || count <= 0) return prepared;
  prepared.chars.reserve(static_cast<std::size_t>(count));
  prepared.marked.reserve(static_cast<std::size_t>(count));
  bool markNext = false;
  for (int i = 0; i < count; ++i) {
    const char c = text[i];
    if (!noPrefix && c == '&' && !markNext) {
      if (i + 1 < count && text[i + 1] == '&') {
        prepared.chars.push_back('&');
        prepared.marked.push_back(0);
        ++i;
        continue;
      }
      markNext = true;
      continue;
    }
    prepared.chars.push_back(c);
    prepared.marked.push_back(markNext ? 1 : 0);
    markNext = false;
  }
  return prepared;
}

int MeasureRun(FontFace& face, const char* chars, int count) {
  int width = 0;
  for (int i = 0; i < count; ++i) width += face.Advance(static_cast<std::uint8_t>(chars[i]));
  return width;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Lines of one paragraph (no line feed inside) from `start` to `end`.
void BreakParagraph(FontFace& face, const std::string& text, int start, int end, int width, bool wordBreak,
                    std::vector<TextLine>& lines) {
  if (!wordBreak || start == end) {
    lines.push_back({start, end - start, MeasureRun(face, text.data() + start, end - start)});
    return;
  }
  int lineStart = start;
  while (lineStart < end) {
    int x = 0;
    int lastBreak = -1;  // end of the last word that fits, before its blanks
    int i = lineStart;
    for (; i < end; ++i) {
      const char c = text[static_cast<std::size_t>(i)];
      if (IsBlank(c) && i > lineStart && !IsBlank(text[static_cast<std::size_t>(i - 1)])) lastBreak = i;
      const int advance = face.Advance(static_cast<std::uint8_t>(c));
      if (!IsBlank(c) && x + advance > width && i > lineStart) break;
      x += advance;
    }
    int lineEnd = i;
    if (i < end && lastBreak > lineStart) lineEnd = lastBreak;
    int shown = lineEnd;
    while (shown > lineStart && IsBlank(text[static_cast<std::size_t>(shown - 1)])) --shown;
    lines.push_back({lineStart, shown - lineStart, MeasureRun(face, text.data() + lineStart, shown - lineStart)});
    lineStart = lineEnd;
    while (lineStart < end && IsBlank(text[static_cast<std::size_t>(lineStart)])) ++lineStart;
  }
}

}  // namespace

std::vector<TextLine> BreakLines(FontFace& face, const std::string& text, int width, bool wordBreak, bool singleLine) {
  std::vector<TextLine> lines;
  const int size = static_cast<int>(text.size());
  if (singleLine) {
    lines.push_back({0, size, MeasureRun(face, text.data(), size)});
    return lines;
  }
  int start = 0;
  for (int i = 0; i <= size; ++i) {
    if (i < size && text[static_cast<std::size_t>(i)] != '\n') continue;
    int end = i;
    if (end > start && text[static_cast<std::size_t>(end - 1)] == '\r') --end;
    BreakParagraph(face, text, start, end, width, wordBreak, lines);
    start = i + 1;
  }
  return lines;
}

}  // namespace platform::gdi
