// Reads sprite bitmaps into packed DIB blocks: the file of the sprite's name
// first, the built-in bitmap resource second.  The reading steps keep the
// old loader's habits (a file header is optional, a 12-byte core header is
// widened to the 40-byte form, a zero biSizeImage is worked out with a
// 16-bit row length, the pixels are found through bfOffBits), but nothing is
// ever read or written outside a block: the block always has room for the
// colour table and pixel rows its header describes, zero where the source
// ran short, and sizes that overflow or pass 64 MiB give null.  The block
// is also bounded by what the file really holds: a file whose rows are
// mostly missing gives null, so that the built-in image is used instead of
// a block of zeros its header asked for.  What it holds is neither the
// header's word nor the size the file reports: a sparse file's holes do not
// count, and the pixels are read into a block that grows only as they
// arrive, so a file that gives less than it claimed costs only what it gave.
#include "render/sprite_image.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/messages.h"

namespace {

constexpr std::uint64_t kLargestBlock = 64ull * 1024 * 1024;
// Rows missing from a file are made up with zeros when they take no more
// than this, or no more than what the file holds of them.
constexpr std::uint64_t kLargestShortfall = 64 * 1024;
constexpr std::int32_t kWidestSprite = 8188;  // 8188 x 8 + 31 is the last width whose 16-bit row length does not wrap

DWORD ReadLittle32(const BYTE* bytes) {
  return DWORD(bytes[0]) | (DWORD(bytes[1]) << 8) | (DWORD(bytes[2]) << 16) | (DWORD(bytes[3]) << 24);
}

// The colour-count rule on a header as it stands.
std::uint32_t ColourCountOf(const BITMAPINFOHEADER& header) {
  if (header.biClrUsed != 0) return header.biClrUsed & 0xFFFF;
  if (header.biBitCount <= 8) return 1u << header.biBitCount;
  return 0;
}

// The old default for biSizeImage: the row length worked out in 16-bit
// unsigned arithmetic from the low 16 bits of the width, which wraps for
// very wide images, times the low 16 bits of the height taken as unsigned.
DWORD DefaultImageSize(const BITMAPINFOHEADER& header) {
  const std::uint16_t width = std::uint16_t(std::uint32_t(header.biWidth) & 0xFFFF);
  std::uint16_t bits = std::uint16_t(std::uint32_t(width) * header.biBitCount);
  bits = std::uint16_t(bits + 31);
  bits = std::uint16_t(bits & ~31u);
  const std::uint16_t rowBytes = std::uint16_t(bits / 8);
  const std::uint16_t rows = std::uint16_t(std::uint32_t(header.biHeight) & 0xFFFF);
  return DWORD(rowBytes) * DWORD(rows);
}

// What the rows described by the header really take, without any wrap.
std::uint64_t DescribedImageSize(const BITMAPINFOHEADER& header) {
  const std::uint64_t width = std::uint32_t(header.biWidth) & 0xFFFF;
  const std::uint64_t rows = std::uint32_t(header.biHeight) & 0xFFFF;
  const std::uint64_t rowBytes = (width * header.biBitCount + 31) / 32 * 4;
  return rowBytes * rows;
}

bool ReadExactly(HFILE file, void* buffer, UINT count) {
  const UINT got = _lread(file, buffer, count);
  return got != UINT(HFILE_ERROR) && got >= count;
}

// Sizes the pixel area for what the file stores from where the pixels start
// (a sparse file's holes hold nothing): every described row still has room,
// but room that biSizeImage asks for beyond them only as far as the file
// has bytes for it.  False when the rows are mostly missing.
bool FitPixelArea(std::uint64_t held, BITMAPINFOHEADER& header) {
  const std::uint64_t described = DescribedImageSize(header);
  const std::uint64_t shortfall = described > held ? described - held : 0;
  if (shortfall > std::max(held, kLargestShortfall)) return false;
  header.biSizeImage = DWORD(std::max(described, std::min<std::uint64_t>(header.biSizeImage, held)));
  return true;
}

constexpr std::uint64_t kReadFailed = ~0ull;
constexpr std::uint64_t kFirstReadStep = 64 * 1024;

// Reads up to `wanted` pixel bytes into the unlocked block `handle` after
// its first `offset` bytes, growing the block only as bytes arrive (its
// room at most doubles past what has been read), so that the memory taken
// follows what the file really gives, whatever it claimed.  Gives the bytes
// read, or kReadFailed when the block could not grow.
std::uint64_t ReadPixelsGrowing(HFILE file, HGLOBAL handle, std::uint64_t offset, std::uint64_t wanted) {
  std::uint64_t read = 0;
  while (read < wanted) {
    const std::uint64_t room = std::min(wanted, std::max(kFirstReadStep, 2 * read));
    if (GlobalReAlloc(handle, DWORD(offset + room), GMEM_ZEROINIT) == 0) return kReadFailed;
    BYTE* block = static_cast<BYTE*>(GlobalLock(handle));
    if (block == nullptr) return kReadFailed;
    const std::uint64_t asked = room - read;
    const LONG got = _hread(file, block + offset + read, LONG(asked));
    GlobalUnlock(handle);
    if (got > 0) read += std::uint64_t(got);
    if (got <= 0 || std::uint64_t(got) < asked) break;  // the end of the file
  }
  return read;
}

void FreeLockedBlock(BITMAPINFOHEADER* dib) {
  const HGLOBAL handle = GlobalHandle(dib);
  GlobalUnlock(handle);
  GlobalFree(handle);
}

// Reads a DIB from `file` and closes it: the block when the blit can draw
// it, else null (and the block is freed).
BITMAPINFOHEADER* ReadDibForBlit(HFILE file) {
  BITMAPINFOHEADER* dib = ReadDib(file);
  _lclose(file);
  if (SuitableForBlit(dib)) return dib;
  if (dib != nullptr) FreeLockedBlock(dib);
  return nullptr;
}

}  // namespace

