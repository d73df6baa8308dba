// TextOut, GetTextExtent, GetTextMetrics and the text colours of a device
// context.  Extents are the sum of the characters' advances and the font's
// cell height, with no kerning, as the old platform measured them; a
// negative count is taken as "up to the terminator".
#include <algorithm>
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/text_layout.h"
#include "platform/gdi/text_render.h"

namespace {

// Each public function here turns its handle into a DeviceContext record and returns 0 or FALSE
// when there is none. The setters only store a value in that record; DrawRun reads it when TextOut
// passes the record on, so colours and mode must be set before the text they are to affect.
// TextOut and GetTextExtent both pass their count through CountOf, which answers 0 for null text
// before strlen could read it.
int CountOf(LPCSTR text, std::int16_t count) {
  if (text == nullptr) return 0;
  if (count < 0) return static_cast<int>(std::strlen(text));
  return count;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  platform::gdi::DeviceContext* record = platform::gdi::LookupDC(dc);
  if (record == nullptr) return 0;
  const COLORREF previous = record->textColour;
  // The top byte is dropped: 0x02123456 is stored, and later returned, as 0x00123456.
  record->textColour = colour & 0x00FFFFFF;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  platform::gdi::DeviceContext* record = platform::gdi::LookupDC(dc);
  if (record == nullptr) return 0;
  const COLORREF previous = record->backColour;
  record->backColour = colour & 0x00FFFFFF;
  return previous;
}

std::int16_t SetBkMode(HDC dc, std::int16_t mode) {
  platform::gdi::DeviceContext* record = platform::gdi::LookupDC(dc);
  // An unknown mode leaves the old one in place and gives the same 0 as a bad handle.
  if (record == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const std::int16_t previous = record->backMode;
  record->backMode = mode;
  return previous;
}

BOOL TextOut(HDC dc, std::int16_t x, std::int16_t y, LPCSTR text, std::int16_t count) {
  platform::gdi::DeviceContext* record = platform::gdi::LookupDC(dc);
  if (record == nullptr || text == nullptr) return FALSE;
  // With no marks, '&' is drawn as an ordinary character; the inactive clip leaves only the DC's
  // own. A count of 0 draws nothing but still returns TRUE.
  platform::gdi::DrawRun(*record, platform::gdi::FaceOf(record->font), x, y, text, CountOf(text, count), nullptr,
                         platform::gdi::LogicalClip{});
  return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, std::int16_t count) {
  platform::gdi::DeviceContext* record = platform::gdi::LookupDC(dc);
  if (record == nullptr) return 0;
  platform::gdi::FontFace& face = platform::gdi::FaceOf(record->font);
  // The width must fit the low word: uncapped, 70000 would wrap to 4464.
  const int width = std::min(platform::gdi::MeasureRun(face, text, CountOf(text, count)), 0xFFFF);
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(face.Metrics().tmHeight)));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  platform::gdi::DeviceContext* record = platform::gdi::LookupDC(dc);
  if (record == nullptr || metrics == nullptr) return FALSE;
  *metrics = platform::gdi::FaceOf(record->font).Metrics();
  return TRUE;
}
