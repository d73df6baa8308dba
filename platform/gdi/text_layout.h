// Inside GDI: how DrawText lays text out before it draws it.  '&' marks the
// next character as a mnemonic (drawn underlined) and "&&" stands for one
// '&'; line feeds always end a line, and word breaking fills each line up to
// the width of the rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gdi {

class FontFace;

struct PreparedText {
  std::string chars;                 // the text as shown, prefixes removed
  std::vector<std::uint8_t> marked;  // 1 under each character drawn underlined
};

PreparedText PrepareText(const char* text, int count, bool noPrefix);

struct TextLine {
  int start = 0;   // into PreparedText::chars
  int length = 0;  // trailing blanks at a break are left out
  int width = 0;   // pixels
};

// Breaks `text` into lines.  With `singleLine` the whole text is one line;
// otherwise each line feed ends a line ("\r\n" counts as one), and with
// `wordBreak` a line that would pass `width` is broken after the last
// blank; a word longer than a whole line is broken where it overflows.
std::vector<TextLine> BreakLines(FontFace& face, const std::string& text, int width, bool wordBreak, bool singleLine);

// Width in pixels of `count` characters.
int MeasureRun(FontFace& face, const char* chars, int count);

}  // namespace platform::gdi
