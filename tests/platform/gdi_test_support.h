// Small targets for the drawing tests: a window-like 0x00RRGGBB buffer with a
// device context on it, and an 8-bit DIB selected into a WinG context.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/wing/wing.h"

namespace gdi_test {

struct RgbCanvas {
  std::vector<std::uint32_t> pixels;
  int width;
  int height;
  HDC dc = 0;

  RgbCanvas(int w, int h, std::uint32_t fill = 0x123456, int originX = 0, int originY = 0)
      : pixels(static_cast<std::size_t>(w) * h, fill), width(w), height(h) {
    platform::gdi::PixelTarget target{pixels.data(), w, w, h};
    dc = platform::gdi::CreateTargetDC(target, originX, originY, platform::gdi::ClipBox{0, 0, w, h}, 0);
  }
  ~RgbCanvas() { platform::gdi::ReleaseTargetDC(dc); }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A colour table with black at 0, white at 255 and a ramp of reds between.
inline void FillTestColours(RGBQUAD* colours) {
  for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{0, 0, static_cast<BYTE>(i), 0};
  colours[0] = RGBQUAD{0, 0, 0, 0};
  colours[255] = RGBQUAD{255, 255, 255, 0};
}

struct DibCanvas {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ previous = 0;
  std::uint8_t* bits = nullptr;
  int width;
  int height;
  int stride;
  bool topDown;

  DibCanvas(int w, int h, bool topDownRows = true) : width(w), height(h), stride((w + 3) & ~3), topDown(topDownRows) {
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = w;
    info.header.biHeight = topDownRows ? -h : h;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    FillTestColours(info.colours);
    dc = WinGCreateDC();
    void* memory = nullptr;
    bitmap = WinGCreateBitmap(dc, reinterpret_cast<const BITMAPINFO*>(&info), &memory);
    bits = static_cast<std::uint8_t*>(memory);
    previous = SelectObject(dc, bitmap);
  }
  ~DibCanvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // Frame row y, whatever the row order in memory.
  std::uint8_t& At(int x, int y) { return bits[static_cast<std::size_t>(topDown ? y : height - 1 - y) * stride + x]; }
};

}  // namespace gdi_test
