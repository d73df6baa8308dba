// Feeds arbitrary bytes to the sprite loader as a bitmap file of a sprite's
// name, and draws whatever it accepts onto small surfaces of both row
// orders at positions that clip on every side and inside, with the row
// copier and with the run copy, which must leave the same bytes.  Any read
// or write outside a block shows up under the address sanitizer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "render/sprite_image.h"
#include "render/transparent_blit.h"
#include "render/transparent_blit_spans.h"
#include "resources/program_resources.h"

namespace {

constexpr int kSurfaceWidth = 67;  // not a multiple of 4, so the row padding is exercised
constexpr int kSurfaceHeight = 45;

void DrawEverywhere(const BITMAPINFOHEADER* dib) {
  static std::vector<std::uint8_t> bits(std::size_t((kSurfaceWidth + 3) & ~3) * kSurfaceHeight);
  static std::vector<std::uint8_t> runBits(bits.size());
  SpriteSpans spans;
  const bool runs = BuildSpriteSpans(spans, dib, dib, DibPixels(dib), KeyColour);
  const std::int16_t w = std::int16_t(dib->biWidth), h = std::int16_t(dib->biHeight);
  const std::int16_t xs[] = {std::int16_t(-w + 1), -3, 0, 20, std::int16_t(kSurfaceWidth - 1)};
  const std::int16_t ys[] = {std::int16_t(-h + 1), -2, 0, 11, std::int16_t(kSurfaceHeight - 1)};
  for (int orientation : {1, -1}) {
    BITMAPINFOHEADER surface{};
    surface.biSize = sizeof surface;
    surface.biWidth = kSurfaceWidth;
    surface.biHeight = kSurfaceHeight * orientation;
    surface.biPlanes = 1;
    surface.biBitCount = 8;
    // Aimed at the first row order only, so the second draws through moves
    // aimed elsewhere.
    if (orientation == 1) AimSpriteSpans(spans, &surface);
    for (std::int16_t x : xs) {
      for (std::int16_t y : ys) {
        BlitTransparent(&surface, bits.data(), x, y, DibPixels(dib), dib, KeyColour);
        if (runs) BlitSpans(&surface, runBits.data(), x, y, DibPixels(dib), spans);
      }
    }
  }
  if (runs && std::memcmp(bits.data(), runBits.data(), bits.size()) != 0) {
    std::fprintf(stderr, "load_dib_fuzz: the run copy and the row copier left different bytes\n");
    std::abort();
  }
  runBits = bits;
}

void Release(BITMAPINFOHEADER* dib) {
  const HGLOBAL handle = GlobalHandle(dib);
  GlobalUnlock(handle);
  GlobalFree(handle);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/load_dib_fuzz.XXXXXX";
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) {
    std::fprintf(stderr, "load_dib_fuzz: cannot make a working directory\n");
    std::exit(1);
  }
  // Keep the profile directory search away from the user's own.
  setenv("GOURDLIGHT_HOME", pattern, 1);
  gourdlight::InstallProgramResources();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen("p3", "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);

  // The raw reading steps, whatever the bit count or row order.
  OFSTRUCT found;
  const HFILE raw = OpenFile("p3", &found, OF_READ);
  if (raw != HFILE_ERROR) {
    if (BITMAPINFOHEADER* dib = ReadDib(raw)) Release(dib);
    _lclose(raw);
  }

  // The loader proper: the file, or the built-in P3 when the file is unusable.
  if (BITMAPINFOHEADER* dib = LoadDib("p3")) {
    int count = 0;
    SpriteImage image{dib, std::int16_t(dib->biWidth), std::int16_t(dib->biHeight)};
    const RGBQUAD* colours = SpriteColourTable(image, count);
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) sum += colours[i].rgbRed;
    (void)sum;
    DrawEverywhere(dib);
    Release(dib);
  }
  return 0;
}
