// The ANSI code page (1252) the program's texts are written in.  Bytes
// 0x00-0x7F and 0xA0-0xFF are the Unicode characters of the same number;
// only 0x80-0x9F need a table, and five of those bytes are undefined.
#pragma once

#include <cstdint>

namespace platform {

namespace code_page_detail {
inline constexpr char32_t kHighControlBlock[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};
}  // namespace code_page_detail

// The Unicode character of an ANSI byte, or 0 where the code page leaves the
// byte undefined (and for the byte 0 itself).
constexpr char32_t UnicodeOfAnsi(std::uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return code_page_detail::kHighControlBlock[byte - 0x80];
  return byte;
}

// The ANSI byte of a character, or -1 when the code page has none.
constexpr int AnsiOfUnicode(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i) {
    if (code_page_detail::kHighControlBlock[i] != 0 && code_page_detail::kHighControlBlock[i] == c) return 0x80 + i;
  }
  return -1;
}

}  // namespace platform
