// How long one frame takes to compose at 1920 x 1080 with 1000
// jack-o-lanterns, 1000 pumpkins and 100 witches under a large moon, once the
// scene has settled, beside SDL2's colour-key blits of the same figures at
// the same places and the bare memory traffic of the same rows; and the
// present (8-bit surface to 32-bit window through the palette) beside
// SDL2's INDEX8 to XRGB8888 blit.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/kernel/calendar_clock.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/palette_device.h"
#include "platform/user/user.h"
#include "render/offscreen_surface.h"
#include "render/sprite_image.h"
#include "render/transparent_blit.h"
#include "resources/program_resources.h"
#include "scene/frame_advance.h"
#include "scene/population.h"
#include "scene/scene_model.h"
#include "settings/settings_store.h"

namespace {

constexpr std::int16_t kWidth = 1920;
constexpr std::int16_t kHeight = 1080;
constexpr int kSettleTicks = 3000;

struct Placed {
  const SpriteImage* image;
  int table;  // 0 witch, 1 pumpkin, 2 lantern
  int index;  // entry in its table
  std::int16_t x, y;
};

struct Bench {
  Hopper lanterns[kMaxLanterns];
  Hopper pumpkins[kMaxPumpkins];
  Flyer witches[kMaxWitches];
  std::uint32_t generator = 0;
  std::vector<Placed> placed;  // where the figures are drawn on the measured frame
  int onScreen = 0;
  SDL_Palette* palette = nullptr;
  std::vector<SDL_Surface*> sprites[3];
  SDL_Surface* target = nullptr;
};

Bench& State() {
  static Bench* bench = [] {
    auto* b = new Bench;
    gourdlight::InstallProgramResources();
    // A fixed clock, so every run measures the same scene.
    platform::SetCalendarClockForTesting(1766400000);
    frameRect = RECT{0, 0, kWidth, kHeight};
    frameWidth = kWidth;
    frameHeight = kHeight;
    saverSettings = SaverSettings{50, 1000, 0, 1000, 0, 3, 100, 1000, 0};
    LoadSpriteTables();
    FlushSystemPalette();
    CreateOffscreenSurface(kWidth, kHeight);
    HDC screen = GetDC(0);
    SelectPalette(screen, identityPalette.palette, FALSE);
    RealizePalette(screen);
    ReleaseDC(0, screen);
    PopulateScene();
    for (int tick = 0; tick < kSettleTicks; ++tick) ComposeFrame();
    std::memcpy(b->lanterns, lanterns, sizeof lanterns);
    std::memcpy(b->pumpkins, pumpkins, sizeof pumpkins);
    std::memcpy(b->witches, witches, sizeof witches);
    b->generator = scene::GeneratorState();
    // One more tick from the snapshot gives the places every peer draws at.
    ComposeFrame();
    for (int j = 0; j < 100; ++j) b->placed.push_back({&witchImages[0], 0, 0, witches[j].x, witches[j].y});
    for (int i = 0; i < 1000; ++i)
      b->placed.push_back({&pumpkinImages[pumpkins[i].image], 1, pumpkins[i].image, pumpkins[i].x, pumpkins[i].y});
    for (int i = 0; i < 1000; ++i)
      b->placed.push_back({&lanternImages[lanterns[i].image], 2, lanterns[i].image, lanterns[i].x, lanterns[i].y});
    for (const Placed& p : b->placed) {
      if (p.x < kWidth && p.y < kHeight && p.x + p.image->width > 0 && p.y + p.image->height > 0) ++b->onScreen;
    }
    // SDL's side: the identity colours, one INDEX8 surface per sprite, top row first.
    SDL_Init(0);
    b->palette = SDL_AllocPalette(256);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) {
      const RGBQUAD& q = offscreenSurface.info.colours[i];
      colours[i] = SDL_Color{q.rgbRed, q.rgbGreen, q.rgbBlue, 255};
    }
    SDL_SetPaletteColors(b->palette, colours, 0, 256);
    const SpriteImage* tables[3] = {witchImages, pumpkinImages, lanternImages};
    const int counts[3] = {kWitchImageCount, kPumpkinImageCount, kLanternImageCount};
    for (int t = 0; t < 3; ++t) {
      for (int i = 0; i < counts[t]; ++i) {
        const SpriteImage& entry = tables[t][i];
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, entry.width, entry.height, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(s, b->palette);
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(entry.dib);
        const std::uint8_t* pixels = DibPixels(header);
        const std::uint32_t stride = DibStride(header);
        for (int row = 0; row < entry.height; ++row) {
          std::memcpy(static_cast<std::uint8_t*>(s->pixels) + row * s->pitch,
                      pixels + (entry.height - 1 - row) * stride, entry.width);
        }
        SDL_SetColorKey(s, SDL_TRUE, KeyColour);
        b->sprites[t].push_back(s);
      }
    }
    b->target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_SetSurfacePalette(b->target, b->palette);
    return b;
  }();
  return *bench;
}

