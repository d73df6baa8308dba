// How long one frame takes to compose at 1920 x 1080 with 1000
// jack-o-lanterns, 1000 pumpkins and 100 witches under a large moon, once the
// scene has settled, beside SDL2's colour-key blits of the same figures at
// the same places, libc memcpy of the same bytes, the run copy's moves
// replayed from a list, and the floor (the bytes the figures change, copied
// in big blocks); and the present (8-bit surface to 32-bit
// window through the palette) beside SDL2's INDEX8 to XRGB8888 blit.
//
// Every compose draws on the same memory, our off-screen surface, after the
// same clear (PatBlt) and the same moon (Ellipse), so that the rows differ
// only in how the figures are drawn; BM_ClearAndMoon is that common part
// alone.  Before measuring, the frames of the sides that must write the same
// bytes as the tick are compared with the tick's frame, byte for byte.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <string.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/palette_device.h"
#include "platform/kernel/calendar_clock.h"
#include "platform/user/user.h"
#include "platform/wing/direct_writes.h"
#include "render/offscreen_surface.h"
#include "render/sprite_image.h"
#include "render/transparent_blit.h"
#include "render/transparent_blit_spans.h"
#include "resources/program_resources.h"
#include "scene/frame_advance.h"
#include "scene/population.h"
#include "scene/scene_model.h"
#include "settings/settings_store.h"

namespace {

constexpr std::int16_t kWidth = 1920;
constexpr std::int16_t kHeight = 1080;
constexpr int kSettleTicks = 3000;
constexpr std::size_t kFloorBlock = 256 * 1024;  // about the size of all sprites together

// The memcpy rows call libc's memcpy through a pointer the compiler cannot
// see through, so that it can neither inline the copy nor turn it into
// string moves of its own: each really pays one libc memcpy per piece.
using CopyFunction = void* (*)(void*, const void*, std::size_t);
CopyFunction volatile libcMemcpy = &memcpy;

struct Placed {
  const SpriteImage* image;
  int table;  // 0 witch, 1 pumpkin, 2 lantern
  int index;  // entry in its table
  std::int16_t x, y;
};

// One piece of the measured frame that a memcpy row copies: a visible box row or
// a visible opaque run, already clipped, with the places it goes from and to.
struct Piece {
  std::uint8_t* destination;
  const std::uint8_t* source;
  std::size_t length;
};

// One fixed-size move of an opaque run, as the run copy makes them.
struct Move {
  std::uint8_t* destination;
  const std::uint8_t* source;
};

// The moves of one figure's visible runs, grouped by size as the run copy
// groups them: group g is moves[first[g]] ... moves[first[g + 1] - 1].
struct FigureMoves {
  std::uint32_t first[kMoveGroups + 1];
};

struct Bench {
  Hopper lanterns[kMaxLanterns];
  Hopper pumpkins[kMaxPumpkins];
  Flyer witches[kMaxWitches];
  std::uint32_t generator = 0;
  std::vector<Placed> placed;  // where the figures are drawn on the measured frame
  int onScreen = 0;
  int whollyVisible = 0;
  std::vector<Piece> boxRows;
  std::vector<Piece> opaqueRuns;
  std::size_t boxBytes = 0;
  std::size_t opaqueBytes = 0;
  std::size_t changedBytes = 0;  // bytes of the tick's frame that the figures changed
  std::vector<Move> moves;
  std::vector<FigureMoves> figureMoves;
  std::vector<SpriteSpans> spans[3];  // aimed at the surface, as the tick's are
  std::vector<SpriteSpans> runsOnly[3];  // the same runs without their moves
  std::vector<std::uint8_t> tickFrame;  // the surface as the measured tick left it
  SDL_Palette* palette = nullptr;
  std::vector<SDL_Surface*> sprites[3];
  SDL_Surface* target = nullptr;  // SDL's view of our surface
};

// How one side draws the figures of the measured frame.
using Draw = void (*)(const Bench&);

const SpriteImage* const kTables[3] = {witchImages, pumpkinImages, lanternImages};
const int kCounts[3] = {kWitchImageCount, kPumpkinImageCount, kLanternImageCount};

// The whole surface is noted as drawn before the clear, so that the clear
// fills all of it for every side: a whole-surface fill with the index of
// the last one refills only what was noted since, and the SDL and memcpy
// sides write without noting.
void ClearAndMoon() {
  platform::wing::NoteDirectWrite(offscreenSurface.bits, 0, 0, kWidth, kHeight);
  PatBlt(offscreenSurface.dc, 0, 0, kWidth, kHeight, BLACKNESS);
  Ellipse(offscreenSurface.dc, 550, 100, 950, 500);
}

std::size_t SurfaceBytes() { return static_cast<std::size_t>(DibStride(&offscreenSurface.info.header)) * kHeight; }

// The surface is top-down here (the platform's recommendation), so frame
// row y is memory row y, as it is for SDL.
std::uint8_t* SurfaceRow(int y) { return offscreenSurface.bits + static_cast<std::size_t>(y) * kWidth; }

const std::uint8_t* SpriteRow(const SpriteImage& image, int frameRow) {
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.dib);
  return DibPixels(header) + static_cast<std::size_t>(image.height - 1 - frameRow) * DibStride(header);
}

