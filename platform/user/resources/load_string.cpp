// LoadString over the program's string table.  The table is one text
// resource (RT_STRING, number 1) of lines `ID "TEXT"`, parsed once on first
// use.  As the old LoadString, a text is cut to fit the buffer, and an
// unknown id gives 0 and an empty buffer.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/kernel/module_resources.h"
#include "platform/user/resources/string_table_testing.h"
#include "platform/user/user.h"

namespace {

using StringTable = std::map<UINT, std::string>;

// Reads `"TEXT"` at the start of `rest` into `text`; false when the quotes
// are not closed on the line.
bool ParseQuoted(std::string_view rest, std::string& text) {
  if (rest.empty() || rest.front() != '"') return false;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '"') return true;
    if (c == '\\' && i + 1 < rest.size()) {
      const char escaped = rest[++i];
      text += escaped == 'n' ? '\n' : escaped;  // \\ and \" stand for themselves
    } else {
      text += c;
    }
  }
  return false;
}

// One line: digits, blanks, then the quoted text.  Comment lines start with
// '#'; lines that are neither are skipped.
void ParseLine(std::string_view line, StringTable& table) {
  std::size_t i = 0;
  std::uint32_t id = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9' && id <= 0xFFFF) id = id * 10 + (line[i++] - '0');
  if (i == 0 || id > 0xFFFF) return;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string text;
  if (ParseQuoted(line.substr(i), text)) table.emplace(static_cast<UINT>(id), std::move(text));
}

StringTable parsedTable;
bool tableParsed = false;

const StringTable* Table() {
  if (!tableParsed) {
    // The table is only taken as parsed once the resource exists, so a call
    // made before the resources are installed does not leave it empty for good.
    const platform::EmbeddedResource* resource = platform::FindModuleResource(RT_STRING_ID, MAKEINTRESOURCE(1));
    if (resource == nullptr) return nullptr;
    const std::string_view all(reinterpret_cast<const char*>(resource->data), resource->size);
    std::size_t start = 0;
    while (start < all.size()) {
      std::size_t end = all.find('\n', start);
      if (end == std::string_view::npos) end = all.size();
      std::string_view line = all.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ParseLine(line, parsedTable);
      start = end + 1;
    }
    tableParsed = true;
  }
  return &parsedTable;
}

}  // namespace

void platform::user::ForgetStringTableForTesting() {
  parsedTable.clear();
  tableParsed = false;
}

// Only the program's own module has a string table; any other instance, the
// null one included, finds no string.
std::int16_t LoadString(HINSTANCE instance, UINT id, LPSTR buffer, std::int16_t size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  if (instance != platform::kProgramInstance) return 0;
  const StringTable* table = Table();
  if (table == nullptr) return 0;
  const auto found = table->find(id);
  if (found == table->end()) return 0;
  lstrcpyn(buffer, found->second.c_str(), size);
  return lstrlen(buffer);
}
