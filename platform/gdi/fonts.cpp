// Fonts: finds a sans-serif TrueType face through fontconfig, opens it with
// SDL2_ttf (which needs no display) and keeps one face per pixel size with
// its glyphs.  Every face name maps to the same sans face, as the old
// platform mapped "MS Sans Serif" and "Helv" to its one dialog font; a face
// that cannot be found at all is a process-level failure.
#include "platform/gdi/fonts.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "platform/code_page.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_objects.h"

namespace platform::gdi {
namespace {

// Arial-metric faces first: at 11 pixels they give the 6 x 13 cell the
// templates were laid out for.  Any sans face is better than none.
constexpr const char* kPreferredFamilies[] = {"Liberation Sans", "Arimo", "Arial"};

std::string MatchFile(const char* family, bool bold, bool requireFamily) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  if (match != nullptr) {
    FcChar8* path = nullptr;
    FcChar8* matchedFamily = nullptr;
    FcBool scalable = FcFalse;
    const bool hasFile = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    const bool hasFamily = FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch;
    FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
    const bool familyOk =
        !requireFamily || (hasFamily && FcStrCmpIgnoreCase(matchedFamily, reinterpret_cast<const FcChar8*>(family)) == 0);
    if (hasFile && familyOk && scalable) file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  return file;
}

[[noreturn]] void NoFont() {
  std::fprintf(stderr, "gourdlight: no sans-serif TrueType font was found (install fonts-liberation2)\n");
  std::exit(1);
}

// fontconfig is asked only for the two face files; its configuration is
// handed back at exit, once nothing can ask again.
void FinishFontConfig() { FcFini(); }

std::string FindFaceFile(bool bold) {
  if (FcInit() == FcFalse) NoFont();
  static const bool finishedAtExit = std::atexit(FinishFontConfig) == 0;
  (void)finishedAtExit;
  for (const char* family : kPreferredFamilies) {
    std::string file = MatchFile(family, bold, true);
    if (!file.empty()) return file;
  }
  return MatchFile("sans-serif", bold, false);
}

TTF_Font* OpenFace(int pixelSize, bool bold) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) NoFont();
  static std::map<bool, std::string> files;
  auto found = files.find(bold);
  if (found == files.end()) found = files.emplace(bold, FindFaceFile(bold)).first;
  TTF_Font* font = found->second.empty() ? nullptr : TTF_OpenFont(found->second.c_str(), pixelSize);
  if (font == nullptr && bold) {
    // No bold face: the regular one, emboldened by the renderer.
    font = OpenFace(pixelSize, false);
    if (font != nullptr) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return font;
  }
  if (font == nullptr) NoFont();
  TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
  TTF_SetFontKerning(font, 0);
  return font;
}

// The old platform's conversion of a point size at 96 pixels per inch.
int PixelSizeFor(std::int16_t pointSize) {
  const int points = std::clamp<int>(pointSize, 1, 200);
  return (points * 96 + 36) / 72;
}

}  // namespace

FontFace::FontFace(TTF_Font* font, int pixelSize) : font_(font) {
  const int height = TTF_FontHeight(font_);
  const int ascent = TTF_FontAscent(font_);
  metrics_.tmHeight = static_cast<std::int16_t>(height);
  metrics_.tmAscent = static_cast<std::int16_t>(ascent);
  metrics_.tmDescent = static_cast<std::int16_t>(height - ascent);
  metrics_.tmInternalLeading = static_cast<std::int16_t>(std::max(0, height - pixelSize));
  metrics_.tmExternalLeading = static_cast<std::int16_t>(std::max(0, TTF_FontLineSkip(font_) - height));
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
  if (glyph.ready) return glyph;
  glyph.ready = true;
  if (ch < 0x20) return glyph;  // control characters take no room
  const char32_t defined = UnicodeOfAnsi(ch);
  const std::uint32_t code = defined != 0 ? defined : U'?';
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(font_, code, &minX, &maxX, &minY, &maxY, &advance) != 0) return glyph;
  glyph.advance = static_cast<std::int16_t>(advance);
  // The renderer puts the pen at the bitmap's column -minX when the glyph
  // reaches left of it, else at column 0.
  glyph.offsetX = static_cast<std::int16_t>(std::min(0, minX));
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, code, SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return glyph;
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb != nullptr) {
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
    if (argb != surface) SDL_FreeSurface(argb);
  }
  SDL_FreeSurface(surface);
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
    found = faces.emplace(key, std::make_unique<FontFace>(OpenFace(pixels, bold), pixels)).first;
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
