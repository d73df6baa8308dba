// Glyphs from the table the build rendered with the desktop's text code
// (tools/glyph_table), for the web page, which has no TrueType renderer.
// The table holds the faces the dialogs use; a face asked for at another
// size is drawn with the table's nearest size of the same weight.
#include <cstdlib>
#include <memory>

#include "platform/gdi/glyph_source.h"
#include "platform/gdi/glyph_table.h"

namespace platform::gdi {
namespace {

class TableGlyphs final : public GlyphSource {
 public:
  explicit TableGlyphs(const TableFace& face) : face_(face) {}

  FaceHeights Heights() const override { return FaceHeights{face_.height, face_.ascent, face_.lineSkip}; }

  Glyph Render(std::uint8_t ch) override {
    const TableGlyph& entry = face_.glyphs[ch];
    Glyph glyph;
    glyph.ready = true;
    glyph.advance = entry.advance;
    glyph.offsetX = entry.offsetX;
    glyph.width = entry.width;
    glyph.height = entry.height;
    const std::uint8_t* first = face_.coverage + entry.coverageOffset;
    glyph.coverage.assign(first, first + static_cast<std::size_t>(entry.width) * entry.height);
    return glyph;
  }

 private:
  const TableFace& face_;
};

const TableFace& NearestFace(int pixelSize, bool bold) {
  const TableFace* best = &kTableFaces[0];
  for (int i = 0; i < kTableFaceCount; ++i) {
    const TableFace& face = kTableFaces[i];
    const bool sameWeight = face.bold == bold;
    const bool bestSameWeight = best->bold == bold;
    if (sameWeight != bestSameWeight) {
      if (sameWeight) best = &face;
      continue;
    }
    if (std::abs(face.pixelSize - pixelSize) < std::abs(best->pixelSize - pixelSize)) best = &face;
  }
  return *best;
}

}  // namespace

std::unique_ptr<GlyphSource> OpenGlyphSource(int pixelSize, bool bold) {
  return std::make_unique<TableGlyphs>(NearestFace(pixelSize, bold));
}

}  // namespace platform::gdi
