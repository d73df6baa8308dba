// The ANSI string helpers: length, comparison, copies, upper and lower case
// over the single-byte ANSI set, and wsprintf.  As the old ones they take a
// null pointer for the empty text instead of faulting, compare bytes as
// unsigned values, and wsprintf never writes more than 1024 bytes.
#include <cstdarg>
#include <cstdint>

#include "platform/kernel/ansi.h"

namespace {

constexpr int kWsprintfLimit = 1024;  // bytes, with the terminator

BYTE UpperByte(BYTE c) {
  if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 0x20);
  // The Latin-1 small letters map to their capitals 0x20 below; the division
  // sign 0xF7 sits among them and is no letter, and 0xFF has no capital here.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<BYTE>(c - 0x20);
  return c;
}

BYTE LowerByte(BYTE c) {
  if (c >= 'A' && c <= 'Z') return static_cast<BYTE>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<BYTE>(c + 0x20);
  return c;
}

const BYTE* Bytes(LPCSTR text) { return reinterpret_cast<const BYTE*>(text != nullptr ? text : ""); }

template <typename Fold>
std::int16_t Compare(LPCSTR a, LPCSTR b, Fold fold) {
  const BYTE* left = Bytes(a);
  const BYTE* right = Bytes(b);
  for (;; ++left, ++right) {
    const BYTE l = fold(*left);
    const BYTE r = fold(*right);
    if (l != r) return l < r ? -1 : 1;
    if (l == 0) return 0;
  }
}

}  // namespace

std::int16_t lstrlen(LPCSTR text) {
  if (text == nullptr) return 0;
  // Lengths are 16-bit; no text of the program comes near 32767 bytes, and a
  // longer one reports the largest length that fits rather than a negative one.
  std::int32_t length = 0;
  while (text[length] != '\0' && length < INT16_MAX) ++length;
  return static_cast<std::int16_t>(length);
}

std::int16_t lstrcmp(LPCSTR a, LPCSTR b) {
  return Compare(a, b, [](BYTE c) { return c; });
}

std::int16_t lstrcmpi(LPCSTR a, LPCSTR b) { return Compare(a, b, UpperByte); }

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
  if (destination == nullptr) return nullptr;
  const char* from = source != nullptr ? source : "";
  char* to = destination;
  while ((*to++ = *from++) != '\0') {
  }
  return destination;
}

LPSTR lstrcpyn(LPSTR destination, LPCSTR source, std::int16_t size) {
  if (destination == nullptr || size <= 0) return destination;
  const char* from = source != nullptr ? source : "";
  std::int16_t copied = 0;
  while (copied < size - 1 && from[copied] != '\0') {
    destination[copied] = from[copied];
    ++copied;
  }
  destination[copied] = '\0';
  return destination;
}

LPSTR lstrcat(LPSTR destination, LPCSTR source) {
  if (destination == nullptr) return nullptr;
  char* end = destination;
  while (*end != '\0') ++end;
  lstrcpy(end, source);
  return destination;
}

LPSTR AnsiUpper(LPSTR text) {
  if (text == nullptr) return nullptr;
  for (BYTE* c = reinterpret_cast<BYTE*>(text); *c != 0; ++c) *c = UpperByte(*c);
  return text;
}

LPSTR AnsiLower(LPSTR text) {
  if (text == nullptr) return nullptr;
  for (BYTE* c = reinterpret_cast<BYTE*>(text); *c != 0; ++c) *c = LowerByte(*c);
  return text;
}

char AnsiUpperChar(char c) { return static_cast<char>(UpperByte(static_cast<BYTE>(c))); }

// ---- wsprintf ----------------------------------------------------------------

namespace {

// Collects the output and silently drops what does not fit, so that the
// formatting code never has to check the room left.
class Output {
 public:
  explicit Output(char* buffer) : buffer_(buffer) {}
  void Put(char c) {
    if (length_ < kWsprintfLimit - 1) buffer_[length_++] = c;
  }
  void Pad(char fill, int count) {
    for (int i = 0; i < count; ++i) Put(fill);
  }
  std::int16_t Finish() {
    buffer_[length_] = '\0';
    return static_cast<std::int16_t>(length_);
  }

