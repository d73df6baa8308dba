// The old platform's GDI: device contexts, drawing objects, the system
// palette of a 256-colour palette device, PatBlt, Ellipse, text and icons.
// The screen is modelled as a palette device: a system palette whose 20
// static colours sit at 0-9 and 246-255, realized logical palettes placed as
// the old device placed them, and pixels shown through that palette.
#pragma once

#include "platform/types.h"

// ---- Device contexts and objects ---------------------------------------------
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // returns what it replaced
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(std::int16_t index);
HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(std::int16_t style, std::int16_t width, COLORREF colour);
std::int16_t SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, std::int16_t saved);

inline constexpr std::int16_t WHITE_BRUSH = 0;
inline constexpr std::int16_t LTGRAY_BRUSH = 1;
inline constexpr std::int16_t GRAY_BRUSH = 2;
inline constexpr std::int16_t DKGRAY_BRUSH = 3;
inline constexpr std::int16_t BLACK_BRUSH = 4;
inline constexpr std::int16_t NULL_BRUSH = 5;
inline constexpr std::int16_t WHITE_PEN = 6;
inline constexpr std::int16_t BLACK_PEN = 7;
inline constexpr std::int16_t NULL_PEN = 8;
inline constexpr std::int16_t ANSI_VAR_FONT = 12;
inline constexpr std::int16_t SYSTEM_FONT = 13;
inline constexpr std::int16_t DEFAULT_PALETTE = 15;

inline constexpr std::int16_t PS_SOLID = 0;
inline constexpr std::int16_t PS_DOT = 2;
inline constexpr std::int16_t PS_NULL = 5;

// ---- Palettes ----------------------------------------------------------------
inline constexpr BYTE PC_RESERVED = 0x01;
inline constexpr BYTE PC_EXPLICIT = 0x02;
inline constexpr BYTE PC_NOCOLLAPSE = 0x04;

HPALETTE CreatePalette(const LOGPALETTE* logPalette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);  // returns what it replaced
UINT RealizePalette(HDC dc);  // how many system palette entries changed
UINT GetSystemPaletteEntries(HDC dc, UINT first, UINT count, PALETTEENTRY* entries);
UINT GetPaletteEntries(HPALETTE palette, UINT first, UINT count, PALETTEENTRY* entries);

// ---- Drawing -----------------------------------------------------------------
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD DSTINVERT = 0x00550009;

BOOL PatBlt(HDC dc, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, DWORD rop);
// The figure covers the box's left and top edges; its right and bottom edges
// lie outside it.
BOOL Ellipse(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
BOOL Rectangle(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
DWORD MoveTo(HDC dc, std::int16_t x, std::int16_t y);
BOOL LineTo(HDC dc, std::int16_t x, std::int16_t y);
COLORREF SetPixel(HDC dc, std::int16_t x, std::int16_t y, COLORREF colour);
COLORREF GetPixel(HDC dc, std::int16_t x, std::int16_t y);
BOOL BitBlt(HDC destination, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
            HDC source, std::int16_t xSource, std::int16_t ySource, DWORD rop);

// ---- Text --------------------------------------------------------------------
inline constexpr std::int16_t TRANSPARENT = 1;
inline constexpr std::int16_t OPAQUE = 2;

struct TEXTMETRIC {
  std::int16_t tmHeight;
  std::int16_t tmAscent;
  std::int16_t tmDescent;
  std::int16_t tmInternalLeading;
  std::int16_t tmExternalLeading;
  std::int16_t tmAveCharWidth;
  std::int16_t tmMaxCharWidth;
};

// A font by face and point size, as a dialog template names it ("MS Sans
// Serif", "Helv" at 8 points); the platform maps it to a TrueType face.
HFONT CreateDialogFont(LPCSTR face, std::int16_t pointSize, BOOL bold);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
std::int16_t SetBkMode(HDC dc, std::int16_t mode);
BOOL TextOut(HDC dc, std::int16_t x, std::int16_t y, LPCSTR text, std::int16_t count);
DWORD GetTextExtent(HDC dc, LPCSTR text, std::int16_t count);  // width low word, height high word
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
