// Icons: the system's four message icons and the application icon, drawn
// here at 32 x 32 (a red disc with a white cross, a yellow triangle with
// "!", a speech bubble with "?", a blue disc with "i"), and the program's
// own ICON resources, which are 8-bit packed DIBs whose palette index 255
// is transparent.  A handle names one loaded image for the whole run, so
// loading the same icon twice gives the same handle, as the old LoadIcon did.
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/resources/desktop_icon.h"
#include "platform/user/user.h"

namespace {

constexpr int kSize = 32;
// The image at index n has handle 0x4000 + n. Add stops at 0x1000 images, so handles run from
// 0x4000 to 0x4FFF and 0 is free to mean failure.
constexpr HICON kFirstIcon = 0x4000;
// Drawn colours keep their top byte 0, so this value can't be confused with opaque black,
// 0x000000.
constexpr std::uint32_t kClear = 0xFF000000;  // marks a transparent pixel

struct IconImage {
  std::uint32_t pixels[kSize * kSize];  // 0x00RRGGBB, kClear where nothing is drawn
};

// A handle is a position in `images`, so images are only appended; removing or reordering one
// would make handles already given out name another picture. System ids fit in 16 bits, so they
// can't meet the resource keys from 0x10000 up.
struct IconTable {
  std::vector<IconImage> images;
  std::map<std::uint32_t, HICON> byKey;  // a system icon's id, or 0x10000 + a resource's index
};

IconTable& Table() {
  static IconTable table;
  return table;
}

// Doesn't look for an existing entry, so callers search `byKey` first. A full table gives 0 and
// records nothing.
HICON Add(std::uint32_t key, const IconImage& image) {
  IconTable& table = Table();
  if (table.images.size() >= 0x1000) return 0;
  table.images.push_back(image);
  const HICON handle = static_cast<HICON>(kFirstIcon + table.images.size() - 1);
  table.byKey[key] = handle;
  return handle;
}

// The pointer goes into a vector that Add may reallocate, so it must not be kept across a later
// load.
const IconImage* Lookup(HICON icon) {
  const IconTable& table = Table();
  if (icon < kFirstIcon || icon - kFirstIcon >= static_cast<int>(table.images.size())) return nullptr;
  return &table.images[icon - kFirstIcon];
}

// ---- Drawing the system icons ------------------------------------------------

class Painter {
 public:
  Painter() {
    for (auto& p : image.pixels) p = kClear;
  }
  // Clipping here lets the shapes below run past the edge without checks of their own.
  void Put(int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) image.pixels[y * kSize + x] = colour;
  }
  // Distances are taken from pixel centres, hence the 0.5. Centre 16 with radius 15 fills columns
  // 1 to 30: column 1 is about 14.5 away, column 0 about 15.5.
  void Disc(double cx, double cy, double r, std::uint32_t colour) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) Put(x, y, colour);
  }
  // Right and bottom are exclusive: 15 to 17 paints columns 15 and 16.
  void Box(int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) Put(x, y, colour);
  }
  // A thick line from (x0, y0) to (x1, y1).
  void Stroke(double x0, double y0, double x1, double y1, double half, std::uint32_t colour) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const double px = x + 0.5, py = y + 0.5, dx = x1 - x0, dy = y1 - y0;
        // t is how far along the line the point nearest this pixel lies; clamping it to 0..1
        // rounds the ends. From (10, 10) to (22, 22), pixel (16, 15) gives 144 / 288 = 0.5, so it
        // is measured from (16, 16) and lies about 0.71 away. The two ends must differ, or this
        // divides by zero.
        double t = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy);
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        if (std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= half) Put(x, y, colour);
      }
  }
  IconImage image;
};

IconImage HandIcon() {
  Painter p;
  p.Disc(16, 16, 15, 0x000000);
  p.Disc(16, 16, 14, 0xFF0000);
  p.Stroke(10, 10, 22, 22, 2.0, 0xFFFFFF);
  p.Stroke(22, 10, 10, 22, 2.0, 0xFFFFFF);
  return p.image;
}

IconImage ExclamationIcon() {
  Painter p;
  for (int y = 2; y < 30; ++y) {
    // Half the triangle's width grows by 0.5 a row. At y = 16 it is 7, so black fills columns 8 to
    // 23 and yellow then covers 9 to 22, leaving a one-pixel outline; row 29 stays black as the
    // base.
    const double half = (y - 2) * 14.0 / 28.0;
    for (int x = 0; x < kSize; ++x) {
      const double d = std::fabs(x + 0.5 - 16);
      if (d <= half + 1.0) p.Put(x, y, 0x000000);
      if (d <= half - 0.5 && y < 29) p.Put(x, y, 0xFFFF00);
    }
  }
  p.Box(15, 10, 17, 21, 0x000000);
  p.Box(15, 23, 17, 26, 0x000000);
  return p.image;
}

IconImage QuestionIcon() {
  Painter p;
  p.Disc(16, 14, 13, 0x000000);
  p.Disc(16, 14, 12, 0xFFFFFF);
  p.Stroke(10, 24, 7, 30, 1.0, 0x000000);
  p.Stroke(12, 7, 20, 7, 1.3, 0x0000FF);
  p.Stroke(20, 7, 20, 13, 1.3, 0x0000FF);
  p.Stroke(20, 13, 16, 16, 1.3, 0x0000FF);
  p.Box(15, 16, 17, 19, 0x0000FF);
  p.Box(15, 21, 17, 23, 0x0000FF);
  return p.image;
}

