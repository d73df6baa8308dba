// Counting frames per whole second and drawing the figure with a block font
// of 3 x 5 cells (digits, the point, "FPS" and the colon), scaled with the
// window so that it stays legible in a small preview and on a large screen.
#include "platform/backend/sdl/sdl_fps_meter.h"

#include <algorithm>
#include <cstdio>

namespace platform::sdl {
namespace {

// Frame arrivals are turned into a rate, and the rate into filled boxes. CountFrame keeps the
// running count and, once a period closes, sets the rate that Text formats. Paint alone knows the
// layout and hands its boxes to a callback, so the renderer path, the pixel path and the strip
// query agree on geometry. Until the first period closes, those three yield nothing.
constexpr std::uint64_t kPeriodMs = 1000;

// Each row is three bits, the left cell highest.
struct Glyph {
  char ch;
  std::uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'F', {7, 4, 7, 4, 4}},
    {'P', {7, 5, 7, 4, 4}}, {'S', {7, 4, 7, 1, 7}}, {':', {0, 2, 0, 2, 0}}, {' ', {0, 0, 0, 0, 0}},
};

const Glyph* GlyphOf(char ch) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.ch == ch) return &glyph;
  }
  return nullptr;
}

}  // namespace

// The first call only opens a period, so intervals are counted, not frames. A period closes on the
// first frame at least 1000 ms later, and dividing by the real elapsed time corrects the
// overshoot: 21 intervals in 1050 ms give 20.0. Times must not go backwards, as the unsigned
// difference would wrap. With no new frames the last rate stays.
void FpsMeter::CountFrame(std::uint64_t nowMs) {
  if (!started_) {
    started_ = true;
    periodStartMs_ = nowMs;
    framesInPeriod_ = 0;
    return;
  }
  ++framesInPeriod_;
  const std::uint64_t elapsed = nowMs - periodStartMs_;
  if (elapsed < kPeriodMs) return;
  fps_ = framesInPeriod_ * 1000.0 / static_cast<double>(elapsed);
  measured_ = true;
  periodStartMs_ = nowMs;
  framesInPeriod_ = 0;
}

std::string FpsMeter::Text() const {
  char text[32];
  std::snprintf(text, sizeof text, "FPS: %.1f", measured_ ? fps_ : 0.0);
  return text;
}

SDL_Rect FpsMeter::Paint(int outputHeight, Fill fill, void* context) const {
  const std::string text = Text();
  // At height 600 a cell is 3 pixels, so "FPS: 20.0" gets a strip 9 * 12 + 3 = 111 wide and 21
  // high, starting at y 579.
  const int cell = outputHeight >= 600 ? 3 : (outputHeight >= 200 ? 2 : 1);
  const int advance = 4 * cell;
  const int margin = cell;
  const SDL_Rect strip{0, outputHeight - 7 * cell, static_cast<int>(text.size()) * advance + margin, 7 * cell};
  // The background must come first, or it would cover the dots.
  fill(context, strip, false);
  int x = margin;
  const int top = strip.y + cell;
  for (char ch : text) {
    if (const Glyph* glyph = GlyphOf(ch)) {
      for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 3; ++column) {
          // The mask runs 4, 2, 1 from left to right.
          if ((glyph->rows[row] & (4 >> column)) == 0) continue;
          fill(context, SDL_Rect{x + column * cell, top + row * cell, cell, cell}, true);
        }
      }
    }
    // A character without a glyph still takes its width, leaving a gap.
    x += advance;
  }
  return strip;
}

void FpsMeter::Draw(SDL_Renderer* renderer, int outputHeight) const {
  if (!measured_) return;
  Paint(
      outputHeight,
      [](void* context, const SDL_Rect& box, bool white) {
        auto* target = static_cast<SDL_Renderer*>(context);
        const Uint8 level = white ? 255 : 0;
        SDL_SetRenderDrawColor(target, level, level, level, 255);
        SDL_RenderFillRect(target, &box);
      },
      renderer);
  // Put the clear colour back as the rest of the backend expects it.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
}

ScreenRect FpsMeter::Strip(int outputHeight) const {
  if (!measured_) return ScreenRect{};
  // The empty callback runs the layout for its rectangle alone.
  const SDL_Rect strip = Paint(outputHeight, [](void*, const SDL_Rect&, bool) {}, nullptr);
  return ScreenRect{strip.x, strip.y, strip.w, strip.h};
}

void FpsMeter::DrawInto(std::uint32_t* pixels, int pitch, const ScreenRect& area, int outputHeight) const {
  if (!measured_ || pixels == nullptr) return;
  struct Target {
    std::uint32_t* pixels;
    int pitch;
    ScreenRect area;
  } target{pixels, pitch, area};
  Paint(
      outputHeight,
      [](void* context, const SDL_Rect& box, bool white) {
        const auto& to = *static_cast<const Target*>(context);
        const ScreenRect inside = ClippedToFrame(
            ScreenRect{box.x - to.area.x, box.y - to.area.y, box.w, box.h}, to.area.width, to.area.height);
        for (int y = inside.y; y < inside.y + inside.height; ++y) {
          // The pitch counts pixels, not bytes, since it moves a 32-bit pointer.
          std::uint32_t* row = to.pixels + static_cast<std::ptrdiff_t>(y) * to.pitch + inside.x;
          std::fill_n(row, inside.width, white ? 0xFFFFFFu : 0u);
        }
      },
      &target);
}

}  // namespace platform::sdl
