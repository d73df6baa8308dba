// Device contexts: the table behind every HDC, contexts on a window's pixels
// and on the screen, memory contexts with their selected bitmap, and object
// selection.  As in the old GDI, a bitmap is selected into one memory
// context at a time and SelectObject hands back what it replaced.
#include "platform/gdi/device_context.h"

#include <cassert>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/zero_page_array.h"

namespace platform::gdi {
namespace {

constexpr int kFirstDCHandle = 0xC000;
constexpr int kDCSlots = 0x10000 - kFirstDCHandle;

struct DCEntry {
  DeviceContext record;
  std::vector<DeviceContext> saved;  // SaveDC states, oldest first
};

// A handle's slot names the entry of its live context, if any.  Zero bytes
// are a free slot, so that only the pages of slots given out are written:
// handles go round all of them, one more with every GetDC.
struct DCSlot {
  std::uint16_t entry = 0;  // 1 + the index in DCTable::entries; 0: free
};

struct DCTable {
  ZeroPageArray<DCSlot> slots{kDCSlots};
  // As many entries as contexts were ever live at once; a released one
  // waits in `spare` for the next context, so that GetDC on every tick
  // allocates nothing.  A deque, so that an entry never moves.
  std::deque<DCEntry> entries;
  std::vector<std::uint16_t> spare;
  // The slots in use, so that a search over live contexts does not walk the
  // whole table; reserved up front for the same reason.
  std::vector<int> liveSlots;
  int nextSlot = 1;
  DCTable() { liveSlots.reserve(kDCSlots); }
};

DCTable& Table() {
  static DCTable table;
  return table;
}

DCEntry& EntryIn(DCTable& table, int slot) { return table.entries[table.slots[slot].entry - 1]; }

void Free(int slot) {
  DCTable& table = Table();
  DCEntry& entry = EntryIn(table, slot);
  entry.record = DeviceContext{};
  entry.saved.clear();
  table.spare.push_back(table.slots[slot].entry);
  table.slots[slot].entry = 0;
  auto& live = table.liveSlots;
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (live[i] == slot) {
      live[i] = live.back();
      live.pop_back();
      break;
    }
  }
}

DCEntry* EntryOf(HDC dc) {
  if (dc <= kFirstDCHandle) return nullptr;
  DCTable& table = Table();
  const int slot = dc - kFirstDCHandle;
  return table.slots[slot].entry != 0 ? &EntryIn(table, slot) : nullptr;
}

DeviceContext FreshRecord() {
  DeviceContext record;
  record.brush = DefaultBrush();
  record.pen = DefaultPen();
  record.palette = DefaultPaletteObject();
  return record;
}

HDC AllocateDC(const DeviceContext& record) {
  DCTable& table = Table();
  for (int tried = 1; tried < kDCSlots; ++tried) {
    int slot = table.nextSlot;
    table.nextSlot = slot == kDCSlots - 1 ? 1 : slot + 1;
    if (table.slots[slot].entry == 0) {
      if (table.spare.empty()) {
        table.entries.emplace_back();
        table.spare.push_back(static_cast<std::uint16_t>(table.entries.size()));
      }
      table.slots[slot].entry = table.spare.back();
      table.spare.pop_back();
      EntryIn(table, slot).record = record;
      table.liveSlots.push_back(slot);
      return static_cast<HDC>(kFirstDCHandle + slot);
    }
  }
  return 0;
}

bool Holds(const DeviceContext& record, HGDIOBJ object) {
  return record.bitmap == object || record.brush == object || record.pen == object ||
         record.font == object || record.palette == object;
}

// The first live context that holds `object`, now or in a saved state; 0 if none.
HDC DCHolding(HGDIOBJ object) {
  if (object == 0) return 0;
  DCTable& table = Table();
  for (int slot : table.liveSlots) {
    const DCEntry& entry = EntryIn(table, slot);
    bool holds = Holds(entry.record, object);
    for (const DeviceContext& state : entry.saved) holds = holds || Holds(state, object);
    if (holds) return static_cast<HDC>(kFirstDCHandle + slot);
  }
  return 0;
}

}  // namespace

DeviceContext* LookupDC(HDC dc) {
  DCEntry* entry = EntryOf(dc);
  return entry == nullptr ? nullptr : &entry->record;
}

