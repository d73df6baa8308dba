// One tick: present the frame composed last time, then clear the surface,
// draw the moon and move and draw every witch, pumpkin and jack-o-lantern,
// back to front.  Figures are drawn through their opaque runs, found once
// when the images were loaded; an image without runs goes through
// BlitTransparent, and an image that is not there is never drawn.  The tick
// allocates nothing.
#include "scene/frame_advance.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/wing/wing.h"
#include "render/offscreen_surface.h"
#include "render/sprite_image.h"
#include "render/transparent_blit.h"
#include "render/transparent_blit_spans.h"
#include "settings/settings_store.h"

namespace {

using scene::Remainder;

struct MoonBox {
  std::int16_t left, top, right, bottom;
};

// Absolute boxes: they do not follow the frame size.
constexpr MoonBox kMoonBoxes[4] = {{0, 0, 0, 0}, {650, 150, 750, 250}, {600, 100, 800, 300}, {550, 100, 950, 500}};

SpriteSpans lanternSpans[kLanternImageCount];
SpriteSpans pumpkinSpans[kPumpkinImageCount];
SpriteSpans witchSpans[kWitchImageCount];

// An image index outside the table (never made by the population) is
// treated as an image that is not there.
const SpriteImage kMissing{};
const SpriteSpans kNoSpans{};  // no runs: never drawn through

void Draw(std::int16_t x, std::int16_t y, const SpriteImage& entry, const SpriteSpans& spans) {
  if (entry.dib == nullptr || offscreenSurface.bits == nullptr) return;
  const std::uint8_t* pixels = DibPixels(entry.dib);
  if (spans.dib == entry.dib) {
    BlitSpans(&offscreenSurface.info.header, offscreenSurface.bits, x, y, pixels, spans);
  } else {
    BlitTransparent(&offscreenSurface.info.header, offscreenSurface.bits, x, y, pixels, entry.dib, KeyColour);
  }
}

void MoveWitch(Flyer& witch, std::int16_t width) {
  witch.x = Wrap16(witch.x - witch.speed);
  if (Wrap16(witch.x + width) < 0) {
    witch.x = Wrap16(Remainder(scene::rand(), saverSettings.witchFrequency) + 1280);
    witch.y = Wrap16(Remainder(scene::rand(), Wrap16(witchBandHigh - witchBandLow)) + witchBandLow);
    witch.speed = Wrap16(Remainder(scene::rand(), 4) + 2);
  }
  if ((witch.x < 600 || saverSettings.moonSize == 0) && Remainder(witch.x, 50) != 0) {
    witch.speed = Wrap16(witch.speed + 1);
  }
}

void MoveAndDrawHoppers(Hopper* list, int count, const SpriteImage* table, const SpriteSpans* spans, int kinds) {
  for (int i = 0; i < count; ++i) {
    Hopper& hopper = list[i];
    const bool known = hopper.image >= 0 && hopper.image < kinds;
    const SpriteImage& entry = known ? table[hopper.image] : kMissing;
    HopStep(hopper, entry);
    Draw(hopper.x, hopper.y, entry, known ? spans[hopper.image] : kNoSpans);
  }
}

// A missing image gets no runs: BuildSpriteSpans leaves them empty.
void BuildSpans(const SpriteImage* table, SpriteSpans* spans, int count) {
  for (int i = 0; i < count; ++i) {
    BuildSpriteSpans(spans[i], table[i].dib, table[i].dib, DibPixels(table[i].dib), KeyColour);
  }
}

// The figures' moves follow the surface they are drawn on; once aimed, a
// tick only checks that the surface's row step is still the same.
void AimFigureSpans() {
  const BITMAPINFOHEADER* surface = &offscreenSurface.info.header;
  for (SpriteSpans& spans : lanternSpans) AimSpriteSpans(spans, surface);
  for (SpriteSpans& spans : pumpkinSpans) AimSpriteSpans(spans, surface);
  for (SpriteSpans& spans : witchSpans) AimSpriteSpans(spans, surface);
}

}  // namespace

void PrepareFigureSpans() {
  BuildSpans(lanternImages, lanternSpans, kLanternImageCount);
  BuildSpans(pumpkinImages, pumpkinSpans, kPumpkinImageCount);
  BuildSpans(witchImages, witchSpans, kWitchImageCount);
}

void HopStep(Hopper& hopper, const SpriteImage& entry) {
  std::int16_t w = scene::EntryWidth(entry);
  std::int16_t h = scene::EntryHeight(entry);
  std::int16_t right = frameRect.right;
  std::int16_t floor = frameRect.bottom;
  std::int16_t start = hopper.x;
  hopper.dy = Wrap16(hopper.dy + 1);
  hopper.x = Wrap16(hopper.x + hopper.dx);
  hopper.y = Wrap16(hopper.y + hopper.dy);
  if (Wrap16(hopper.y + h) > floor && hopper.dy > 0) hopper.dy = Wrap16(-hopper.dy);
  if (hopper.x > right) {
    if (Wrap16(hopper.y + h) >= floor && hopper.dy == 0) {
      // Lying on the floor past the right edge: re-launched from the top-left corner.
      hopper.x = 0, hopper.y = 0, hopper.dy = 0;
    } else {
      hopper.x = Wrap16(-w);
    }
  }
  if (Wrap16(hopper.y + h) > floor) {
    hopper.y = Wrap16(floor - h);
    // Meeting the floor while moving cancels this tick's sideways move,
    // a wrap at the right edge included.
    if (hopper.dy != 0) hopper.x = start;
  }
}

BOOL PresentFrame(HDC dc) {
  if (offscreenSurface.bits != nullptr) {
    WinGBitBlt(dc, 0, 0, frameWidth, frameHeight, offscreenSurface.dc, 0, 0);
  }
  return 1;
}

void ComposeFrame() {
  bool drawing = offscreenSurface.bits != nullptr;
  if (drawing) {
    AimFigureSpans();
    PatBlt(offscreenSurface.dc, 0, 0, frameWidth, frameHeight, BLACKNESS);
    std::int16_t moon = saverSettings.moonSize;
    if (moon >= 1 && moon <= 3) {
      const MoonBox& box = kMoonBoxes[moon];
      Ellipse(offscreenSurface.dc, box.left, box.top, box.right, box.bottom);
    }
  }
  std::int16_t witchWidth = scene::EntryWidth(witchImages[0]);
  int witchCount = scene::LiveCount(saverSettings.witchCount, kMaxWitches);
  for (int j = 0; j < witchCount; ++j) {
    MoveWitch(witches[j], witchWidth);
    Draw(witches[j].x, witches[j].y, witchImages[0], witchSpans[0]);
  }
  MoveAndDrawHoppers(pumpkins, scene::LiveCount(saverSettings.pumpkinCount, kMaxPumpkins), pumpkinImages, pumpkinSpans,
                     kPumpkinImageCount);
  MoveAndDrawHoppers(lanterns, scene::LiveCount(saverSettings.lanternCount, kMaxLanterns), lanternImages, lanternSpans,
                     kLanternImageCount);
}

void AdvanceFrame(HWND window) {
  HDC dc = GetDC(window);
  SelectPalette(dc, identityPalette.palette, FALSE);
  RealizePalette(dc);
  PresentFrame(dc);
  ReleaseDC(window, dc);
  ComposeFrame();
}
