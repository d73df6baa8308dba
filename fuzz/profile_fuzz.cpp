// Feeds arbitrary bytes to the profile functions as control.ini: reads of
// every kind and buffer size, the settings load, and one write, after which
// every line the write was not about must still be in the file, in order and
// byte for byte (a byte-order mark at the start is no line's, and must
// stay), and the written key must read back as written.  A broken
// promise aborts, so that the fuzzer reports it like a crash.
//
// Then a transaction of several writes, some of names from the file, must
// leave the file exactly as the same writes made one at a time do.
//
// The whole input is the file.  Its last four bytes also choose what is
// read and written (a fixed name, a name found in the file, or a slice of
// the file), so that a plain control.ini works as a seed as it stands.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/module_resources.h"
#include "platform/kernel/profile_transaction.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "settings/settings_store.h"
#include "shell/program_state.h"
#include "shell/saver_strings.h"

namespace {

constexpr const char* kFile = "control.ini";
constexpr std::int16_t kLargeBuffer = 32767;  // the largest size a 16-bit count can give
constexpr std::size_t kMaxRecordedKeys = 24;

std::string profilePath;
std::string writeContext;  // what the write was, and the file before and after it, for the report

// The text with the bytes that are not plain text written as escapes.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      out += code;
    }
  }
  return out;
}

[[noreturn]] void Broken(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "profile_fuzz: %s", what);
  if (!detail.empty()) std::fprintf(stderr, " [%s]", Escaped(detail).c_str());
  std::fprintf(stderr, "\n%s", writeContext.c_str());
  std::abort();
}

void Check(bool condition, const char* what, std::string_view detail = {}) {
  if (!condition) Broken(what, detail);
}

std::string ReadWholeFile() {
  std::string bytes;
  std::FILE* file = std::fopen(profilePath.c_str(), "rb");
  if (file == nullptr) return bytes;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  std::fclose(file);
  return bytes;
}

void WriteWholeFile(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(profilePath.c_str(), "wb");
  if (file == nullptr) Broken("cannot write the profile file");
  if (size > 0 && std::fwrite(data, 1, size, file) != size) Broken("short write of the profile file");
  std::fclose(file);
}

// ---- The harness's own view of the text: lines, blanks, names ----

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasByteOrderMark(std::string_view bytes) { return bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark; }

