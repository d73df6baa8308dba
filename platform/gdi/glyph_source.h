// Inside GDI: where a face's rendered characters come from.  On the desktop
// that is a TrueType face drawn through SDL2_ttf (ttf_glyphs.cpp); in a web
// page it is a table the build made with that same code, so both show the
// same pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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

// A face's vertical measures in pixels, as its renderer reports them.
struct FaceHeights {
  int height = 0;
  int ascent = 0;
  int lineSkip = 0;
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  virtual FaceHeights Heights() const = 0;
  // The character's glyph with `ready` set; one without pixels or advance for
  // a control character or one the face cannot draw.
  virtual Glyph Render(std::uint8_t ch) = 0;
};

// The sans face at `pixelSize`, bold or not.  Never null: when no face can be
// had at all the process says so on stderr and exits.
std::unique_ptr<GlyphSource> OpenGlyphSource(int pixelSize, bool bold);

}  // namespace platform::gdi