const std::uint8_t* DibPixels(const BITMAPINFOHEADER* dib) {
  if (dib == nullptr) return nullptr;
  return reinterpret_cast<const std::uint8_t*>(dib) + dib->biSize + 4 * std::uint64_t(dib->biClrUsed);
}

BITMAPINFOHEADER* ReadDibInfo(HFILE file) {
  if (file == HFILE_ERROR) return nullptr;
  const LONG start = _llseek(file, 0, SEEK_CURRENT);
  if (start < 0) return nullptr;

  BYTE fileHeader[sizeof(BITMAPFILEHEADER)];
  if (!ReadExactly(file, fileHeader, sizeof fileHeader)) return nullptr;
  DWORD offBits = 0;
  if (fileHeader[0] == 'B' && fileHeader[1] == 'M') {
    offBits = ReadLittle32(fileHeader + 10);
  } else if (_llseek(file, start, SEEK_BEGIN) < 0) {
    return nullptr;
  }

  BITMAPINFOHEADER header;
  if (!ReadExactly(file, &header, sizeof header)) return nullptr;
  const bool core = (header.biSize & 0xFFFF) == sizeof(BITMAPCOREHEADER);
  if (core) {
    BITMAPCOREHEADER source;
    std::memcpy(&source, &header, sizeof source);
    header = BITMAPINFOHEADER{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = std::int16_t(source.bcWidth);
    header.biHeight = std::int16_t(source.bcHeight);
    header.biPlanes = source.bcPlanes;
    header.biBitCount = source.bcBitCount;
    // Back to the byte after the 12-byte header, where the colours begin.
    if (_llseek(file, -LONG(sizeof header - sizeof source), SEEK_CURRENT) < 0) return nullptr;
  } else if (header.biSize < sizeof(BITMAPINFOHEADER)) {
    // No header shorter than 40 bytes but the core one is known; its fields
    // would not be where they are read from.
    return nullptr;
  }

  const std::uint32_t colours = ColourCountOf(header);
  if (header.biSizeImage == 0) header.biSizeImage = DefaultImageSize(header);
  // Afterwards biClrUsed is the colour count, so the pixels are always found
  // at biSize + 4 x biClrUsed, even when biClrUsed had bits above the low 16.
  header.biClrUsed = colours;

  // The pixel area always has room for every row the header describes.
  const std::uint64_t pixelBytes = std::max<std::uint64_t>(header.biSizeImage, DescribedImageSize(header));
  const std::uint64_t tableEnd = std::uint64_t(header.biSize) + 4ull * colours;
  if (pixelBytes > kLargestBlock || tableEnd + pixelBytes > kLargestBlock) return nullptr;
  header.biSizeImage = DWORD(pixelBytes);

  const HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(tableEnd));
  if (handle == 0) return nullptr;
  BYTE* block = static_cast<BYTE*>(GlobalLock(handle));
  if (block == nullptr) {
    GlobalFree(handle);
    return nullptr;
  }
  std::memcpy(block, &header, sizeof header);
  // A longer header (the later 108- and 124-byte forms) keeps its extra
  // fields, so that the colour table is read from where it really starts.
  if (header.biSize > sizeof header) _hread(file, block + sizeof header, LONG(header.biSize - sizeof header));

  if (colours != 0) {
    BYTE* table = block + header.biSize;
    if (core) {
      _hread(file, table, LONG(3 * colours));
      // Widen in place from the last entry down, so that no triple is
      // overwritten before it has been read.
      for (std::uint32_t i = colours; i-- > 0;) {
        const BYTE blue = table[3 * i], green = table[3 * i + 1], red = table[3 * i + 2];
        table[4 * i] = blue;
        table[4 * i + 1] = green;
        table[4 * i + 2] = red;
        table[4 * i + 3] = 0;
      }
    } else {
      _hread(file, table, LONG(4 * colours));
    }
  }

  if (offBits != 0) {
    const std::int64_t pixels = std::int64_t(start) + offBits;
    if (pixels <= LONG_MAX) _llseek(file, LONG(pixels), SEEK_BEGIN);
  }
  return reinterpret_cast<BITMAPINFOHEADER*>(block);
}

