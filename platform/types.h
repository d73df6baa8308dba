// The old platform's basic types, handles and records, shared by every service.
// Handles are 16-bit so that they fit in a 16-bit wParam or half an lParam;
// LPARAM and LRESULT are pointer-sized so that messages can carry an address.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint16_t;
using BOOL = std::int16_t;  // a 16-bit boolean, as the dialog procedures return

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

using WPARAM = std::uint16_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Every handle is a 16-bit value; 0 is the null handle.
using HANDLE = std::uint16_t;
using HWND = HANDLE;
using HINSTANCE = HANDLE;
using HMODULE = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HPALETTE = HANDLE;
using HBITMAP = HANDLE;
using HBRUSH = HANDLE;
using HPEN = HANDLE;
using HFONT = HANDLE;
using HICON = HANDLE;
using HCURSOR = HANDLE;
using HMENU = HANDLE;
using HGLOBAL = HANDLE;
using HRSRC = HANDLE;
using HHOOK = HANDLE;
using HFILE = std::int16_t;  // -1 (HFILE_ERROR) when a file cannot be opened

inline constexpr HFILE HFILE_ERROR = -1;

// Callback forms.  Exported procedures are converted to FARPROC and back,
// as the old MakeProcInstance did.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(std::int16_t code, WPARAM, LPARAM);
using FARPROC = void (*)();

// Word helpers.  Two 16-bit words packed into the low 32 bits of an LPARAM.
constexpr WORD LOWORD(LPARAM l) { return static_cast<WORD>(static_cast<std::uintptr_t>(l) & 0xFFFF); }
constexpr WORD HIWORD(LPARAM l) { return static_cast<WORD>((static_cast<std::uintptr_t>(l) >> 16) & 0xFFFF); }

// A signed 16-bit value from a wider one, wrapping modulo 65536 as the old
// 16-bit arithmetic did.
constexpr std::int16_t Wrap16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}
constexpr BYTE LOBYTE(WORD w) { return static_cast<BYTE>(w & 0xFF); }
constexpr BYTE HIBYTE(WORD w) { return static_cast<BYTE>(w >> 8); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LONG MAKELONG(WORD low, WORD high) {
  return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

// A resource named by number travels where a name's pointer would.  The old
// platform told the two apart by the pointer's high word being zero, which
// holds only where no string can lie in the first 64 KiB of the address space;
// in WebAssembly the program's own string literals live there.  So our
// MAKEINTRESOURCE gives an address inside a 64 KiB block reserved for it,
// which no string ever occupies.  Where low addresses never hold data (every
// native build), a value whose high word is zero still counts as a number,
// as it always did; a null name is number 0 everywhere.
namespace platform {

// Only the block's addresses are used; nothing ever reads or writes it.
inline char resourceNumberBlock[0x10000];

#if defined(__wasm__)
inline constexpr bool kLowAddressesHoldData = true;
#else
inline constexpr bool kLowAddressesHoldData = false;
#endif

// The rule for a name's address, given the block's: a number when it lies in
// the block (the difference wraps to a huge value below it), or is null, or
// is below 64 KiB where no data can be.
constexpr bool IsResourceNumberAddress(std::uintptr_t address, std::uintptr_t block, bool lowAddressesHoldData) {
  if (address - block <= 0xFFFF) return true;
  return address == 0 || (!lowAddressesHoldData && address <= 0xFFFF);
}
constexpr WORD ResourceNumberAt(std::uintptr_t address, std::uintptr_t block) {
  return static_cast<WORD>(address - block <= 0xFFFF ? address - block : address & 0xFFFF);
}

}  // namespace platform

inline LPCSTR MAKEINTRESOURCE(WORD id) { return platform::resourceNumberBlock + id; }
inline bool IS_INTRESOURCE(LPCSTR name) {
  return platform::IsResourceNumberAddress(reinterpret_cast<std::uintptr_t>(name),
                                           reinterpret_cast<std::uintptr_t>(platform::resourceNumberBlock),
                                           platform::kLowAddressesHoldData);
}
// The number a name made by MAKEINTRESOURCE stands for; only for a name that
// IS_INTRESOURCE.
inline WORD IntResourceNumber(LPCSTR name) {
  return platform::ResourceNumberAt(reinterpret_cast<std::uintptr_t>(name),
                                    reinterpret_cast<std::uintptr_t>(platform::resourceNumberBlock));
}

struct POINT {
  std::int16_t x;
  std::int16_t y;
};

struct RECT {
  std::int16_t left;
  std::int16_t top;
  std::int16_t right;
  std::int16_t bottom;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
};

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  std::int16_t cbClsExtra;
  std::int16_t cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct CREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  std::int16_t cy;
  std::int16_t cx;
  std::int16_t y;
  std::int16_t x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

// Colours: 0x00BBGGRR, as the old COLORREF.
using COLORREF = DWORD;
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Device-independent bitmaps, laid out byte for byte as in a .bmp file.
#pragma pack(push, 1)
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};

struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};
#pragma pack(pop)

static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(sizeof(BITMAPCOREHEADER) == 12);
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(RGBQUAD) == 4);
static_assert(sizeof(PALETTEENTRY) == 4);

inline constexpr DWORD BI_RGB = 0;
