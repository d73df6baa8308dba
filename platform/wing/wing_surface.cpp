// The WinG surface: the recommended DIB format, the memory context and the
// 8-bit bitmap whose pixels the program writes directly.  Our screen takes
// top-down rows fastest, so that is what the recommendation says; a test
// switch can make it fail or say bottom-up, as other displays did.
#include <cstring>
#include <new>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/wing/wing.h"
#include "platform/wing/wing_testing.h"

namespace platform::wing {
namespace {

Recommendation& CurrentRecommendation() {
  static Recommendation recommendation = Recommendation::TopDown;
  return recommendation;
}

// Larger surfaces than this are refused rather than allocated.
constexpr int kMaxSide = 16384;

}  // namespace

void SetRecommendationForTesting(Recommendation recommendation) { CurrentRecommendation() = recommendation; }

}  // namespace platform::wing

BOOL WinGRecommendDIBFormat(BITMAPINFO* format) {
  using platform::wing::Recommendation;
  Recommendation recommendation = platform::wing::CurrentRecommendation();
  if (format == nullptr || recommendation == Recommendation::Fail) return FALSE;
  BITMAPINFOHEADER& header = format->bmiHeader;
  header = BITMAPINFOHEADER{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = 1;
  header.biHeight = recommendation == Recommendation::TopDown ? -1 : 1;
  header.biPlanes = 1;
  header.biBitCount = 8;
  header.biCompression = BI_RGB;
  return TRUE;
}

HDC WinGCreateDC() { return CreateCompatibleDC(0); }

HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO* info, void** bits) {
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || platform::gdi::LookupDC(dc) == nullptr) return 0;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount != 8 || header.biCompression != BI_RGB ||
      header.biPlanes != 1) {
    return 0;
  }
  if (header.biWidth <= 0 || header.biWidth > platform::wing::kMaxSide || header.biHeight == 0 ||
      header.biHeight < -platform::wing::kMaxSide || header.biHeight > platform::wing::kMaxSide) {
    return 0;
  }
  auto* bitmap = new (std::nothrow) platform::gdi::DibBitmap;
  if (bitmap == nullptr) return 0;
  bitmap->width = header.biWidth;
  bitmap->rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  bitmap->topDown = header.biHeight < 0;
  bitmap->stride = (bitmap->width + 3) & ~3;
  std::size_t size = static_cast<std::size_t>(bitmap->stride) * static_cast<std::size_t>(bitmap->rows);
  // The pixels zeroed, with room to align the first for the vector copies,
  // and room to remember what the surface shows, made now rather than on a
  // tick.
  try {
    bitmap->storage.assign(size + 64, 0);
    platform::gdi::ReserveShownFrame(bitmap->shown, bitmap->width, bitmap->rows);
  } catch (const std::bad_alloc&) {
    delete bitmap;
    return 0;
  }
  auto address = reinterpret_cast<std::uintptr_t>(bitmap->storage.data());
  bitmap->bits = bitmap->storage.data() + ((64 - (address & 63)) & 63);
  DWORD colourCount = header.biClrUsed == 0 ? 256 : header.biClrUsed;
  bitmap->colourCount = static_cast<int>(colourCount > 256 ? 256 : colourCount);
  const auto* colours = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const std::uint8_t*>(info) + header.biSize);
  std::memcpy(bitmap->colours.data(), colours, sizeof(RGBQUAD) * bitmap->colourCount);
  HBITMAP handle = platform::gdi::RegisterObject(platform::gdi::ObjectKind::Bitmap, bitmap,
                                                 platform::gdi::DestroyAs<platform::gdi::DibBitmap>);
  if (handle != 0 && bits != nullptr) *bits = bitmap->bits;
  return handle;
}