bool IndexedTargetOf(const DeviceContext& dc, IndexedTarget& target) {
  if (!dc.isMemory || dc.bitmap == 0 || dc.bitmap == DefaultBitmap()) return false;
  DibBitmap* bitmap = DibBitmapOf(dc.bitmap);
  if (bitmap == nullptr || bitmap->bits == nullptr) return false;
  target.bits = bitmap->bits;
  target.width = bitmap->width;
  target.height = bitmap->rows;
  target.stride = bitmap->stride;
  target.topDown = bitmap->topDown;
  target.colours = bitmap->colours.data();
  target.colourCount = bitmap->colourCount;
  target.drawn = &bitmap->drawn;
  return true;
}

HDC CreateScreenDC() { return AllocateDC(FreshRecord()); }

void ReleaseTargetDC(HDC dc) {
  DCEntry* entry = EntryOf(dc);
  if (entry == nullptr || entry->record.isMemory) return;
  Free(dc - kFirstDCHandle);
}

HDC CreateTargetDC(const PixelTarget& target, int originX, int originY, const ClipBox& clip, HWND window) {
  DeviceContext record = FreshRecord();
  record.rgb = target;
  record.originX = originX;
  record.originY = originY;
  record.clip = clip;
  record.window = window;
  return AllocateDC(record);
}

HWND WindowFromDC(HDC dc) {
  const DeviceContext* record = LookupDC(dc);
  return record == nullptr ? 0 : record->window;
}

bool IsSelectedAnywhere(HGDIOBJ object) { return DCHolding(object) != 0; }

}  // namespace platform::gdi

using platform::gdi::DeviceContext;
using platform::gdi::ObjectKind;

HDC CreateCompatibleDC(HDC dc) {
  // Every memory context draws on an 8-bit DIB, whatever `dc` is.
  DeviceContext record = platform::gdi::FreshRecord();
  record.isMemory = true;
  record.bitmap = platform::gdi::DefaultBitmap();
  return platform::gdi::AllocateDC(record);
}

BOOL DeleteDC(HDC dc) {
  platform::gdi::DCEntry* entry = platform::gdi::EntryOf(dc);
  if (entry == nullptr || !entry->record.isMemory) return FALSE;
  platform::gdi::Free(dc - platform::gdi::kFirstDCHandle);
  return TRUE;
}

// Palettes are refused here: they go through SelectPalette, as in the old GDI.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* record = platform::gdi::LookupDC(dc);
  if (record == nullptr) return 0;
  HGDIOBJ previous = 0;
  switch (platform::gdi::KindOf(object)) {
    case ObjectKind::Brush:
      previous = record->brush;
      record->brush = object;
      return previous;
    case ObjectKind::Pen:
      previous = record->pen;
      record->pen = object;
      return previous;
    case ObjectKind::Font:
      previous = record->font;
      record->font = object;
      return previous;
    case ObjectKind::Bitmap: {
      if (!record->isMemory) return 0;
      bool stock = platform::gdi::IsStockObject(object);
      HDC holder = platform::gdi::DCHolding(object);
      if (!stock && holder != 0 && holder != dc) return 0;
      previous = record->bitmap;
      record->bitmap = object;
      return previous;
    }
    case ObjectKind::Palette:
    case ObjectKind::None:
      return 0;
  }
  return 0;
}

std::int16_t SaveDC(HDC dc) {
  platform::gdi::DCEntry* entry = platform::gdi::EntryOf(dc);
  if (entry == nullptr || entry->saved.size() >= 0x7FFF) return 0;
  entry->saved.push_back(entry->record);
  return static_cast<std::int16_t>(entry->saved.size());
}

// A negative `saved` counts back from the latest state (-1 is the latest).
BOOL RestoreDC(HDC dc, std::int16_t saved) {
  platform::gdi::DCEntry* entry = platform::gdi::EntryOf(dc);
  if (entry == nullptr || entry->saved.empty()) return FALSE;
  int depth = static_cast<int>(entry->saved.size());
  int level = saved < 0 ? depth + 1 + saved : saved;
  if (level < 1 || level > depth) return FALSE;
  entry->record = entry->saved[level - 1];
  entry->saved.resize(level - 1);
  return TRUE;
}
