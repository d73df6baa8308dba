// Fonts: one face per pixel size and weight behind HFONT handles, with its
// glyphs kept once drawn.  Where the glyphs come from (a TrueType face, or a
// table made from one at build time) is the glyph source's business.
#include "platform/gdi/fonts.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_objects.h"

namespace platform::gdi {
namespace {

// The old platform's conversion of a point size at 96 pixels per inch.
int PixelSizeFor(std::int16_t pointSize) {
  const int points = std::clamp<int>(pointSize, 1, 200);
  return (points * 96 + 36) / 72;
}

}  // namespace

FontFace::FontFace(std::unique_ptr<GlyphSource> source, int pixelSize) : source_(std::move(source)) {
  const FaceHeights heights = source_->Heights();
  const int height = heights.height;
  const int ascent = heights.ascent;
  metrics_.tmHeight = static_cast<std::int16_t>(height);
  metrics_.tmAscent = static_cast<std::int16_t>(ascent);
  metrics_.tmDescent = static_cast<std::int16_t>(height - ascent);
  metrics_.tmInternalLeading = static_cast<std::int16_t>(std::max(0, height - pixelSize));
  metrics_.tmExternalLeading = static_cast<std::int16_t>(std::max(0, heights.lineSkip - height));
  // The average width the dialog units are based on: the letters A-Z and
  // a-z measured together, rounded to the nearest pixel.
  int letters = 0;
  for (int c = 'A'; c <= 'Z'; ++c) letters += Advance(static_cast<std::uint8_t>(c));
  for (int c = 'a'; c <= 'z'; ++c) letters += Advance(static_cast<std::uint8_t>(c));
  metrics_.tmAveCharWidth = static_cast<std::int16_t>((letters + 26) / 52);
  int widest = 0;
  for (int c = 0x20; c <= 0xFF; ++c) widest = std::max<int>(widest, Advance(static_cast<std::uint8_t>(c)));
  metrics_.tmMaxCharWidth = static_cast<std::int16_t>(widest);
}

const Glyph& FontFace::GlyphOf(std::uint8_t ch) {
  Glyph& glyph = glyphs_[ch];
  if (!glyph.ready) glyph = source_->Render(ch);
  return glyph;
}

FontFace& FaceFor(std::int16_t pointSize, bool bold) {
  // Never torn down: font handles in the object table, which lasts until
  // exit, point at these faces and their open TrueType fonts.
  static auto& faces = *new std::map<std::pair<int, bool>, std::unique_ptr<FontFace>>;
  const int pixels = PixelSizeFor(pointSize);
  auto key = std::make_pair(pixels, bold);
  auto found = faces.find(key);
  if (found == faces.end())
    found = faces.emplace(key, std::make_unique<FontFace>(OpenGlyphSource(pixels, bold), pixels)).first;
  return *found->second;
}

FontFace& FaceOf(HFONT font) {
  if (auto* face = static_cast<FontFace*>(PayloadOf(font, ObjectKind::Font))) return *face;
  return FaceFor(8, false);
}

HFONT DefaultFontHandle() {
  static const HFONT handle = [] {
    const HFONT font = CreateDialogFont("MS Sans Serif", 8, FALSE);
    RegisterStockFont(SYSTEM_FONT, font);
    RegisterStockFont(ANSI_VAR_FONT, font);
    return font;
  }();
  return handle;
}


}  // namespace platform::gdi

HFONT CreateDialogFont(LPCSTR face, std::int16_t pointSize, BOOL bold) {
  (void)face;  // every face name maps to the one sans face
  if (pointSize <= 0) return 0;
  // The handle names the shared face itself; faces are never freed, so a
  // deleted handle has nothing to destroy.
  return platform::gdi::RegisterObject(platform::gdi::ObjectKind::Font,
                                       &platform::gdi::FaceFor(pointSize, bold != FALSE), nullptr);
}
