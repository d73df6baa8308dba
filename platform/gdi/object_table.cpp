// The table of drawing objects behind HBRUSH, HPEN, HFONT, HPALETTE and
// HBITMAP.  Handles are reused as late as possible so that a stale handle is
// unlikely to name a new object; stock objects are never freed.
#include <cassert>

#include "platform/gdi/gdi_objects.h"
#include "platform/zero_page_array.h"

namespace platform::gdi {
namespace {

// Object handles run from kFirstObjectHandle to kLastObjectHandle; device
// contexts use the handles above.  Small numbers are never objects, so a
// system colour index plus one passed where a brush belongs names nothing.
constexpr int kFirstObjectHandle = 0x0100;
constexpr int kLastObjectHandle = 0xBFFF;

// All zero bytes are an empty entry: the table's pages are written only
// where handles are given out.
struct ObjectEntry {
  ObjectKind kind = ObjectKind::None;
  void* payload = nullptr;
  DestroyPayload destroy = nullptr;
  bool stock = false;
};
static_assert(static_cast<int>(ObjectKind::None) == 0);

struct ObjectTable {
  ZeroPageArray<ObjectEntry> entries{kLastObjectHandle + 1};
  int nextHandle = kFirstObjectHandle;
};

// The table lives as long as the process and is never torn down: the stock
// objects and the brushes and fonts the controls keep are meant to last until
// exit, and they stay owned by the table to the very end.
ObjectTable& Table() {
  static ObjectTable& table = *new ObjectTable;
  return table;
}

ObjectEntry* EntryOf(HGDIOBJ object) {
  if (object < kFirstObjectHandle || object > kLastObjectHandle) return nullptr;
  ObjectEntry& entry = Table().entries[object];
  return entry.kind == ObjectKind::None ? nullptr : &entry;
}

HGDIOBJ RegisterStock(ObjectKind kind, void* payload, DestroyPayload destroy) {
  HGDIOBJ handle = RegisterObject(kind, payload, destroy);
  if (handle != 0) Table().entries[handle].stock = true;
  return handle;
}

HBRUSH StockBrush(COLORREF colour, bool hollow) {
  return RegisterStock(ObjectKind::Brush, new Brush{colour, hollow}, DestroyAs<Brush>);
}

HPEN StockPen(std::int16_t style, COLORREF colour) {
  return RegisterStock(ObjectKind::Pen, new Pen{style, 1, colour}, DestroyAs<Pen>);
}

// The twenty static colours of the palette device, in logical-palette form.
HPALETTE MakeDefaultPalette() {
  auto* palette = new Palette;
  for (int i = 0; i < 20; ++i) {
    std::uint32_t rgb = StaticColour(i < 10 ? i : i + 236);
    palette->entries.push_back(PALETTEENTRY{static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8),
                                            static_cast<BYTE>(rgb), 0});
  }
  return RegisterStock(ObjectKind::Palette, palette, DestroyAs<Palette>);
}

// A memory context starts with a one-pixel placeholder bitmap, so that the
// bitmap a program selects always replaces something it can select back.
HBITMAP MakeDefaultBitmap() {
  auto* bitmap = new DibBitmap;
  bitmap->width = 1;
  bitmap->rows = 1;
  bitmap->stride = 4;
  bitmap->storage.assign(4, 0);
  bitmap->bits = bitmap->storage.data();
  return RegisterStock(ObjectKind::Bitmap, bitmap, DestroyAs<DibBitmap>);
}

struct StockObjects {
  HGDIOBJ byIndex[DEFAULT_PALETTE + 1] = {};
  HBITMAP bitmap = 0;
  StockObjects() {
    byIndex[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255), false);
    byIndex[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192), false);
    byIndex[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128), false);
    byIndex[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64), false);
    byIndex[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0), false);
    byIndex[NULL_BRUSH] = StockBrush(RGB(0, 0, 0), true);
    byIndex[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    byIndex[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    byIndex[NULL_PEN] = StockPen(PS_NULL, RGB(0, 0, 0));
    byIndex[DEFAULT_PALETTE] = MakeDefaultPalette();
    bitmap = MakeDefaultBitmap();
  }
};

StockObjects& Stock() {
  static StockObjects stock;
  return stock;
}

}  // namespace

HGDIOBJ RegisterObject(ObjectKind kind, void* payload, DestroyPayload destroy) {
  assert(kind != ObjectKind::None);
  ObjectTable& table = Table();
  for (int tried = kFirstObjectHandle; tried <= kLastObjectHandle; ++tried) {
    int handle = table.nextHandle;
    table.nextHandle = handle == kLastObjectHandle ? kFirstObjectHandle : handle + 1;
    ObjectEntry& entry = table.entries[handle];
    if (entry.kind == ObjectKind::None) {
      entry = ObjectEntry{kind, payload, destroy, false};
      return static_cast<HGDIOBJ>(handle);
    }
  }
  // The table is full: the object is not kept, as the old GDI ran out of heap.
  if (destroy != nullptr) destroy(payload);
  return 0;
}

ObjectKind KindOf(HGDIOBJ object) {
  const ObjectEntry* entry = EntryOf(object);
  return entry == nullptr ? ObjectKind::None : entry->kind;
}

void* PayloadOf(HGDIOBJ object, ObjectKind kind) {
  const ObjectEntry* entry = EntryOf(object);
  return entry == nullptr || entry->kind != kind ? nullptr : entry->payload;
}

void FreeObject(HGDIOBJ object) {
  ObjectEntry* entry = EntryOf(object);
  if (entry == nullptr || entry->stock) return;
  // The entry is cleared before the payload goes, so that nothing the
  // destroy routine does can reach the object through its handle.
  const ObjectEntry doomed = *entry;
  *entry = ObjectEntry{};
  if (doomed.destroy != nullptr) doomed.destroy(doomed.payload);
}

bool IsStockObject(HGDIOBJ object) {
  const ObjectEntry* entry = EntryOf(object);
  return entry != nullptr && entry->stock;
}

HBRUSH DefaultBrush() { return Stock().byIndex[WHITE_BRUSH]; }
HPEN DefaultPen() { return Stock().byIndex[BLACK_PEN]; }
HPALETTE DefaultPaletteObject() { return Stock().byIndex[DEFAULT_PALETTE]; }
HBITMAP DefaultBitmap() { return Stock().bitmap; }

void RegisterStockFont(std::int16_t index, HFONT font) {
  if (index != ANSI_VAR_FONT && index != SYSTEM_FONT) return;
  Stock().byIndex[index] = font;
  if (ObjectEntry* entry = EntryOf(font)) entry->stock = true;
}

}  // namespace platform::gdi

using platform::gdi::ObjectKind;

HGDIOBJ GetStockObject(std::int16_t index) {
  if (index < 0 || index > DEFAULT_PALETTE) return 0;
  return platform::gdi::Stock().byIndex[index];
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  return platform::gdi::RegisterObject(ObjectKind::Brush, new platform::gdi::Brush{colour & 0x00FFFFFF, false},
                                       platform::gdi::DestroyAs<platform::gdi::Brush>);
}

HPEN CreatePen(std::int16_t style, std::int16_t width, COLORREF colour) {
  if (style < PS_SOLID || style > PS_NULL) style = PS_SOLID;
  if (width < 1) width = 1;
  return platform::gdi::RegisterObject(ObjectKind::Pen, new platform::gdi::Pen{style, width, colour & 0x00FFFFFF},
                                       platform::gdi::DestroyAs<platform::gdi::Pen>);
}