IconImage AsteriskIcon() {
  Painter p;
  p.Disc(16, 16, 15, 0x000000);
  p.Disc(16, 16, 14, 0x0000FF);
  p.Box(14, 7, 18, 11, 0xFFFFFF);
  p.Box(14, 13, 18, 25, 0xFFFFFF);
  p.Box(12, 23, 20, 25, 0xFFFFFF);
  return p.image;
}

IconImage ApplicationIcon() {
  Painter p;
  p.Box(2, 4, 30, 28, 0x000000);
  p.Box(3, 5, 29, 27, 0xFFFFFF);
  p.Box(3, 5, 29, 9, 0x000080);
  return p.image;
}

// ---- Reading an ICON resource ------------------------------------------------

bool ReadDibIcon(const std::byte* data, std::size_t size, IconImage& image) {
  BITMAPINFOHEADER header;
  if (data == nullptr || size < sizeof header) return false;
  // Copied out because the resource bytes need not be aligned for the header.
  std::memcpy(&header, data, sizeof header);
  if (header.biSize < sizeof header || header.biSize > size || header.biBitCount != 8 || header.biCompression != BI_RGB)
    return false;
  const long width = header.biWidth;
  const long rows = header.biHeight < 0 ? -static_cast<long>(header.biHeight) : header.biHeight;
  if (width <= 0 || width > 256 || rows <= 0 || rows > 512) return false;
  // An icon's DIB may hold the colour image and its mask, twice as high.
  const long height = (rows == 2 * width) ? width : rows;
  const std::size_t colours = header.biClrUsed == 0 ? 256 : header.biClrUsed;
  if (colours > 256) return false;
  const std::size_t tableEnd = header.biSize + colours * sizeof(RGBQUAD);
  // DIB rows are padded to a multiple of 4 bytes: a width of 30 takes 32.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
  // The first test keeps the subtraction from wrapping. Only the colour rows must be present; a
  // mask after them is not read.
  if (tableEnd > size || (size - tableEnd) / stride < static_cast<std::size_t>(height)) return false;
  const auto* table = reinterpret_cast<const unsigned char*>(data) + header.biSize;
  const auto* bits = reinterpret_cast<const unsigned char*>(data) + tableEnd;
  const bool topDown = header.biHeight < 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::uint32_t& out = image.pixels[y * kSize + x];
      out = kClear;
      // A smaller icon sits at the top left with the rest clear; a larger one is cropped, not
      // scaled.
      if (x >= width || y >= height) continue;
      // Bottom-up rows are flipped. In a 32 x 64 DIB the colour rows come first, so y = 0 reads
      // row 31.
      const long row = topDown ? y : (rows == 2 * width ? height - 1 - y : rows - 1 - y);
      const unsigned index = bits[static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(x)];
      if (index == 255 || index >= colours) continue;
      const unsigned char* quad = table + index * 4;
      // Palette entries are stored blue, green, red; leaving out the fourth byte keeps the result
      // distinct from kClear.
      out = (static_cast<std::uint32_t>(quad[2]) << 16) | (static_cast<std::uint32_t>(quad[1]) << 8) | quad[0];
    }
  return true;
}

// Each picture is drawn on the first request and found by its id afterwards.
HICON SystemIcon(WORD id) {
  if (auto found = Table().byKey.find(id); found != Table().byKey.end()) return found->second;
  switch (id) {
    case IDI_HAND_ID: return Add(id, HandIcon());
    case IDI_QUESTION_ID: return Add(id, QuestionIcon());
    case IDI_EXCLAMATION_ID: return Add(id, ExclamationIcon());
    case IDI_ASTERISK_ID: return Add(id, AsteriskIcon());
    case IDI_APPLICATION_ID: return Add(id, ApplicationIcon());
    default: return 0;
  }
}

}  // namespace

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) return 0;
  if (instance == 0) return IS_INTRESOURCE(name) ? SystemIcon(IntResourceNumber(name)) : 0;
  if (instance != platform::kProgramInstance) return 0;
  const platform::EmbeddedResource* resource = platform::FindModuleResource(RT_ICON_ID, name);
  if (resource == nullptr) return 0;
  // The key is the resource's position in the module's list, so it holds only while that list
  // keeps its order.
  const std::uint32_t key = 0x10000u + static_cast<std::uint32_t>(resource - platform::ModuleResources().data());
  if (auto found = Table().byKey.find(key); found != Table().byKey.end()) return found->second;
  IconImage image;
  // A resource that can't be read is not remembered, so each further load tries it again.
  if (!ReadDibIcon(resource->data, resource->size, image)) return 0;
  return Add(key, image);
}

BOOL DrawIcon(HDC dc, std::int16_t x, std::int16_t y, HICON icon) {
  const IconImage* image = Lookup(icon);
  if (image == nullptr || dc == 0) return FALSE;
  for (int row = 0; row < kSize; ++row)
    for (int column = 0; column < kSize; ++column) {
      const std::uint32_t pixel = image->pixels[row * kSize + column];
      // Skipping clear pixels leaves what the DC already shows.
      if (pixel == kClear) continue;
      SetPixel(dc, static_cast<std::int16_t>(x + column), static_cast<std::int16_t>(y + row),
               RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel)));
    }
  return TRUE;
}

std::vector<std::uint32_t> platform::user::IconPixelsOf(HICON icon) {
  const IconImage* image = Lookup(icon);
  if (image == nullptr) return {};
  std::vector<std::uint32_t> pixels(std::begin(image->pixels), std::end(image->pixels));
  // The clear test must come first: opaque black becomes 0xFF000000 here, the same value as
  // kClear.
  for (std::uint32_t& pixel : pixels) pixel = pixel == kClear ? 0 : (0xFF000000u | pixel);
  return pixels;
}
