// Inside GDI: SDL2_ttf and fontconfig, opened when the first face is asked
// for rather than when the program starts.  A saver that shows no text (the
// usual /s, -root and --window-id runs) then never maps them, nor FreeType,
// HarfBuzz and GLib behind them: fewer libraries to load before the screen
// is covered, and fewer of their pages in memory.
#pragma once

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace platform::gdi {

// The calls ttf_glyphs.cpp makes, under the libraries' own names.
struct FontLibrary {
  decltype(&::TTF_Init) TTF_Init;
  decltype(&::TTF_WasInit) TTF_WasInit;
  decltype(&::TTF_OpenFont) TTF_OpenFont;
  decltype(&::TTF_SetFontStyle) TTF_SetFontStyle;
  decltype(&::TTF_SetFontHinting) TTF_SetFontHinting;
  decltype(&::TTF_SetFontKerning) TTF_SetFontKerning;
  decltype(&::TTF_FontHeight) TTF_FontHeight;
  decltype(&::TTF_FontAscent) TTF_FontAscent;
  decltype(&::TTF_FontLineSkip) TTF_FontLineSkip;
  decltype(&::TTF_GlyphMetrics32) TTF_GlyphMetrics32;
  decltype(&::TTF_RenderGlyph32_Blended) TTF_RenderGlyph32_Blended;
  decltype(&::FcInit) FcInit;
  decltype(&::FcFini) FcFini;
  decltype(&::FcPatternCreate) FcPatternCreate;
  decltype(&::FcPatternDestroy) FcPatternDestroy;
  decltype(&::FcPatternAddString) FcPatternAddString;
  decltype(&::FcPatternAddInteger) FcPatternAddInteger;
  decltype(&::FcPatternAddBool) FcPatternAddBool;
  decltype(&::FcPatternGetString) FcPatternGetString;
  decltype(&::FcPatternGetBool) FcPatternGetBool;
  decltype(&::FcConfigSubstitute) FcConfigSubstitute;
  decltype(&::FcDefaultSubstitute) FcDefaultSubstitute;
  decltype(&::FcFontMatch) FcFontMatch;
  decltype(&::FcStrCmpIgnoreCase) FcStrCmpIgnoreCase;
};

// Opens both libraries the first time and keeps them for the life of the
// process.  Null when either is missing or lacks a call; `error` then says
// which, in words for the user.
const FontLibrary* LoadFontLibrary(std::string* error);

}  // namespace platform::gdi
