// Inside GDI: the faces behind HFONT handles and their glyph caches.
// A dialog template's "MS Sans Serif" or "Helv" at 8 points maps to an
// Arial-metric sans face at 11 pixels, which gives the classic 6 x 13 dialog
// character cell; every font of the same face and size shares one face object.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/glyph_source.h"

namespace platform::gdi {

class FontFace {
 public:
  FontFace(std::unique_ptr<GlyphSource> source, int pixelSize);
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The character's glyph; rendered the first time it is asked for, then
  // kept, so drawing a known text allocates nothing.
  const Glyph& GlyphOf(std::uint8_t ch);
  std::int16_t Advance(std::uint8_t ch) { return GlyphOf(ch).advance; }

  const TEXTMETRIC& Metrics() const { return metrics_; }

 private:
  std::unique_ptr<GlyphSource> source_;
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
