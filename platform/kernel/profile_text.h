// A profile file held in memory as its lines, each kept byte for byte with
// its own line end, so that an edit rewrites only the line it is about and
// every other line (comments, blank lines, other sections, CRLF ends, bytes
// that are not text) goes back to the file exactly as it came.  A UTF-8
// byte-order mark at the start, as some editors save one, belongs to no
// line: it is read past and put back in front on writing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile {

// A value read as an integer: optional blanks, an optional minus sign and
// decimal digits, up to the first other character; no digits reads as 0.
// The number is taken modulo 65536, so "65537" reads as 1 and "40000" as
// -25536.
std::uint16_t ParseInteger(std::string_view text);

// Section and key names are matched without regard to case; when a section
// or a key appears twice, the first one is read and written.  Keys before
// the first section header belong to no section.
class ProfileText {
 public:
  explicit ProfileText(std::string_view bytes);

  // The key's value with the blanks around it removed, or nothing when the
  // section or the key is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The names of the section's keys in file order, or nothing when the
  // section is missing.
  std::optional<std::vector<std::string>> Keys(std::string_view section) const;

  // The edits return whether the text changed.  A new key goes after the
  // last non-blank line of its section; a new section goes at the end of the
  // file, after a blank line.  Added lines end as the file's lines do.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  // Removes the section's header and every line up to the next header.
  bool DeleteSection(std::string_view section);

  std::string Bytes() const;

 private:
  struct Range {
    std::size_t header;  // index of the header line
    std::size_t end;     // one past the section's last line
  };
  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;
  std::string LineEnd() const;
  void EndLastLine(std::size_t index);

  std::vector<std::string> lines_;  // each with its line end, the last maybe without
  bool byteOrderMark_ = false;
};

}  // namespace platform::profile
