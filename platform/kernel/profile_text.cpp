// Parsing and editing of profile text.  A line is a section header when it
// starts (after blanks) with '[', a comment when it starts with ';', and a
// key when it holds an '='; anything else is kept and otherwise ignored.
// Values are not unquoted: the encoded password may begin and end with a
// quotation mark, and it must read back exactly as it was written.
#include "platform/kernel/profile_text.h"

#include "platform/kernel/ansi.h"

namespace platform::profile {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The line without its line end.
std::string_view Content(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  }
  return true;
}

// The section name of a header line, or nothing.  A header without its
// closing bracket names everything after the opening one.
std::optional<std::string_view> HeaderName(std::string_view line) {
  const std::string_view text = Trim(Content(line));
  if (text.empty() || text.front() != '[') return std::nullopt;
  std::string_view name = text.substr(1);
  if (const std::size_t close = name.find(']'); close != std::string_view::npos) name = name.substr(0, close);
  return Trim(name);
}

struct KeyLine {
  std::string_view name;
  std::size_t equals;  // offset of the '=' in the line
};

std::optional<KeyLine> ParseKey(std::string_view line) {
  const std::string_view content = Content(line);
  const std::string_view text = Trim(content);
  if (text.empty() || text.front() == '[' || text.front() == ';') return std::nullopt;
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = Trim(content.substr(0, equals));
  if (name.empty()) return std::nullopt;
  return KeyLine{name, equals};
}

}  // namespace

ProfileText::ProfileText(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    byteOrderMark_ = true;
    bytes.remove_prefix(kByteOrderMark.size());
  }
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    lines_.emplace_back(bytes.substr(start, end - start));
    start = end;
  }
}

std::optional<ProfileText::Range> ProfileText::FindSection(std::string_view section) const {
  section = Trim(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = HeaderName(lines_[i]);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && !HeaderName(lines_[end])) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> ProfileText::FindKey(const Range& range, std::string_view key) const {
  key = Trim(key);
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    const auto parsed = ParseKey(lines_[i]);
    if (parsed && SameName(parsed->name, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileText::Find(std::string_view section, std::string_view key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto index = FindKey(*range, key);
  if (!index) return std::nullopt;
  const std::string_view content = Content(lines_[*index]);
  return std::string(Trim(content.substr(ParseKey(lines_[*index])->equals + 1)));
}

std::optional<std::vector<std::string>> ProfileText::Keys(std::string_view section) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  std::vector<std::string> keys;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    if (const auto parsed = ParseKey(lines_[i])) keys.emplace_back(parsed->name);
  }
  return keys;
}

// The line end of the file's first ended line; "\n" for a file without one.
std::string ProfileText::LineEnd() const {
  for (const std::string& line : lines_) {
    if (!line.empty() && line.back() == '\n') return line.size() >= 2 && line[line.size() - 2] == '\r' ? "\r\n" : "\n";
  }
  return "\n";
}

// A last line that has no line end gets one before a line goes after it.
// A file cut between the '\r' and the '\n' of a CRLF already holds the '\r',
// which reads as part of the line end; only the '\n' is added, since a
// second '\r' would make the first one part of the line's value.
void ProfileText::EndLastLine(std::size_t index) {
  if (index >= lines_.size()) return;
  std::string& line = lines_[index];
  if (!line.empty() && line.back() == '\n') return;
  line += !line.empty() && line.back() == '\r' ? std::string("\n") : LineEnd();
}

bool ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string eol = LineEnd();
  const std::string newKeyLine = std::string(Trim(key)) + "=" + std::string(value) + eol;
  const auto range = FindSection(section);
  if (!range) {
    if (!lines_.empty()) {
      EndLastLine(lines_.size() - 1);
      if (!Trim(Content(lines_.back())).empty()) lines_.push_back(eol);
    }
    std::string header(1, '[');
    header.append(Trim(section)).append("]").append(eol);
    lines_.push_back(std::move(header));
    lines_.push_back(newKeyLine);
    return true;
  }
  if (const auto index = FindKey(*range, key)) {
    std::string& line = lines_[*index];
    const std::string_view content = Content(line);
    const std::string ending = line.substr(content.size());
    std::string replaced = line.substr(0, ParseKey(line)->equals + 1) + std::string(value) + ending;
    if (replaced == line) return false;
    line = std::move(replaced);
    return true;
  }
  std::size_t after = range->header;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    if (!Trim(Content(lines_[i])).empty()) after = i;
  }
  EndLastLine(after);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1), newKeyLine);
  return true;
}

bool ProfileText::DeleteKey(std::string_view section, std::string_view key) {
  const auto range = FindSection(section);
  if (!range) return false;
  const auto index = FindKey(*range, key);
  if (!index) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
  return true;
}

bool ProfileText::DeleteSection(std::string_view section) {
  const auto range = FindSection(section);
  if (!range) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
  return true;
}

std::string ProfileText::Bytes() const {
  std::string bytes(byteOrderMark_ ? kByteOrderMark : std::string_view());
  for (const std::string& line : lines_) bytes += line;
  return bytes;
}

std::uint16_t ParseInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  std::uint16_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
  return negative ? static_cast<std::uint16_t>(0u - value) : value;
}

}  // namespace platform::profile
