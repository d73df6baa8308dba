// The clipped transparent copy of a sprite onto the off-screen surface.  The
// copy always runs from the lowest visible row upwards: forwards through the
// bottom-up sprite and forwards or backwards through the surface, whatever
// its row order.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Palette index 255, the white background of every sprite, is never copied.
inline constexpr BYTE KeyColour = 255;

// Copies the sprite whose top-left corner goes to (x, y) onto the surface,
// leaving every surface pixel under a key-coloured sprite pixel as it was.
void BlitTransparent(const BITMAPINFOHEADER* surfaceInfo, std::uint8_t* surfaceBits, std::int16_t x,
                     std::int16_t y, const std::uint8_t* spritePixels, const BITMAPINFOHEADER* spriteInfo,
                     BYTE key);

// The row copier: `height` rows (at least 1) of `width` bytes, every byte that
// differs from `key` written, the others left alone.  Rows lie the step
// apart; a negative step walks backwards.
void CopyRowsTransparent(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                         std::uint32_t height, std::int32_t destinationStep, std::int32_t sourceStep, BYTE key);

// The row length in bytes of a DIB, rounded up to a multiple of 4, worked out
// in 16-bit unsigned arithmetic from the low 16 bits of width and bit count.
std::uint32_t DibStride(const BITMAPINFOHEADER* info);
