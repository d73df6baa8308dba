// The payloads behind GDI's brush, pen, palette and bitmap handles, and the
// few internal calls the drawing files share.  Fonts belong to the text
// files; they register their own payload type under ObjectKind::Font.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/drawn_area.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/shown_frame.h"
#include "platform/huge_page_allocator.h"

namespace platform::gdi {

// Drawing objects share one handle table.
enum class ObjectKind { None, Brush, Pen, Font, Palette, Bitmap };
using DestroyPayload = void (*)(void* payload);

HGDIOBJ RegisterObject(ObjectKind kind, void* payload, DestroyPayload destroy);
ObjectKind KindOf(HGDIOBJ object);
// Null unless `object` is a live object of `kind`.
void* PayloadOf(HGDIOBJ object, ObjectKind kind);
// Frees a live object that is not a stock object; its handle names nothing
// afterwards.  Whether a device context still holds it is for DeleteObject
// to ask first.
void FreeObject(HGDIOBJ object);

struct Brush {
  COLORREF colour = RGB(255, 255, 255);
  bool hollow = false;  // NULL_BRUSH paints nothing
};

struct Pen {
  std::int16_t style = PS_SOLID;
  std::int16_t width = 1;
  COLORREF colour = RGB(0, 0, 0);
};

// A logical palette.
struct Palette {
  std::vector<PALETTEENTRY> entries;
};

// An 8-bit device-independent bitmap whose pixels the program writes
// directly.  The pixel memory never moves while the bitmap lives.
struct DibBitmap {
  int width = 0;
  int rows = 0;
  int stride = 0;
  bool topDown = false;
  std::array<RGBQUAD, 256> colours{};
  int colourCount = 0;
  std::vector<std::uint8_t, HugePageAllocator<std::uint8_t>> storage;
  std::uint8_t* bits = nullptr;  // 64-byte aligned start inside `storage`
  ShownFrame shown;              // what WinGBitBlt last showed of it
  DrawnArea drawn;               // what was drawn since the last whole fill
};

// The bitmap `bitmap` names, or null when it names none.
inline DibBitmap* DibBitmapOf(HBITMAP bitmap) { return static_cast<DibBitmap*>(PayloadOf(bitmap, ObjectKind::Bitmap)); }

// The destroy routine for a payload made with `new T`.
template <typename T>
void DestroyAs(void* payload) {
  delete static_cast<T*>(payload);
}

// Stock objects are made on first use and never deleted.
bool IsStockObject(HGDIOBJ object);

// The default objects of a fresh device context.
HBRUSH DefaultBrush();
HPEN DefaultPen();
HPALETTE DefaultPaletteObject();
HBITMAP DefaultBitmap();

// One of the 20 standard static colours (index 0-9 or 246-255) as 0x00RRGGBB.
std::uint32_t StaticColour(int index);

// The text files hand GDI their stock fonts; until they do, the stock font
// indices give 0.
void RegisterStockFont(std::int16_t index, HFONT font);

}  // namespace platform::gdi
