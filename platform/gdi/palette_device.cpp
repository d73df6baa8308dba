// The palette device: a 256-entry system palette with the 20 static colours
// at 0-9 and 246-255, logical palettes, and their realization.  A foreground
// realization frees the 236 middle entries again and then places the
// palette's entries as the old device did: PC_NOCOLLAPSE and PC_RESERVED
// entries take the next free slot in order, other entries take one only when
// no entry in use already shows their colour, and an entry that finds no free
// slot changes nothing.  The identity palette of the scene relies on that
// order to land at exactly its own indices.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/palette_device.h"

namespace platform::gdi {
namespace {

constexpr int kFirstFree = 10;
constexpr int kLastFree = 245;

constexpr std::array<std::uint32_t, 20> kStaticColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
    0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

struct PaletteDevice {
  std::array<std::uint32_t, 256> colours{};
  // Free entries claimed by the current realizations; the static ones are
  // always in use.
  std::array<bool, 256> used{};
};

// The free entries start as a 6 x 6 x 6 colour cube followed by a grey ramp,
// so that an unrealized present still shows something sensible.
void PutStartState(PaletteDevice& device) {
  for (int i = 0; i < 10; ++i) device.colours[i] = kStaticColours[i];
  for (int i = 0; i < 10; ++i) device.colours[246 + i] = kStaticColours[10 + i];
  int slot = kFirstFree;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        device.colours[slot++] = static_cast<std::uint32_t>((r * 51) << 16 | (g * 51) << 8 | (b * 51));
      }
    }
  }
  for (int grey = 1; slot <= kLastFree; ++grey) {
    std::uint32_t level = static_cast<std::uint32_t>(grey * 255 / 21);
    device.colours[slot++] = level << 16 | level << 8 | level;
  }
  device.used.fill(false);
  for (int i = 0; i < 10; ++i) device.used[i] = device.used[246 + i] = true;
}

PaletteDevice& Device() {
  static PaletteDevice device = [] {
    PaletteDevice fresh;
    PutStartState(fresh);
    return fresh;
  }();
  return device;
}

std::uint32_t ColourOf(const PALETTEENTRY& entry) {
  return static_cast<std::uint32_t>(entry.peRed) << 16 | static_cast<std::uint32_t>(entry.peGreen) << 8 |
         entry.peBlue;
}

// Whether an entry in use (every static colour is) already shows `colour`.
bool ShownInUse(const PaletteDevice& device, std::uint32_t colour) {
  for (int index = 0; index < 256; ++index) {
    if (device.used[index] && device.colours[index] == colour) return true;
  }
  return false;
}

int NextFreeSlot(const PaletteDevice& device, int from) {
  for (int index = from; index <= kLastFree; ++index) {
    if (!device.used[index]) return index;
  }
  return -1;
}

// Places every entry of `palette`; returns how many system entries changed colour.
UINT Realize(const Palette& palette, bool background) {
  PaletteDevice& device = Device();
  if (!background) {
    for (int index = kFirstFree; index <= kLastFree; ++index) device.used[index] = false;
  }
  UINT changed = 0;
  int cursor = kFirstFree;
  for (const PALETTEENTRY& entry : palette.entries) {
    // An explicit entry names a system index in its low byte and changes nothing.
    if (entry.peFlags & PC_EXPLICIT) continue;
    const std::uint32_t colour = ColourOf(entry);
    const bool ownSlot = (entry.peFlags & (PC_NOCOLLAPSE | PC_RESERVED)) != 0;
    if (!ownSlot && ShownInUse(device, colour)) continue;
    const int slot = NextFreeSlot(device, cursor);
    if (slot < 0) continue;
    cursor = slot + 1;
    device.used[slot] = true;
    if (device.colours[slot] != colour) ++changed;
    device.colours[slot] = colour;
  }
  return changed;
}

PaletteChangedListener paletteChangedListener = nullptr;

}  // namespace

void SetPaletteChangedListener(PaletteChangedListener listener) { paletteChangedListener = listener; }

std::uint32_t StaticColour(int index) {
  if (index >= 0 && index < 10) return kStaticColours[index];
  if (index >= 246 && index < 256) return kStaticColours[index - 236];
  return 0;
}

std::uint32_t SystemPaletteColour(int index) {
  if (index < 0 || index > 255) return 0;
  return Device().colours[index];
}

void ResetPaletteDeviceForTesting() { PutStartState(Device()); }

}  // namespace platform::gdi

using platform::gdi::ObjectKind;
using platform::gdi::Palette;

HPALETTE CreatePalette(const LOGPALETTE* logPalette) {
  if (logPalette == nullptr || logPalette->palVersion != 0x300 || logPalette->palNumEntries == 0 ||
      logPalette->palNumEntries > 256) {
    return 0;
  }
  auto* palette = new Palette;
  palette->entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
  return platform::gdi::RegisterObject(ObjectKind::Palette, palette, platform::gdi::DestroyAs<Palette>);
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background) {
  platform::gdi::DeviceContext* record = platform::gdi::LookupDC(dc);
  if (record == nullptr || platform::gdi::KindOf(palette) != ObjectKind::Palette) return 0;
  HPALETTE previous = record->palette;
  record->palette = palette;
  record->paletteBackground = background != FALSE;
  return previous;
}

UINT RealizePalette(HDC dc) {
  platform::gdi::DeviceContext* record = platform::gdi::LookupDC(dc);
  if (record == nullptr) return 0;
  const auto* palette = static_cast<const Palette*>(platform::gdi::PayloadOf(record->palette, ObjectKind::Palette));
  if (palette == nullptr) return 0;
  const UINT changed = platform::gdi::Realize(*palette, record->paletteBackground);
  // A realization that changes nothing tells nobody, so windows that realize
  // again on WM_PALETTECHANGED settle instead of telling each other forever.
  if (changed != 0 && platform::gdi::paletteChangedListener != nullptr) {
    platform::gdi::paletteChangedListener(record->window);
  }
  return changed;
}

UINT GetSystemPaletteEntries(HDC dc, UINT first, UINT count, PALETTEENTRY* entries) {
  if (platform::gdi::LookupDC(dc) == nullptr || entries == nullptr || first > 255) return 0;
  UINT available = static_cast<UINT>(std::min<int>(count, 256 - first));
  for (UINT i = 0; i < available; ++i) {
    std::uint32_t colour = platform::gdi::SystemPaletteColour(first + i);
    entries[i] = PALETTEENTRY{static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8),
                              static_cast<BYTE>(colour), 0};
  }
  return available;
}

UINT GetPaletteEntries(HPALETTE palette, UINT first, UINT count, PALETTEENTRY* entries) {
  auto* logical = static_cast<const Palette*>(platform::gdi::PayloadOf(palette, ObjectKind::Palette));
  if (logical == nullptr || entries == nullptr) return 0;
  int size = static_cast<int>(logical->entries.size());
  if (first >= size) return 0;
  UINT available = static_cast<UINT>(std::min<int>(count, size - first));
  std::memcpy(entries, logical->entries.data() + first, available * sizeof(PALETTEENTRY));
  return available;
}