void FindPieces(Bench& b) {
  for (const Placed& p : b.placed) {
    int left = std::max<int>(p.x, 0), right = std::min<int>(p.x + p.image->width, kWidth);
    int top = std::max<int>(p.y, 0), bottom = std::min<int>(p.y + p.image->height, kHeight);
    if (left >= right || top >= bottom) continue;
    ++b.onScreen;
    if (left == p.x && right == p.x + p.image->width && top == p.y && bottom == p.y + p.image->height) {
      ++b.whollyVisible;
    }
    std::vector<Move> groups[kMoveGroups];
    for (int y = top; y < bottom; ++y) {
      const std::uint8_t* row = SpriteRow(*p.image, y - p.y);
      b.boxRows.push_back(Piece{SurfaceRow(y) + left, row + (left - p.x), static_cast<std::size_t>(right - left)});
      b.boxBytes += static_cast<std::size_t>(right - left);
      for (int column = left; column < right;) {
        while (column < right && row[column - p.x] == KeyColour) ++column;
        int start = column;
        while (column < right && row[column - p.x] != KeyColour) ++column;
        if (column > start) {
          b.opaqueRuns.push_back(
              Piece{SurfaceRow(y) + start, row + (start - p.x), static_cast<std::size_t>(column - start)});
          b.opaqueBytes += static_cast<std::size_t>(column - start);
          CutRunIntoMoves(static_cast<std::uint32_t>(column - start), [&](int group, std::uint32_t offset) {
            groups[group].push_back(Move{SurfaceRow(y) + start + offset, row + (start - p.x) + offset});
          });
        }
      }
    }
    FigureMoves figure;
    for (int group = 0; group < kMoveGroups; ++group) {
      figure.first[group] = static_cast<std::uint32_t>(b.moves.size());
      b.moves.insert(b.moves.end(), groups[group].begin(), groups[group].end());
    }
    figure.first[kMoveGroups] = static_cast<std::uint32_t>(b.moves.size());
    b.figureMoves.push_back(figure);
  }
}

void MakeSdlSide(Bench& b) {
  SDL_Init(0);
  b.palette = SDL_AllocPalette(256);
  SDL_Color colours[256];
  for (int i = 0; i < 256; ++i) {
    const RGBQUAD& q = offscreenSurface.info.colours[i];
    colours[i] = SDL_Color{q.rgbRed, q.rgbGreen, q.rgbBlue, 255};
  }
  SDL_SetPaletteColors(b.palette, colours, 0, 256);
  // One INDEX8 surface per sprite, top row first.
  for (int t = 0; t < 3; ++t) {
    for (int i = 0; i < kCounts[t]; ++i) {
      const SpriteImage& entry = kTables[t][i];
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, entry.width, entry.height, 8, SDL_PIXELFORMAT_INDEX8);
      SDL_SetSurfacePalette(s, b.palette);
      for (int row = 0; row < entry.height; ++row) {
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + row * s->pitch, SpriteRow(entry, row), entry.width);
      }
      SDL_SetColorKey(s, SDL_TRUE, KeyColour);
      b.sprites[t].push_back(s);
    }
  }
  b.target = SDL_CreateRGBSurfaceWithFormatFrom(offscreenSurface.bits, kWidth, kHeight, 8,
                                                static_cast<int>(DibStride(&offscreenSurface.info.header)),
                                                SDL_PIXELFORMAT_INDEX8);
  SDL_SetSurfacePalette(b.target, b.palette);
}