void Restore(const Bench& b) {
  std::memcpy(lanterns, b.lanterns, sizeof lanterns);
  std::memcpy(pumpkins, b.pumpkins, sizeof pumpkins);
  std::memcpy(witches, b.witches, sizeof witches);
  scene::SetGeneratorStateForTesting(b.generator);
}

void Report(benchmark::State& state, const Bench& b) { state.counters["figures_on_screen"] = b.onScreen; }

// Ours: clear, moon, every figure moved and drawn (the tick without the present).
void BM_ComposeOurs(benchmark::State& state) {
  Bench& b = State();
  for (auto _ : state) {
    state.PauseTiming();
    Restore(b);
    state.ResumeTiming();
    ComposeFrame();
    benchmark::DoNotOptimize(offscreenSurface.bits[0]);
  }
  Report(state, b);
}

// The plain row copier on the same places: the reference the runs replace.
void BM_ComposeRowCopier(benchmark::State& state) {
  Bench& b = State();
  for (auto _ : state) {
    PatBlt(offscreenSurface.dc, 0, 0, kWidth, kHeight, BLACKNESS);
    Ellipse(offscreenSurface.dc, 550, 100, 950, 500);
    for (const Placed& p : b.placed) {
      const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(p.image->dib);
      BlitTransparent(&offscreenSurface.info.header, offscreenSurface.bits, p.x, p.y, DibPixels(header), header,
                      KeyColour);
    }
    benchmark::DoNotOptimize(offscreenSurface.bits[0]);
  }
  Report(state, b);
}

void ComposeWithSdl(benchmark::State& state, bool rle) {
  Bench& b = State();
  for (auto& list : b.sprites)
    for (SDL_Surface* s : list) SDL_SetSurfaceRLE(s, rle ? 1 : 0);
  HDC moonDc = offscreenSurface.dc;
  for (auto _ : state) {
    SDL_FillRect(b.target, nullptr, 0);
    // The moon costs the same on both sides: it is drawn by GDI here too,
    // on our surface, and left out of SDL's target.
    Ellipse(moonDc, 550, 100, 950, 500);
    for (const Placed& p : b.placed) {
      SDL_Rect where{p.x, p.y, 0, 0};
      SDL_BlitSurface(b.sprites[p.table][p.index], nullptr, b.target, &where);
    }
    benchmark::DoNotOptimize(static_cast<std::uint8_t*>(b.target->pixels)[0]);
  }
  Report(state, b);
}

void BM_ComposeSdlColourKey(benchmark::State& state) { ComposeWithSdl(state, false); }
void BM_ComposeSdlColourKeyRle(benchmark::State& state) { ComposeWithSdl(state, true); }

// The memory bound: the clear, then a straight copy of every visible sprite row.
void BM_ComposeMemoryBound(benchmark::State& state) {
  Bench& b = State();
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
  for (auto _ : state) {
    std::memset(frame.data(), 0, frame.size());
    for (const Placed& p : b.placed) {
      int left = std::max<int>(p.x, 0), right = std::min<int>(p.x + p.image->width, kWidth);
      int top = std::max<int>(p.y, 0), bottom = std::min<int>(p.y + p.image->height, kHeight);
      if (left >= right || top >= bottom) continue;
      const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(p.image->dib);
      const std::uint8_t* pixels = DibPixels(header);
      const std::uint32_t stride = DibStride(header);
      for (int y = top; y < bottom; ++y) {
        std::memcpy(frame.data() + static_cast<std::size_t>(y) * kWidth + left,
                    pixels + (p.image->height - 1 - (y - p.y)) * stride + (left - p.x), right - left);
      }
    }
    benchmark::DoNotOptimize(frame[0]);
  }
  Report(state, b);
}

void BM_PresentOurs(benchmark::State& state) {
  State();
  std::vector<std::uint32_t> window(static_cast<std::size_t>(kWidth) * kHeight);
  platform::gdi::PixelTarget target{window.data(), kWidth, kWidth, kHeight};
  HDC dc = platform::gdi::CreateTargetDC(target, 0, 0, platform::gdi::ClipBox{0, 0, kWidth, kHeight}, 0);
  for (auto _ : state) {
    PresentFrame(dc);
    benchmark::DoNotOptimize(window[0]);
  }
  platform::gdi::ReleaseTargetDC(dc);
}

void BM_PresentSdl(benchmark::State& state) {
  Bench& b = State();
  SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  for (auto _ : state) {
    SDL_BlitSurface(b.target, nullptr, window, nullptr);
    benchmark::DoNotOptimize(static_cast<std::uint32_t*>(window->pixels)[0]);
  }
  SDL_FreeSurface(window);
}

}  // namespace

BENCHMARK(BM_ComposeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeRowCopier)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeSdlColourKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeSdlColourKeyRle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeMemoryBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentSdl)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