// A UTF-8 byte-order mark at the start belongs to no line, as the program
// reads the file: it is set aside, and only kept or lost as a whole.
std::vector<std::string_view> Lines(std::string_view bytes) {
  if (HasByteOrderMark(bytes)) bytes.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string_view Content(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  return true;
}

// A C text stops at the first NUL byte.
std::string AsCText(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

// The names between brackets of the lines that open with one.
std::vector<std::string> HeaderNames(std::string_view bytes) {
  std::vector<std::string> names;
  for (std::string_view line : Lines(bytes)) {
    std::string_view text = Trim(Content(line));
    if (text.empty() || text.front() != '[') continue;
    text.remove_prefix(1);
    names.push_back(AsCText(text.substr(0, text.find(']'))));
  }
  return names;
}

// ---- Reads, with the buffer contract checked ----

// A buffer of exactly `size` bytes on the heap, so that one byte too many
// is an out-of-bounds write the address sanitizer sees.
std::string ReadString(const char* section, const char* key, const char* fallback, std::int16_t size) {
  static std::vector<char> large(kLargeBuffer);  // kept, since clearing 32 KB for every read is most of the time
  std::vector<char> small(size == kLargeBuffer ? 0 : static_cast<std::size_t>(size));
  std::vector<char>& buffer = size == kLargeBuffer ? large : small;
  const std::int16_t count = GetPrivateProfileString(section, key, fallback, buffer.data(), size, kFile);
  Check(count >= 0 && count < size, "count outside the buffer");
  Check(buffer[static_cast<std::size_t>(count)] == '\0', "text not terminated at its count");
  if (key != nullptr) {
    Check(std::strlen(buffer.data()) == static_cast<std::size_t>(count), "count differs from the text");
    return std::string(buffer.data(), static_cast<std::size_t>(count));
  }
  // A key list: names, each with its terminator, and one more at the end.
  Check(count == 0 || buffer[static_cast<std::size_t>(count) - 1] == '\0', "key list without its terminators");
  return std::string(buffer.data(), static_cast<std::size_t>(count));
}

std::vector<std::string> KeyNames(const char* section) {
  const std::string list = ReadString(section, nullptr, "", kLargeBuffer);
  std::vector<std::string> names;
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = list.find('\0', start);
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// A key list that does not fit leaves out whole names from its end.
void ListEverySize(const char* section) {
  const std::string full = ReadString(section, nullptr, "", kLargeBuffer);
  for (std::int16_t size : {1, 2, 8, 21}) {
    const std::string cut = ReadString(section, nullptr, "", size);
    Check(full.compare(0, cut.size(), cut) == 0, "a small buffer gave another key list", section);
    Check(cut.size() <= static_cast<std::size_t>(size - 1), "a key list overran its buffer", section);
  }
}

// Every size of buffer must give a prefix of what the largest one gives.
void ReadEverySize(const char* section, const char* key) {
  const std::string full = ReadString(section, key, "(default)", kLargeBuffer);
  for (std::int16_t size : {1, 2, 5, 21, 256}) {
    const std::string cut = ReadString(section, key, "(default)", size);
    Check(full.compare(0, cut.size(), cut) == 0, "a small buffer gave another text", key);
    Check(cut.size() == std::min<std::size_t>(full.size(), static_cast<std::size_t>(size - 1)),
          "a small buffer was not filled", key);
  }
  GetPrivateProfileInt(section, key, -7, kFile);
}

void ReadOddArguments() {
  char buffer[8];
  Check(GetPrivateProfileString("ScreenSaver", "Password", "x", buffer, 0, kFile) == 0, "a size of 0 gave text");
  Check(GetPrivateProfileString("ScreenSaver", "Password", "x", buffer, -3, kFile) == 0, "a negative size gave text");
  Check(GetPrivateProfileString("ScreenSaver", "Password", "x", nullptr, 8, kFile) == 0, "a null buffer gave text");
  ReadString(nullptr, "Password", "x", 8);
  ReadString("ScreenSaver", "Password", nullptr, 8);
  GetPrivateProfileInt(nullptr, "Refresh Speed", 3, kFile);
  GetPrivateProfileInt("ScreenSaver.Gourdlight", nullptr, 3, kFile);
  GetPrivateProfileInt("ScreenSaver.Gourdlight", "Refresh Speed", 3, nullptr);
  GetPrivateProfileInt("ScreenSaver.Gourdlight", "Refresh Speed", 3, "");
}

void LoadAndCheckSettings() {
  LoadSettings();
  const SaverSettings& s = saverSettings;
  Check(s.refreshMs >= 1 && s.refreshMs <= 500, "refresh period out of range");
  Check(s.lanternCount >= 0 && s.lanternCount <= 1000, "jack-o-lantern count out of range");
  Check(s.pumpkinCount >= 0 && s.pumpkinCount <= 1000, "pumpkin count out of range");
  Check(s.moonSize >= 0 && s.moonSize <= 3, "moon size out of range");
  Check(s.witchCount >= 0 && s.witchCount <= 100, "witch count out of range");
  Check(s.witchFrequency >= 1, "witch frequency below 1");
}

// ---- The choice of what to write, from the input's last bytes ----

class Plan {
 public:
  explicit Plan(std::string_view bytes) : bytes_(bytes) {
    for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
      bits_ |= std::uint32_t(std::uint8_t(bytes[bytes.size() - 1 - i])) << (8 * i);
  }
  unsigned Take(int count) {
    const unsigned value = bits_ & ((1u << count) - 1);
    bits_ >>= count;
    return value;
  }
  // Up to `longest` bytes of the input from an offset the plan chooses.
  std::string Slice(std::size_t longest) {
    if (bytes_.empty()) return {};
    const std::size_t offset = Take(8) * bytes_.size() / 256;
    return AsCText(bytes_.substr(offset, 1 + Take(3) * longest / 8));
  }

 private:
  std::string_view bytes_;
  std::uint32_t bits_ = 0;
};

struct Names {
  std::string section, key, value;
  bool fixed = true;  // every name is one the write must take
};

constexpr const char* kSections[] = {"ScreenSaver.Gourdlight", "ScreenSaver", " screensaver.GOURDLIGHT ", "New Section"};
constexpr const char* kKeys[] = {"Password", "Refresh Speed", "PWProtected", "Witch Frequency", " refresh speed ",
                                 "Added Key"};
const std::string kValues[] = {"0", "-660", "", "  padded value  ", "\"quoted = text\"", std::string(300, 'v'),
                               "a\tb;c[d]e"};

Names Choose(Plan& plan, std::string_view bytes) {
  Names names;
  const std::vector<std::string> headers = HeaderNames(bytes);
  switch (plan.Take(2)) {
    case 0: names.section = kSections[plan.Take(2)]; break;
    case 1:
    case 2:
      if (!headers.empty()) {
        names.section = headers[plan.Take(4) % headers.size()];
        names.fixed = false;
        break;
      }
      names.section = kSections[0];
      break;
    default: names.section = plan.Slice(24), names.fixed = false; break;
  }
  const std::vector<std::string> keys = KeyNames(names.section.c_str());
  switch (plan.Take(2)) {
    case 0: names.key = kKeys[plan.Take(3) % std::size(kKeys)]; break;
    case 1:
    case 2:
      if (!keys.empty()) {
        names.key = keys[plan.Take(4) % keys.size()];
        names.fixed = false;
        break;
      }
      names.key = kKeys[0];
      break;
    default: names.key = plan.Slice(24), names.fixed = false; break;
  }
  if (plan.Take(1) == 0) {
    names.value = kValues[plan.Take(3) % std::size(kValues)];
  } else {
    names.value = plan.Slice(64);
    names.fixed = false;
  }
  return names;
}

// ---- After a write: what must have stayed ----

// The lines that differ between `before` and `after` once their common first
// and last lines are set aside.
struct Difference {
  std::vector<std::string_view> removed, added;
};

Difference Diff(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> a = Lines(before), b = Lines(after);
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  Difference diff;
  diff.removed.assign(a.begin() + head, a.end() - tail);
  diff.added.assign(b.begin() + head, b.end() - tail);
  return diff;
}

bool IsKeyLineOf(std::string_view line, std::string_view key) {
  const std::string_view content = Content(line);
  const std::size_t equals = content.find('=');
  const std::string_view text = Trim(content);
  return equals != std::string_view::npos && !text.empty() && text.front() != '[' && text.front() != ';' &&
         SameName(content.substr(0, equals), key);
}

std::string_view LineEnding(std::string_view line) { return line.substr(Content(line).size()); }

// Setting a key may change that key's own line, past its '=', and may add
// lines; it may give an unended last line its line end.  Nothing else.
void CheckSetKeptTheRest(const std::string& before, const std::string& after, const Names& names) {
  const Difference diff = Diff(before, after);
  if (diff.removed.empty()) return;
  Check(diff.removed.size() == 1 && !diff.added.empty(), "a write changed more than one line", names.key);
  const std::string_view old = diff.removed[0];
  const std::string_view now = diff.added[0];
  if (IsKeyLineOf(old, names.key) && diff.added.size() == 1) {
    const std::size_t equals = old.find('=');
    Check(now.substr(0, equals + 1) == old.substr(0, equals + 1), "a write changed a key's name", names.key);
    Check(LineEnding(now) == LineEnding(old), "a write changed a line's end", names.key);
    return;
  }
  const bool endedLastLine = old.back() != '\n' && before.size() >= old.size() &&
                             std::string_view(before).substr(before.size() - old.size()) == old &&
                             now.substr(0, old.size()) == old &&
                             (now.substr(old.size()) == "\n" || now.substr(old.size()) == "\r\n");
  Check(endedLastLine, "a write changed a line it was not about", names.key);
}

bool IsHeaderLine(std::string_view line) {
  const std::string_view text = Trim(Content(line));
  return !text.empty() && text.front() == '[';
}

// A deletion takes one run of lines out and changes nothing else: a key's
// own line, or a section from its header up to the next one.  Where the
// lines repeat, the run may sit at any of the places that explain the
// change, so every one of them is tried.
void CheckDeleteKeptTheRest(const std::string& before, const std::string& after, const Names& names, bool wholeSection) {
  const std::vector<std::string_view> a = Lines(before), b = Lines(after);
  Check(b.size() <= a.size(), "a deletion added lines");
  const std::size_t count = a.size() - b.size();
  if (count == 0) {
    Check(before == after, "a deletion changed a line");
    return;
  }
  Check(wholeSection || count == 1, "a key's deletion took more than one line", names.key);
  std::size_t head = 0;
  while (head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < b.size() && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  Check(head + tail >= b.size(), "a deletion changed the lines it kept", names.key);
  bool explained = false;
  for (std::size_t start = b.size() - std::min(tail, b.size()); start <= head && !explained; ++start)
    explained = wholeSection ? IsHeaderLine(a[start]) : IsKeyLineOf(a[start], names.key);
  Check(explained, wholeSection ? "a deleted section did not start at a header" : "a deletion took another line",
        wholeSection ? names.section : names.key);
}

struct Recorded {
  std::string section, key, value;
};

// The value of every listed key of the sections that may be touched.
std::vector<Recorded> RecordValues(const std::vector<std::string>& sections) {
  std::vector<Recorded> values;
  for (const std::string& section : sections) {
    const std::vector<std::string> keys = KeyNames(section.c_str());
    for (std::size_t i = 0; i < keys.size() && i < kMaxRecordedKeys; ++i)
      values.push_back({section, keys[i], ReadString(section.c_str(), keys[i].c_str(), "(none)", kLargeBuffer)});
  }
  return values;
}

enum class Operation { kSet, kDeleteKey, kDeleteSection, kWriteSetting };

void WriteAndCheck(const std::string& before, Plan& plan) {
  Names names = Choose(plan, before);
  const unsigned which = plan.Take(3);
  const Operation operation = which < 4   ? Operation::kSet
                              : which == 4 ? Operation::kDeleteKey
                              : which == 5 ? Operation::kDeleteSection
                                           : Operation::kWriteSetting;
  std::vector<std::string> sections(std::begin(kSections), std::end(kSections));
  sections.push_back(names.section);
  const std::vector<Recorded> earlier = RecordValues(sections);

  BOOL written = FALSE;
  std::int16_t number = 0;
  switch (operation) {
    case Operation::kSet:
      written = WritePrivateProfileString(names.section.c_str(), names.key.c_str(), names.value.c_str(), kFile);
      break;
    case Operation::kDeleteKey:
      written = WritePrivateProfileString(names.section.c_str(), names.key.c_str(), nullptr, kFile);
      break;
    case Operation::kDeleteSection:
      written = WritePrivateProfileString(names.section.c_str(), nullptr, nullptr, kFile);
      break;
    case Operation::kWriteSetting:
      // Scaled in unsigned arithmetic, which wraps, to reach every 16-bit value.
      number = static_cast<std::int16_t>(static_cast<std::uint64_t>(std::strtol(names.value.c_str(), nullptr, 10)) * 37u);
      WriteSetting(names.section.c_str(), names.key.c_str(), number);
      written = TRUE;  // a failed setting write is silent; the file then must not change
      break;
  }
  const std::string after = ReadWholeFile();
  writeContext = "operation " + std::to_string(static_cast<int>(operation)) + " section \"" + Escaped(names.section) +
                 "\" key \"" + Escaped(names.key) + "\" value \"" + Escaped(names.value) + "\"\nbefore \"" +
                 Escaped(before) + "\"\nafter  \"" + Escaped(after) + "\"\n";
  if (!written) {
    Check(after == before, "a refused write changed the file", names.key);
    Check(!names.fixed, "a write of ordinary names was refused", names.key);
    return;
  }
  Check(HasByteOrderMark(after) == HasByteOrderMark(before), "a write added or dropped the byte-order mark");

  const bool wholeSection = operation == Operation::kDeleteSection;
  if (operation == Operation::kSet || operation == Operation::kWriteSetting) {
    if (after != before || operation == Operation::kSet) CheckSetKeptTheRest(before, after, names);
    if (operation == Operation::kSet) {
      const std::string read = ReadString(names.section.c_str(), names.key.c_str(), "(none)", kLargeBuffer);
      Check(read == Trim(names.value), "the written key reads back otherwise", names.key);
    } else if (after != before || names.fixed) {
      // An unchanged file is right only when the key held that text already.
      const UINT read = GetPrivateProfileInt(names.section.c_str(), names.key.c_str(), -1, kFile);
      Check(static_cast<std::int16_t>(read) == number, "the written setting reads back otherwise", names.key);
    }
  } else {
    CheckDeleteKeptTheRest(before, after, names, wholeSection);
    if (wholeSection && after != before) {
      // A second section of the same name, if any, is what reads now.
      Check(HeaderNames(after).size() < HeaderNames(before).size(), "a deleted section is still there");
    }
  }

  // Every other key reads as it did.
  for (const Recorded& r : earlier) {
    const bool touched = SameName(r.section, names.section) && (wholeSection || SameName(r.key, names.key));
    if (touched) continue;
    const std::string now = ReadString(r.section.c_str(), r.key.c_str(), "(none)", kLargeBuffer);
    Check(now == r.value, "a write changed another key", r.key);
  }
}

// Several writes made as one transaction leave the file byte for byte as
// the same writes made one at a time do; when any of them is refused, the
// transaction writes nothing at all.
void CheckTransactionMatchesSingleWrites(const std::string& before) {
  Plan plan(before);
  const Names names = Choose(plan, before);
  struct Write {
    const char* section;
    const char* key;
    const char* value;
  };
  const Write writes[] = {
      {kSections[0], kKeys[1], "30"},
      {names.section.c_str(), names.key.c_str(), names.value.c_str()},
      {kSections[1], kKeys[0], "ABC"},
      {names.section.c_str(), kKeys[5], nullptr},
      {kSections[3], kKeys[5], "1"},
      {plan.Take(1) == 0 ? kSections[2] : names.section.c_str(), nullptr, nullptr},
      {kSections[2], kKeys[2], "1"},
  };
  WriteWholeFile(reinterpret_cast<const std::uint8_t*>(before.data()), before.size());
  bool everyOneWritten = true;
  for (const Write& w : writes) everyOneWritten = WritePrivateProfileString(w.section, w.key, w.value, kFile) && everyOneWritten;
  const std::string oneAtATime = ReadWholeFile();

  WriteWholeFile(reinterpret_cast<const std::uint8_t*>(before.data()), before.size());
  platform::ProfileTransaction transaction(kFile);
  for (const Write& w : writes) transaction.WritePrivateProfileString(w.section, w.key, w.value);
  const BOOL committed = transaction.Commit();
  const std::string after = ReadWholeFile();
  writeContext = "transaction with section \"" + Escaped(names.section) + "\" key \"" + Escaped(names.key) +
                 "\" value \"" + Escaped(names.value) + "\"\nbefore \"" + Escaped(before) + "\"\none at a time \"" +
                 Escaped(oneAtATime) + "\"\nas one \"" + Escaped(after) + "\"\n";
  if (!committed) {
    Check(after == before, "a refused transaction changed the file");
    Check(!everyOneWritten, "a transaction refused writes that are each taken alone");
    return;
  }
  Check(everyOneWritten, "a transaction took a write that alone is refused");
  Check(after == oneAtATime, "a transaction left another file than its writes one at a time");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Writes sync the file, so the directory is kept in memory where possible.
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp")) +
                        "/profile_fuzz.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    std::fprintf(stderr, "profile_fuzz: cannot make a profile directory\n");
    std::exit(1);
  }
  setenv("GOURDLIGHT_HOME", name.data(), 1);
  profilePath = std::string(name.data()) + "/" + kFile;
  gourdlight::InstallProgramResources();
  instanceHandle = platform::kProgramInstance;
  LoadSectionName();
  LoadSaverStrings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeContext.clear();
  WriteWholeFile(data, size);
  const std::string before(reinterpret_cast<const char*>(data), size);
  Plan plan(before);

  ReadOddArguments();
  LoadAndCheckSettings();
  char password[21];
  GetPrivateProfileString(saverStrings.passwordSectionName, saverStrings.passwordKeyName, "", password,
                          sizeof password, kFile);
  for (const char* section : kSections) {
    ListEverySize(section);
    const std::vector<std::string> keys = KeyNames(section);
    for (std::size_t i = 0; i < keys.size() && i < kMaxRecordedKeys; ++i) ReadEverySize(section, keys[i].c_str());
  }
  for (const char* key : kKeys) ReadEverySize(kSections[0], key);
  Check(ReadWholeFile() == before, "a read changed the file");

  WriteAndCheck(before, plan);
  CheckTransactionMatchesSingleWrites(before);
  return 0;
}