void Restore(const Bench& b) {
  std::memcpy(lanterns, b.lanterns, sizeof lanterns);
  std::memcpy(pumpkins, b.pumpkins, sizeof pumpkins);
  std::memcpy(witches, b.witches, sizeof witches);
  scene::SetGeneratorStateForTesting(b.generator);
}

// How each side draws the figures, after the clear and the moon.
void DrawThroughSpans(const Bench& b, const std::vector<SpriteSpans> (&spans)[3]) {
  for (const Placed& p : b.placed) {
    BlitSpans(&offscreenSurface.info.header, offscreenSurface.bits, p.x, p.y,
              DibPixels(reinterpret_cast<const BITMAPINFOHEADER*>(p.image->dib)), spans[p.table][p.index]);
  }
}

void DrawOursAtPlaces(const Bench& b) { DrawThroughSpans(b, b.spans); }
void DrawRunByRun(const Bench& b) { DrawThroughSpans(b, b.runsOnly); }

void DrawWithRowCopier(const Bench& b) {
  for (const Placed& p : b.placed) {
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(p.image->dib);
    BlitTransparent(&offscreenSurface.info.header, offscreenSurface.bits, p.x, p.y, DibPixels(header), header,
                    KeyColour);
  }
}

void DrawWithSdl(const Bench& b) {
  for (const Placed& p : b.placed) {
    SDL_Rect where{p.x, p.y, 0, 0};
    SDL_BlitSurface(b.sprites[p.table][p.index], nullptr, b.target, &where);
  }
}

void CopyPieces(const std::vector<Piece>& pieces) {
  const CopyFunction copy = libcMemcpy;
  for (const Piece& piece : pieces) copy(piece.destination, piece.source, piece.length);
}

template <std::size_t N>
void MoveGroup(const Move* move, const Move* end) {
  for (; move != end; ++move) {
    std::uint8_t chunk[N];
    std::memcpy(chunk, move->source, N);
    std::memcpy(move->destination, chunk, N);
  }
}

void CopyMoves(const Bench& b) {
  const Move* moves = b.moves.data();
  for (const FigureMoves& figure : b.figureMoves) {
    const std::uint32_t* first = figure.first;
    MoveGroup<16>(moves + first[0], moves + first[1]);
    MoveGroup<8>(moves + first[1], moves + first[2]);
    MoveGroup<4>(moves + first[2], moves + first[3]);
    MoveGroup<2>(moves + first[3], moves + first[4]);
    MoveGroup<1>(moves + first[4], moves + first[5]);
  }
}

void SetSdlRle(Bench& b, bool rle) {
  for (auto& list : b.sprites)
    for (SDL_Surface* s : list) SDL_SetSurfaceRLE(s, rle ? 1 : 0);
}

void CopyOpaqueRuns(const Bench& b) { CopyPieces(b.opaqueRuns); }

// A side that must write what the tick wrote and does not is not measuring
// the same work: the benchmark stops rather than report it.
void ExpectTickFrame(const Bench& b, Draw draw, const char* side) {
  ClearAndMoon();
  draw(b);
  if (std::memcmp(offscreenSurface.bits, b.tickFrame.data(), b.tickFrame.size()) != 0) {
    std::fprintf(stderr, "compose_bench: %s does not compose the tick's frame\n", side);
    std::exit(1);
  }
}