 private:
  char* buffer_;
  int length_ = 0;
};

struct FieldFormat {
  bool leftAlign = false;
  bool zeroPad = false;
  int width = 0;
};

// Writes `body` (length `length`, after an optional sign) padded to the field.
void PutField(Output& out, const FieldFormat& field, bool negative, const char* body, int length) {
  const int total = length + (negative ? 1 : 0);
  const int padding = field.width > total ? field.width - total : 0;
  if (!field.leftAlign && !field.zeroPad) out.Pad(' ', padding);
  if (negative) out.Put('-');
  if (!field.leftAlign && field.zeroPad) out.Pad('0', padding);
  for (int i = 0; i < length; ++i) out.Put(body[i]);
  if (field.leftAlign) out.Pad(' ', padding);
}

void PutNumber(Output& out, const FieldFormat& field, bool negative, std::uint32_t magnitude, unsigned base,
               bool upperDigits) {
  const char* digits = upperDigits ? "0123456789ABCDEF" : "0123456789abcdef";
  // The digits are made from the last one back, into the end of the buffer.
  char body[12];
  char* const end = body + sizeof body;
  char* first = end;
  do {
    *--first = digits[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  PutField(out, field, negative, first, static_cast<int>(end - first));
}

}  // namespace

// %d, %i, %u, %x and %X take a 16-bit number, as the old one did: the
// argument (an int, after promotion) is cut to its low 16 bits.  With "l"
// (%ld, %lu, %lx) they take a 32-bit LONG or DWORD.
std::int16_t wsprintf(LPSTR buffer, LPCSTR format, ...) {
  if (buffer == nullptr) return 0;
  Output out(buffer);
  if (format == nullptr) return out.Finish();
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    const char* start = p++;
    FieldFormat field;
    for (;; ++p) {
      if (*p == '-') {
        field.leftAlign = true;
      } else if (*p == '0') {
        field.zeroPad = true;
      } else {
        break;
      }
    }
    while (*p >= '0' && *p <= '9') {
      // Widths beyond the output limit pad no further than the limit anyway.
      if (field.width < kWsprintfLimit) field.width = field.width * 10 + (*p - '0');
      ++p;
    }
    bool isLong = false;
    if (*p == 'l') {
      isLong = true;
      ++p;
    }
    switch (*p) {
      case 'd':
      case 'i': {
        const std::int32_t value =
            isLong ? static_cast<std::int32_t>(va_arg(args, int)) : static_cast<std::int16_t>(va_arg(args, int));
        const bool negative = value < 0;
        // The magnitude of the most negative LONG still fits in 32 unsigned bits.
        const std::uint32_t magnitude =
            negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
        PutNumber(out, field, negative, magnitude, 10, false);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        const unsigned raw = va_arg(args, unsigned);
        const std::uint32_t value = isLong ? static_cast<std::uint32_t>(raw) : static_cast<std::uint16_t>(raw);
        PutNumber(out, field, false, value, *p == 'u' ? 10 : 16, *p == 'X');
        break;
      }
      case 'c': {
        const char c = static_cast<char>(va_arg(args, int));
        PutField(out, field, false, &c, 1);
        break;
      }
      case 's': {
        const char* text = va_arg(args, const char*);
        if (text == nullptr) text = "";
        int length = 0;
        while (text[length] != '\0' && length < kWsprintfLimit) ++length;
        PutField(out, field, false, text, length);
        break;
      }
      case '%':
        out.Put('%');
        break;
      case '\0':
        // A lone '%' at the end of the format is written as it stands.
        for (const char* q = start; *q != '\0'; ++q) out.Put(*q);
        --p;
        break;
      default:
        // Not a form this wsprintf knows: the text goes out as it stands and
        // no argument is taken.
        for (const char* q = start; q <= p; ++q) out.Put(*q);
        break;
    }
  }
  va_end(args);
  return out.Finish();
}
