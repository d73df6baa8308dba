// The desktop's UTF-8 text to and from the program's ANSI code page.
#include "platform/backend/sdl/sdl_ansi_text.h"

#include "platform/code_page.h"

namespace platform::sdl {
namespace {

// The ANSI byte for a character, or -1 when the code page has none.  Control
// characters have no place in typed text: the keys that make them (Enter,
// Tab, Backspace, Esc) are turned into characters from the key itself.
int AnsiByteFor(char32_t c) {
  if (c < 0x20 || c == 0x7F) return -1;
  return AnsiOfUnicode(c);
}

// Reads one UTF-8 sequence at `p`; returns its length (at least 1) and the
// character, or 0xFFFFFFFF for a malformed, overlong or surrogate sequence.
std::size_t DecodeOne(const unsigned char* p, char32_t& c) {
  const unsigned char lead = p[0];
  std::size_t length;
  char32_t value;
  char32_t minimum;
  if (lead < 0x80) {
    c = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    c = 0xFFFFFFFF;
    return 1;
  }
  for (std::size_t i = 1; i < length; ++i) {
    // A missing continuation byte (the terminator included) ends the
    // sequence early; the byte is read again as the start of the next one.
    if ((p[i] & 0xC0) != 0x80) {
      c = 0xFFFFFFFF;
      return i;
    }
    value = (value << 6) | (p[i] & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  c = (value < minimum || value > 0x10FFFF || surrogate) ? 0xFFFFFFFF : value;
  return length;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::size_t Utf8ToAnsi(const char* utf8, std::uint8_t* out, std::size_t capacity) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  std::size_t written = 0;
  while (*p != 0 && written < capacity) {
    char32_t c;
    p += DecodeOne(p, c);
    const int byte = AnsiByteFor(c);
    if (byte >= 0) out[written++] = static_cast<std::uint8_t>(byte);
  }
  return written;
}

std::string AnsiToUtf8(const std::string& ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (const char raw : ansi) {
    const auto byte = static_cast<unsigned char>(raw);
    const char32_t c = UnicodeOfAnsi(byte);
    AppendUtf8(out, byte == 0 || c != 0 ? c : U'\uFFFD');
  }
  return out;
}

}  // namespace platform::sdl