void CheckSides(Bench& b) {
  ExpectTickFrame(b, DrawOursAtPlaces, "the run copy at the tick's places");
  ExpectTickFrame(b, DrawRunByRun, "the run copy run by run");
  ExpectTickFrame(b, DrawWithRowCopier, "the row copier");
  SetSdlRle(b, false);
  ExpectTickFrame(b, DrawWithSdl, "SDL's colour-key blit");
  SetSdlRle(b, true);
  ExpectTickFrame(b, DrawWithSdl, "SDL's RLE blit");
  ExpectTickFrame(b, CopyOpaqueRuns, "the opaque-run copy");
  ExpectTickFrame(b, CopyMoves, "the opaque-run moves");
}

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
    CreateOffscreenSurface(kWidth, kHeight, pumpkinImages[0]);
    if (offscreenSurface.bits == nullptr || offscreenSurface.orientation != -1) {
      std::fprintf(stderr, "compose_bench: needs a top-down off-screen surface\n");
      std::exit(1);
    }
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
    // One more tick from the snapshot gives the places every side draws at.
    ComposeFrame();
    b->tickFrame.assign(offscreenSurface.bits, offscreenSurface.bits + SurfaceBytes());
    for (int j = 0; j < 100; ++j) b->placed.push_back({&witchImages[0], 0, 0, witches[j].x, witches[j].y});
    for (int i = 0; i < 1000; ++i)
      b->placed.push_back({&pumpkinImages[pumpkins[i].image], 1, pumpkins[i].image, pumpkins[i].x, pumpkins[i].y});
    for (int i = 0; i < 1000; ++i)
      b->placed.push_back({&lanternImages[lanterns[i].image], 2, lanterns[i].image, lanterns[i].x, lanterns[i].y});
    for (int t = 0; t < 3; ++t) {
      b->spans[t].resize(static_cast<std::size_t>(kCounts[t]));
      for (int i = 0; i < kCounts[t]; ++i) {
        const SpriteImage& entry = kTables[t][i];
        BuildSpriteSpans(b->spans[t][i], entry.dib, entry.dib, DibPixels(entry.dib), KeyColour);
        AimSpriteSpans(b->spans[t][i], &offscreenSurface.info.header);
      }
      b->runsOnly[t] = b->spans[t];
      for (SpriteSpans& runs : b->runsOnly[t]) runs.moves.clear();
    }
    FindPieces(*b);
    MakeSdlSide(*b);
    CheckSides(*b);
    // Every compose must write at least the bytes where the figures made
    // the frame differ from the clear and the moon.
    ClearAndMoon();
    for (std::size_t i = 0; i < b->tickFrame.size(); ++i) b->changedBytes += offscreenSurface.bits[i] != b->tickFrame[i];
    return b;
  }();
  return *bench;
}

void Report(benchmark::State& state, const Bench& b) {
  state.counters["figures_on_screen"] = b.onScreen;
  state.counters["wholly_visible"] = b.whollyVisible;
  state.counters["opaque_runs"] = static_cast<double>(b.opaqueRuns.size());
  state.counters["opaque_bytes"] = static_cast<double>(b.opaqueBytes);
  state.counters["box_bytes"] = static_cast<double>(b.boxBytes);
  state.counters["changed_bytes"] = static_cast<double>(b.changedBytes);
}

// Times the shared clear and moon followed by `draw`.
void MeasureCompose(benchmark::State& state, Draw draw) {
  Bench& b = State();
  for (auto _ : state) {
    ClearAndMoon();
    draw(b);
    benchmark::DoNotOptimize(offscreenSurface.bits[0]);
  }
  Report(state, b);
}

// What every compose below shares.
void BM_ClearAndMoon(benchmark::State& state) {
  MeasureCompose(state, [](const Bench&) {});
}

// Ours: the tick without the present (clear, moon, every figure moved and drawn).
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

// Ours without the motion: the run copy at the tick's places, as SDL draws.
void BM_ComposeOursAtPlaces(benchmark::State& state) { MeasureCompose(state, DrawOursAtPlaces); }

