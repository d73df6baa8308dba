// Inside GDI: rendered faces kept as data.  The build renders the dialog
// faces with the desktop's text code (tools/glyph_table) and a build without
// a TrueType renderer (the web page) draws from the table, pixel for pixel
// as the desktop does.
#pragma once

#include <cstdint>

namespace platform::gdi {

struct TableGlyph {
  std::int16_t advance;
  std::int16_t offsetX;
  std::int16_t width;
  std::int16_t height;
  std::uint32_t coverageOffset;  // into the face's coverage bytes, width x height of them
};

struct TableFace {
  int pixelSize;
  bool bold;
  int height;
  int ascent;
  int lineSkip;
  const TableGlyph* glyphs;  // 256 of them, one per Windows ANSI character
  const std::uint8_t* coverage;
};

// The faces the build rendered, and how many.
extern const TableFace kTableFaces[];
extern const int kTableFaceCount;

}  // namespace platform::gdi