BITMAPINFOHEADER* ReadDib(HFILE file) {
  BITMAPINFOHEADER* info = ReadDibInfo(file);
  if (info == nullptr) return nullptr;
  const LONG stored = platform::StoredBytesLeft(file);
  if (!FitPixelArea(stored > 0 ? std::uint64_t(stored) : 0, *info)) {
    FreeLockedBlock(info);
    return nullptr;
  }
  const std::uint64_t pixelOffset = std::uint64_t(info->biSize) + 4ull * info->biClrUsed;
  HGLOBAL handle = GlobalHandle(info);
  GlobalUnlock(handle);
  const std::uint64_t read = ReadPixelsGrowing(file, handle, pixelOffset, info->biSizeImage);
  BYTE* block = read == kReadFailed ? nullptr : static_cast<BYTE*>(GlobalLock(handle));
  if (block == nullptr) {
    GlobalFree(handle);
    return nullptr;
  }
  // The file may have held less than it said: the rows are judged again by
  // what really arrived, and the block then takes its final size.
  BITMAPINFOHEADER& header = *reinterpret_cast<BITMAPINFOHEADER*>(block);
  if (!FitPixelArea(read, header)) {
    FreeLockedBlock(&header);
    return nullptr;
  }
  GlobalUnlock(handle);
  // At most 64 MiB, checked while reading the header; the new part starts zeroed.
  const DWORD fullSize = DWORD(pixelOffset + header.biSizeImage);
  if (GlobalSize(handle) != fullSize && GlobalReAlloc(handle, fullSize, GMEM_ZEROINIT) == 0) {
    GlobalFree(handle);
    return nullptr;
  }
  return static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
}

bool SuitableForBlit(const BITMAPINFOHEADER* dib) {
  if (dib == nullptr) return false;
  if (dib->biSize < sizeof(BITMAPINFOHEADER) || dib->biBitCount != 8 || dib->biCompression != BI_RGB) return false;
  if (dib->biWidth < 1 || dib->biWidth > kWidestSprite || dib->biHeight < 1 || dib->biHeight > 32767) return false;
  // An 8-bit image has at most 256 colours; a longer table is not a sprite's.
  if (dib->biClrUsed != ColourCountOf(*dib) || dib->biClrUsed > 256) return false;
  const std::uint64_t rowBytes = (std::uint64_t(dib->biWidth) * 8 + 31) / 32 * 4;
  const std::uint64_t needed =
      std::uint64_t(dib->biSize) + 4ull * dib->biClrUsed + rowBytes * std::uint64_t(dib->biHeight);
  return dib->biSizeImage >= rowBytes * std::uint64_t(dib->biHeight) && GlobalSize(GlobalHandle(dib)) >= needed;
}

BITMAPINFOHEADER* LoadDib(LPCSTR name) {
  if (name == nullptr) return nullptr;
  if (!IS_INTRESOURCE(name)) {
    OFSTRUCT found;
    const HFILE file = OpenFile(name, &found, OF_READ);
    // An unusable file of the sprite's name is passed over for the built-in image.
    if (file != HFILE_ERROR) {
      if (BITMAPINFOHEADER* dib = ReadDibForBlit(file)) return dib;
    }
  }
  const HRSRC resource = FindResource(platform::kProgramInstance, name, RT_BITMAP);
  if (resource == 0) return nullptr;
  const HFILE file = AccessResource(platform::kProgramInstance, resource);
  if (file == HFILE_ERROR) return nullptr;
  return ReadDibForBlit(file);
}

SpriteImage MakeSpriteImage(LPCSTR name) {
  SpriteImage image{LoadDib(name), 0, 0};
  if (image.dib != nullptr) {
    image.width = std::int16_t(std::uint32_t(image.dib->biWidth) & 0xFFFF);
    image.height = std::int16_t(std::uint32_t(image.dib->biHeight) & 0xFFFF);
  }
  return image;
}

const RGBQUAD* SpriteColourTable(const SpriteImage& image, int& count) {
  count = 0;
  if (image.dib == nullptr) return nullptr;
  count = int(image.dib->biClrUsed);
  return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(image.dib) + image.dib->biSize);
}
