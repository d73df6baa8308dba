// Renders faces with the desktop's own glyph source (fontconfig and SDL2_ttf)
// and writes them as a C++ table (platform/gdi/glyph_table.h), so that a
// build without a TrueType renderer draws exactly the desktop's text.
//
//   glyph_table OUTPUT.cpp SIZE[b]...   e.g. glyph_table faces.cpp 11 11b
//
// Each face is a pixel size, with "b" for bold.  The output is written whole
// or not at all.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/glyph_source.h"

namespace {

struct FaceRequest {
  int pixelSize = 0;
  bool bold = false;
};

bool ReadRequest(const std::string& word, FaceRequest& request) {
  std::size_t used = 0;
  try {
    request.pixelSize = std::stoi(word, &used);
  } catch (...) {
    return false;
  }
  request.bold = used + 1 == word.size() && word[used] == 'b';
  return (used == word.size() || request.bold) && request.pixelSize >= 1 && request.pixelSize <= 200;
}

// Writes the face's glyphs and coverage; returns its heights for the face list.
platform::gdi::FaceHeights WriteFace(std::ostream& out, const FaceRequest& request, int index) {
  auto source = platform::gdi::OpenGlyphSource(request.pixelSize, request.bold);
  const platform::gdi::FaceHeights heights = source->Heights();
  std::vector<platform::gdi::Glyph> glyphs;
  for (int ch = 0; ch < 256; ++ch) glyphs.push_back(source->Render(static_cast<std::uint8_t>(ch)));
  out << "const std::uint8_t kCoverage" << index << "[] = {0";  // never empty
  for (const auto& glyph : glyphs)
    for (std::uint8_t value : glyph.coverage) out << ',' << static_cast<int>(value);
  out << "};\nconst TableGlyph kGlyphs" << index << "[256] = {\n";
  std::uint32_t offset = 1;
  for (const auto& glyph : glyphs) {
    out << "  {" << glyph.advance << ',' << glyph.offsetX << ',' << glyph.width << ',' << glyph.height << ','
        << offset << "},\n";
    offset += static_cast<std::uint32_t>(glyph.coverage.size());
  }
  out << "};\n";
  return heights;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: glyph_table OUTPUT.cpp SIZE[b]...\n";
    return 2;
  }
  std::vector<FaceRequest> requests;
  for (int i = 2; i < argc; ++i) {
    FaceRequest request;
    if (!ReadRequest(argv[i], request)) {
      std::cerr << "glyph_table: a face is a pixel size from 1 to 200, with b for bold, not \"" << argv[i] << "\"\n";
      return 2;
    }
    requests.push_back(request);
  }
  std::ostringstream out;
  out << "// Made by tools/glyph_table; do not edit.\n#include \"platform/gdi/glyph_table.h\"\n\n"
         "namespace platform::gdi {\nnamespace {\n";
  std::vector<platform::gdi::FaceHeights> heights;
  for (std::size_t i = 0; i < requests.size(); ++i) heights.push_back(WriteFace(out, requests[i], static_cast<int>(i)));
  out << "}  // namespace\n\nconst TableFace kTableFaces[] = {\n";
  for (std::size_t i = 0; i < requests.size(); ++i) {
    out << "  {" << requests[i].pixelSize << ',' << (requests[i].bold ? "true" : "false") << ',' << heights[i].height
        << ',' << heights[i].ascent << ',' << heights[i].lineSkip << ",kGlyphs" << i << ",kCoverage" << i << "},\n";
  }
  out << "};\nconst int kTableFaceCount = " << requests.size() << ";\n\n}  // namespace platform::gdi\n";
  const std::string path = argv[1];
  const std::string temporary = path + ".new";
  {
    std::ofstream file(temporary, std::ios::binary);
    file << out.str();
    if (!file.flush()) {
      std::cerr << "glyph_table: cannot write " << temporary << "\n";
      std::remove(temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::cerr << "glyph_table: cannot write " << path << "\n";
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
