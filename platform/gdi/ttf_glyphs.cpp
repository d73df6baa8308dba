// Glyphs from a TrueType face: finds a sans-serif face through fontconfig and
// draws its characters with SDL2_ttf, which needs no display.  Every face
// name maps to the same sans face, as the old platform mapped "MS Sans Serif"
// and "Helv" to its one dialog font; a face that cannot be found at all is a
// process-level failure.  The libraries are opened with the first face
// (font_library.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/code_page.h"
#include "platform/gdi/font_library.h"
#include "platform/gdi/glyph_source.h"

namespace platform::gdi {
namespace {

// Arial-metric faces first: at 11 pixels they give the 6 x 13 cell the
// templates were laid out for.  Any sans face is better than none.
constexpr const char* kPreferredFamilies[] = {"Liberation Sans", "Arimo", "Arial"};

const FontLibrary& Fonts() {
  std::string error;
  static const FontLibrary* const calls = LoadFontLibrary(&error);
  if (calls == nullptr) {
    std::fprintf(stderr, "gourdlight: cannot load the font libraries: %s (install libsdl2-ttf-2.0-0 and libfontconfig1)\n",
                 error.c_str());
    std::exit(1);
  }
  return *calls;
}

std::string MatchFile(const char* family, bool bold, bool requireFamily) {
  const FontLibrary& fonts = Fonts();
  FcPattern* pattern = fonts.FcPatternCreate();
  fonts.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  fonts.FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fonts.FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  fonts.FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  fonts.FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  fonts.FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fonts.FcFontMatch(nullptr, pattern, &result);
  fonts.FcPatternDestroy(pattern);
  std::string file;
  if (match != nullptr) {
    FcChar8* path = nullptr;
    FcChar8* matchedFamily = nullptr;
    FcBool scalable = FcFalse;
    const bool hasFile = fonts.FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    const bool hasFamily = fonts.FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch;
    fonts.FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
    const bool familyOk =
        !requireFamily || (hasFamily && fonts.FcStrCmpIgnoreCase(matchedFamily, reinterpret_cast<const FcChar8*>(family)) == 0);
    if (hasFile && familyOk && scalable) file = reinterpret_cast<const char*>(path);
    fonts.FcPatternDestroy(match);
  }
  return file;
}

[[noreturn]] void NoFont() {
  std::fprintf(stderr, "gourdlight: no sans-serif TrueType font was found (install fonts-liberation2)\n");
  std::exit(1);
}

// fontconfig is asked only for the two face files; its configuration is
// handed back at exit, once nothing can ask again.
void FinishFontConfig() { Fonts().FcFini(); }

std::string FindFaceFile(bool bold) {
  if (Fonts().FcInit() == FcFalse) NoFont();
  static const bool finishedAtExit = std::atexit(FinishFontConfig) == 0;
  (void)finishedAtExit;
  for (const char* family : kPreferredFamilies) {
    std::string file = MatchFile(family, bold, true);
    if (!file.empty()) return file;
  }
  return MatchFile("sans-serif", bold, false);
}

TTF_Font* OpenFace(int pixelSize, bool bold) {
  if (Fonts().TTF_WasInit() == 0 && Fonts().TTF_Init() != 0) NoFont();
  static std::map<bool, std::string> files;
  auto found = files.find(bold);
  if (found == files.end()) found = files.emplace(bold, FindFaceFile(bold)).first;
  TTF_Font* font = found->second.empty() ? nullptr : Fonts().TTF_OpenFont(found->second.c_str(), pixelSize);
  if (font == nullptr && bold) {
    // No bold face: the regular one, emboldened by the renderer.
    font = OpenFace(pixelSize, false);
    if (font != nullptr) Fonts().TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return font;
  }
  if (font == nullptr) NoFont();
  Fonts().TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
  Fonts().TTF_SetFontKerning(font, 0);
  return font;
}

class TtfGlyphs final : public GlyphSource {
 public:
  // The font stays open until exit: faces are shared and never torn down.
  explicit TtfGlyphs(TTF_Font* font) : font_(font) {}

  FaceHeights Heights() const override {
    return FaceHeights{Fonts().TTF_FontHeight(font_), Fonts().TTF_FontAscent(font_), Fonts().TTF_FontLineSkip(font_)};
  }

  Glyph Render(std::uint8_t ch) override {
    Glyph glyph;
    glyph.ready = true;
    if (ch < 0x20) return glyph;  // control characters take no room
    const char32_t defined = UnicodeOfAnsi(ch);
    const std::uint32_t code = defined != 0 ? defined : U'?';
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (Fonts().TTF_GlyphMetrics32(font_, code, &minX, &maxX, &minY, &maxY, &advance) != 0) return glyph;
    glyph.advance = static_cast<std::int16_t>(advance);
    // The renderer puts the pen at the bitmap's column -minX when the glyph
    // reaches left of it, else at column 0.
    glyph.offsetX = static_cast<std::int16_t>(std::min(0, minX));
    SDL_Surface* surface = Fonts().TTF_RenderGlyph32_Blended(font_, code, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return glyph;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != nullptr) {
      CopyCoverage(argb, glyph);
      if (argb != surface) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(surface);
    return glyph;
  }

 private:
  static void CopyCoverage(SDL_Surface* argb, Glyph& glyph) {
    glyph.width = static_cast<std::int16_t>(argb->w);
    glyph.height = static_cast<std::int16_t>(argb->h);
    glyph.coverage.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * argb->pitch);
      for (int x = 0; x < argb->w; ++x)
        glyph.coverage[static_cast<std::size_t>(y) * argb->w + x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
  }

  TTF_Font* font_;
};

}  // namespace

std::unique_ptr<GlyphSource> OpenGlyphSource(int pixelSize, bool bold) {
  return std::make_unique<TtfGlyphs>(OpenFace(pixelSize, bold));
}

}  // namespace platform::gdi
