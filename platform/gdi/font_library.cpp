// Opening SDL2_ttf and fontconfig by their sonames, the ABI the program is
// built for, and looking up each call once.  They stay open until exit:
// faces and fontconfig's configuration live that long.
#include "platform/gdi/font_library.h"

#include <dlfcn.h>

namespace platform::gdi {
namespace {

constexpr const char* kTtfLibrary = "libSDL2_ttf-2.0.so.0";
constexpr const char* kFontConfigLibrary = "libfontconfig.so.1";

// `Call` is deduced from the field passed in, so the untyped address from dlsym takes the
// signature the library's header declares.
template <typename Call>
bool Find(void* library, const char* name, Call& call, std::string& error) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  // The first failure keeps its wording; later ones leave their pointer null without replacing it.
  if (call == nullptr && error.empty()) error = std::string("no ") + name + " in its library";
  return call != nullptr;
}

void* Open(const char* name, std::string& error) {
  // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, instead of at some
  // later call.
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr && error.empty()) {
    const char* why = dlerror();
    error = why != nullptr ? why : std::string("cannot open ") + name;
  }
  return library;
}

std::string Load(FontLibrary& calls) {
  std::string error;
  void* ttf = Open(kTtfLibrary, error);
  void* fc = Open(kFontConfigLibrary, error);
  // The lookups must not run on a null handle: with glibc that is RTLD_DEFAULT, and dlsym would
  // search what is already loaded.
  if (ttf == nullptr || fc == nullptr) return error;
// One token gives both symbol and field: TTF_Init becomes Find(ttf, "TTF_Init", calls.TTF_Init,
// error). The bool is dropped because `error` records a miss.
#define GOURDLIGHT_FIND(library, name) Find(library, #name, calls.name, error)
  GOURDLIGHT_FIND(ttf, TTF_Init);
  GOURDLIGHT_FIND(ttf, TTF_WasInit);
  GOURDLIGHT_FIND(ttf, TTF_OpenFont);
  GOURDLIGHT_FIND(ttf, TTF_SetFontStyle);
  GOURDLIGHT_FIND(ttf, TTF_SetFontHinting);
  GOURDLIGHT_FIND(ttf, TTF_SetFontKerning);
  GOURDLIGHT_FIND(ttf, TTF_FontHeight);
  GOURDLIGHT_FIND(ttf, TTF_FontAscent);
  GOURDLIGHT_FIND(ttf, TTF_FontLineSkip);
  GOURDLIGHT_FIND(ttf, TTF_GlyphMetrics32);
  GOURDLIGHT_FIND(ttf, TTF_RenderGlyph32_Blended);
  GOURDLIGHT_FIND(fc, FcInit);
  GOURDLIGHT_FIND(fc, FcFini);
  GOURDLIGHT_FIND(fc, FcPatternCreate);
  GOURDLIGHT_FIND(fc, FcPatternDestroy);
  GOURDLIGHT_FIND(fc, FcPatternAddString);
  GOURDLIGHT_FIND(fc, FcPatternAddInteger);
  GOURDLIGHT_FIND(fc, FcPatternAddBool);
  GOURDLIGHT_FIND(fc, FcPatternGetString);
  GOURDLIGHT_FIND(fc, FcPatternGetBool);
  GOURDLIGHT_FIND(fc, FcConfigSubstitute);
  GOURDLIGHT_FIND(fc, FcDefaultSubstitute);
  GOURDLIGHT_FIND(fc, FcFontMatch);
  GOURDLIGHT_FIND(fc, FcStrCmpIgnoreCase);
#undef GOURDLIGHT_FIND
  return error;
}

}  // namespace

const FontLibrary* LoadFontLibrary(std::string* error) {
  static FontLibrary calls{};
  // Runs Load once, even with several threads calling, and after `calls` exists. A failure is kept
  // too, so later callers get the same message without a retry.
  static const std::string failure = Load(calls);
  if (!failure.empty()) {
    if (error != nullptr) *error = failure;
    return nullptr;
  }
  return &calls;
}

}  // namespace platform::gdi
