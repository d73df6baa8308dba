// Inside GDI: the TrueType faces behind HFONT handles and their glyph caches.
// A dialog template's "MS Sans Serif" or "Helv" at 8 points maps to an
// Arial-metric sans face at 11 pixels, which gives the classic 6 x 13 dialog
// character cell; every font of the same face and size shares one face object.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// SDL2_ttf's own name for its font type: the struct behind it is named
// differently from one SDL2_ttf release to the next.
#include <SDL2/SDL_ttf.h>

#include "platform/gdi/gdi.h"

namespace platform::gdi {

// One rendered character: an 8-bit coverage map whose column 0 lies
// `offsetX` pixels from the pen position and whose row 0 is the top of the
// character cell (the baseline is `ascent` rows down).
struct Glyph {
  bool ready = false;
  std::int16_t advance = 0;
  std::int16_t offsetX = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::vector<std::uint8_t> coverage;
};

class FontFace {
 public:
  FontFace(TTF_Font* font, int pixelSize);
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The character's glyph; rendered the first time it is asked for, then
  // kept, so drawing a known text allocates nothing.
  const Glyph& GlyphOf(std::uint8_t ch);
  std::int16_t Advance(std::uint8_t ch) { return GlyphOf(ch).advance; }

  const TEXTMETRIC& Metrics() const { return metrics_; }

 private:
  TTF_Font* font_;
  TEXTMETRIC metrics_{};
  std::array<Glyph, 256> glyphs_;
};

// The face behind a font handle; the default dialog face for 0 or for a
// handle that is not a live font.  Never null: when no face can be found at
// all the process reports it on stderr and exits.
FontFace& FaceOf(HFONT font);

// The face a template font maps to, shared by every handle made for it.
FontFace& FaceFor(std::int16_t pointSize, bool bold);

// A font handle for the default dialog face, made once and never freed; the
// stock SYSTEM_FONT and ANSI_VAR_FONT stand for it.
HFONT DefaultFontHandle();

}  // namespace platform::gdi