// The run copy as it was before the moves: every figure clipped and copied
// run by run, a length test and a loop of its own for every run.
void BM_ComposeRunByRun(benchmark::State& state) { MeasureCompose(state, DrawRunByRun); }

// The plain row copier on the same places: the reference the runs replace.
void BM_ComposeRowCopier(benchmark::State& state) { MeasureCompose(state, DrawWithRowCopier); }

void BM_ComposeSdlColourKey(benchmark::State& state) {
  SetSdlRle(State(), false);
  MeasureCompose(state, DrawWithSdl);
}

void BM_ComposeSdlColourKeyRle(benchmark::State& state) {
  SetSdlRle(State(), true);
  MeasureCompose(state, DrawWithSdl);
}

// One libc memcpy per visible row of every figure's box, key bytes and all
// (so its frame is not the tick's): three times the bytes of the runs.
void BM_MemcpyVisibleBoxes(benchmark::State& state) {
  MeasureCompose(state, [](const Bench& b) { CopyPieces(b.boxRows); });
}

// One libc memcpy per visible opaque run, from a list made beforehand, so
// nothing is looked up, clipped or tested while it runs.  Its frame is the
// tick's.  A comparison, not a bound: the run copy pays no call and no
// length dispatch per run, and is as fast.
void BM_MemcpyOpaqueRuns(benchmark::State& state) {
  MeasureCompose(state, CopyOpaqueRuns);
}

// The run copy's own moves, figure by figure and group by group, replayed
// from a list made beforehand with every address worked out.  Its frame is
// the tick's.  Not a bound either: the list it reads is larger than the
// pixels it moves.
void BM_PrecomputedRunMoves(benchmark::State& state) {
  MeasureCompose(state, CopyMoves);
  state.counters["moves"] = static_cast<double>(State().moves.size());
}

// The floor: as many bytes as the figures change in the frame (argument 2:
// no compose of them can write fewer), as the opaque runs hold (argument 0,
// overdraw included) or as the visible boxes hold (argument 1), copied in
// big blocks from one source block about the size of all sprites, onto the
// surface, round and round, after the same clear and moon.
void BM_FloorCopyRate(benchmark::State& state) {
  Bench& b = State();
  const std::size_t total = state.range(0) == 0 ? b.opaqueBytes : state.range(0) == 1 ? b.boxBytes : b.changedBytes;
  const std::size_t surfaceBytes = SurfaceBytes();
  std::vector<std::uint8_t> source(kFloorBlock, 7);
  for (auto _ : state) {
    ClearAndMoon();
    std::size_t offset = 0;
    for (std::size_t done = 0; done < total;) {
      std::size_t length = std::min({kFloorBlock, total - done, surfaceBytes - offset});
      libcMemcpy(offscreenSurface.bits + offset, source.data(), length);
      done += length;
      offset = offset + length == surfaceBytes ? 0 : offset + length;
    }
    benchmark::DoNotOptimize(offscreenSurface.bits[0]);
  }
  Report(state, b);
  state.counters["bytes"] = static_cast<double>(total);
}

void BM_PresentOurs(benchmark::State& state) {
  State();
  std::vector<std::uint32_t> window(static_cast<std::size_t>(kWidth) * kHeight);
  platform::gdi::PixelTarget target{window.data(), kWidth, kWidth, kHeight};
  HDC dc = platform::gdi::CreateTargetDC(target, 0, 0, platform::gdi::ClipBox{0, 0, kWidth, kHeight}, 0);
  for (auto _ : state) {
    // As if something else had written into the window: the whole frame is
    // converted again, as SDL's blit does every time, rather than only what
    // changed since the last present.
    platform::gdi::NoteBufferWrite();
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

BENCHMARK(BM_ClearAndMoon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeOursAtPlaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeRunByRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeRowCopier)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeSdlColourKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeSdlColourKeyRle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyVisibleBoxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOpaqueRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrecomputedRunMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorCopyRate)->Arg(2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentSdl)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
