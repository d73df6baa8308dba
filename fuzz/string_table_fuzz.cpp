// Feeds arbitrary bytes to LoadString as the module's string table, then
// loads the saver's own strings into their fixed buffers and every id the
// text seems to name into buffers of many sizes.  Each result must fit its
// buffer with its terminator, and a small buffer must give the start of
// what a large one gives.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/module_resources.h"
#include "platform/user/resources/string_table_testing.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/program_state.h"
#include "shell/saver_strings.h"

namespace {

constexpr std::int16_t kLarge = 4096;

std::vector<platform::EmbeddedResource> table;  // the program's resources, with the string table replaced
std::size_t stringsIndex = 0;

void Check(bool condition, const char* what, UINT id = 0) {
  if (!condition) {
    std::fprintf(stderr, "string_table_fuzz: %s (id %u)\n", what, id);
    std::abort();
  }
}

// A buffer of exactly `size` bytes on the heap, so that one byte too many
// is an out-of-bounds write the address sanitizer sees.
std::string Load(UINT id, std::int16_t size) {
  std::vector<char> buffer(static_cast<std::size_t>(size), '#');
  const std::int16_t count = LoadString(platform::kProgramInstance, id, buffer.data(), size);
  Check(count >= 0 && count < size, "count outside the buffer", id);
  Check(std::memchr(buffer.data(), '\0', buffer.size()) != nullptr, "text not terminated", id);
  Check(std::strlen(buffer.data()) == static_cast<std::size_t>(count), "count differs from the text", id);
  return std::string(buffer.data(), static_cast<std::size_t>(count));
}

void LoadEverySize(UINT id) {
  const std::string full = Load(id, kLarge);
  for (std::int16_t size : {1, 2, 13, 22, 255}) {
    const std::string cut = Load(id, size);
    Check(full.compare(0, cut.size(), cut) == 0, "a small buffer gave another text", id);
    Check(cut.size() == std::min<std::size_t>(full.size(), static_cast<std::size_t>(size - 1)),
          "a small buffer was not filled", id);
  }
}

// The numbers at the starts of the lines: the ids the text may define.
std::vector<UINT> IdsNamed(std::string_view text) {
  std::vector<UINT> ids;
  std::size_t start = 0;
  while (start < text.size() && ids.size() < 64) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::uint64_t id = 0;
    std::size_t i = start;
    for (; i < end && i - start < 12 && text[i] >= '0' && text[i] <= '9'; ++i) id = id * 10 + (text[i] - '0');
    if (i > start) ids.push_back(static_cast<UINT>(id));
    start = end + 1;
  }
  return ids;
}

template <std::size_t N>
void CheckTerminated(const char (&field)[N], const char* what) {
  Check(std::memchr(field, '\0', N) != nullptr, what);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gourdlight::InstallProgramResources();
  instanceHandle = platform::kProgramInstance;
  const auto resources = platform::ModuleResources();
  table.assign(resources.begin(), resources.end());
  stringsIndex = table.size();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].type == RT_STRING_ID && table[i].id == 1) stringsIndex = i;
  if (stringsIndex == table.size()) table.push_back({RT_STRING_ID, 1, "", nullptr, 0});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy that ends where the input ends, so that a read past the table is
  // a read past a block of its own.
  const std::unique_ptr<std::byte[]> bytes(new std::byte[size]);
  std::copy(reinterpret_cast<const std::byte*>(data), reinterpret_cast<const std::byte*>(data) + size, bytes.get());
  table[stringsIndex].data = bytes.get();
  table[stringsIndex].size = size;
  platform::InstallModuleResources(table);
  platform::user::ForgetStringTableForTesting();

  LoadSectionName();
  LoadSaverStrings();
  CheckTerminated(SectionName, "section name");
  CheckTerminated(saverStrings.protectedKeyName, "protection key name");
  CheckTerminated(saverStrings.iniFileName, "profile file name");
  CheckTerminated(saverStrings.passwordSectionName, "password section name");
  CheckTerminated(saverStrings.passwordKeyName, "password key name");
  CheckTerminated(saverStrings.mismatchText, "mismatch text");
  CheckTerminated(saverStrings.changePasswordCaption, "change-password caption");
  CheckTerminated(saverStrings.wrongOldPasswordText, "wrong-password text");
  CheckTerminated(saverStrings.helpMemoryText, "help memory text");
  CheckTerminated(saverStrings.helpFileName, "help file name");

  for (UINT id = 1000; id <= 1009; ++id) LoadEverySize(id);
  for (UINT id : IdsNamed({reinterpret_cast<const char*>(data), size})) LoadEverySize(id);
  char none[4];
  Check(LoadString(platform::kProgramInstance, 1000, none, 0) == 0, "a size of 0 gave text");
  Check(LoadString(0, 1000, none, sizeof none) == 0 && none[0] == '\0', "the null instance gave text");

  // Leave the program's own table for whatever runs next.
  platform::InstallModuleResources(table);
  table[stringsIndex].data = nullptr;
  table[stringsIndex].size = 0;
  platform::user::ForgetStringTableForTesting();
  return 0;
}
