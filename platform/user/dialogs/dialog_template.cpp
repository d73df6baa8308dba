// Reads dialog templates from their text form.  The parser is strict and
// bounded: every number must fit the 16-bit field it fills, every style name
// must be known, and a template with more controls than the old dialog
// manager allowed is refused, so that DialogBox can fail with -1 instead of
// building half a dialog.
#include "platform/user/dialogs/dialog_template.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/kernel/module_resources.h"
#include "platform/user/messages.h"

namespace platform::user {
namespace {

// Compared with the word including its leading '"' marker, so the longest text accepted has 4095
// characters.
constexpr std::size_t kMaxTextLength = 4096;

struct StyleName {
  const char* name;
  DWORD value;
};

// ParseStyle matches these names exactly, case included. Names whose value is 0, such as
// WS_OVERLAPPED or SS_LEFT, add no bits but still have to be listed to be accepted.
constexpr StyleName kStyleNames[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP},       {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},       {"WS_DISABLED", WS_DISABLED}, {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER},
    {"WS_DLGFRAME", WS_DLGFRAME},     {"WS_VSCROLL", WS_VSCROLL},   {"WS_HSCROLL", WS_HSCROLL},
    {"WS_SYSMENU", WS_SYSMENU},       {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},       {"DS_ABSALIGN", DS_ABSALIGN}, {"DS_SYSMODAL", DS_SYSMODAL},
    {"DS_LOCALEDIT", DS_LOCALEDIT},   {"DS_SETFONT", DS_SETFONT},   {"DS_MODALFRAME", DS_MODALFRAME},
    {"DS_NOIDLEMSG", DS_NOIDLEMSG},   {"SS_LEFT", SS_LEFT},         {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},           {"SS_ICON", SS_ICON},         {"SS_NOPREFIX", SS_NOPREFIX},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
    {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"BS_LEFTTEXT", BS_LEFTTEXT},     {"ES_LEFT", ES_LEFT},         {"ES_CENTER", ES_CENTER},
    {"ES_RIGHT", ES_RIGHT},           {"ES_UPPERCASE", ES_UPPERCASE}, {"ES_LOWERCASE", ES_LOWERCASE},
    {"ES_PASSWORD", ES_PASSWORD},     {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"SBS_HORZ", SBS_HORZ},
    {"SBS_VERT", SBS_VERT},
};

// Splits one line into words; a quoted text is one word (kept with a
// leading '"' so that it can be told from a bare word).
class LineReader {
 public:
  // Keeps a view and no copy, so the characters of the line must outlive the reader.
  explicit LineReader(std::string_view line) : line_(line) {}

  // False means either the end of the line or an error, and only `error` tells them apart, so it
  // must be empty before the first call. `word` is complete only when the result is true.
  bool Next(std::string& word, std::string& error) {
    while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
    if (pos_ >= line_.size()) return false;
    word.clear();
    // A quote inside a bare word is an ordinary character: ab"c d" gives the two words ab"c and
    // d".
    if (line_[pos_] != '"') {
      while (pos_ < line_.size() && !IsBlank(line_[pos_])) word.push_back(line_[pos_++]);
      return true;
    }
    // With the marker even the empty text "" is a word of one character, so a returned word is
    // never empty.
    word.push_back('"');
    ++pos_;
    while (pos_ < line_.size() && line_[pos_] != '"') {
      char c = line_[pos_++];
      if (c == '\\') {
        // A backslash at the very end of the line leaves the loop here and is then reported as
        // unterminated text.
        if (pos_ >= line_.size()) break;
        const char escaped = line_[pos_++];
        switch (escaped) {
          case 'n': c = '\n'; break;
          case 't': c = '\t'; break;
          case '"': c = '"'; break;
          case '\\': c = '\\'; break;
          default: error = "unknown escape"; return false;
        }
      }
      word.push_back(c);
      if (word.size() > kMaxTextLength) {
        error = "text too long";
        return false;
      }
    }
    if (pos_ >= line_.size()) {
      error = "unterminated text";
      return false;
    }
    // Steps over the closing quote. No blank is needed after it: "a"b reads as a text and then the
    // bare word b.
    ++pos_;
    return true;
  }

 private:
  // Counting '\r' as a blank lets lines that end in CR LF parse like those that end in LF.
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  std::string_view line_;
  std::size_t pos_ = 0;
};

// Accepts decimal digits with an optional '-', or 0x and hex digits without a sign; a '+' is
// refused. `value` is left alone on failure.
bool ParseNumber(const std::string& word, long low, long high, long& value) {
  if (word.empty() || word[0] == '"') return false;
  const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  std::size_t start = hex ? 2 : (word[0] == '-' ? 1 : 0);
  if (start >= word.size()) return false;
  for (std::size_t i = start; i < word.size(); ++i)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(word[i])) : std::isdigit(static_cast<unsigned char>(word[i]))))
      return false;
  // Ten digits at most, leading zeros included, keep the conversion below well inside a long long,
  // so strtoll cannot overflow before the range test.
  if (word.size() - start > 10) return false;
  // The base is given outright, so a leading zero does not mean octal: 010 is 10.
  const long long parsed = std::strtoll(word.c_str(), nullptr, hex ? 16 : 10);
  if (parsed < low || parsed > high) return false;
  value = static_cast<long>(parsed);
  return true;
}

bool ParseInt16(const std::string& word, std::int16_t& value) {
  long parsed = 0;
  if (!ParseNumber(word, -32768, 32767, parsed)) return false;
  value = static_cast<std::int16_t>(parsed);
  return true;
}

// Combines names and numbers joined by '|' within one word, so no blanks may stand around the bar:
// WS_CHILD|0x3 gives the WS_CHILD bit plus 3. On failure `style` may already hold the parts read
// so far.
bool ParseStyle(const std::string& word, DWORD& style) {
  if (word.empty() || word[0] == '"') return false;
  style = 0;
  std::size_t start = 0;
  // The `<=` matters for a trailing bar: in "WS_CHILD|" the start equals the size, one more and
  // empty name is read, and the style is refused. After a proper last name the start is size + 1
  // and the loop ends.
  while (start <= word.size()) {
    std::size_t bar = word.find('|', start);
    if (bar == std::string::npos) bar = word.size();
    const std::string name = word.substr(start, bar - start);
    long number = 0;
    bool known = false;
    for (const StyleName& entry : kStyleNames)
      if (name == entry.name) style |= entry.value, known = true;
    if (!known && ParseNumber(name, 0, 0xFFFFFFFFL, number)) style |= static_cast<DWORD>(number), known = true;
    if (!known) return false;
    start = bar + 1;
  }
  return true;
}

bool IsText(const std::string& word) { return !word.empty() && word[0] == '"'; }

// Returns false so that a caller can set the reason and give up in one expression.
bool Fail(std::string& error, const char* reason) {
  error = reason;
  return false;
}

// Handles the rest of a line whose keyword has been read. Each false return leaves a reason in
// `error`, which ParseDialogTemplate needs to tell failure from success; `result` may be partly
// filled by then.
bool ParseLine(LineReader& reader, const std::string& keyword, DialogTemplate& result, bool& seenDialog,
               std::string& error) {
  std::vector<std::string> words;
  std::string word;
  while (reader.Next(word, error)) words.push_back(word);
  if (!error.empty()) return false;
  // Has to run before any words[i] is touched, since it is what guarantees the index exists.
  // DIALOG and CONTROL keep its reason, while STYLE, CAPTION and FONT replace it with their own.
  auto expect = [&](std::size_t count) { return words.size() == count || Fail(error, "wrong number of fields"); };
  if (keyword == "DIALOG") {
    if (seenDialog) return Fail(error, "second DIALOG line");
    if (!expect(4)) return false;
    // The position may be negative but the size may not.
    if (!ParseInt16(words[0], result.x) || !ParseInt16(words[1], result.y) || !ParseInt16(words[2], result.cx) ||
        !ParseInt16(words[3], result.cy) || result.cx < 0 || result.cy < 0)
      return Fail(error, "bad dialog rectangle");
    seenDialog = true;
    return true;
  }
  if (!seenDialog) return Fail(error, "DIALOG must come first");
  if (keyword == "STYLE") {
    // ParseStyle starts from 0, so a second STYLE line replaces the first instead of adding to it.
    if (!expect(1) || !ParseStyle(words[0], result.style)) return Fail(error, "bad style");
    return true;
  }
  if (keyword == "CAPTION") {
    if (!expect(1) || !IsText(words[0])) return Fail(error, "bad caption");
    result.caption = words[0].substr(1);
    return true;
  }
  if (keyword == "FONT") {
    // A size below 2 is the quote marker alone, which means an empty face name.
    if (!expect(2) || !ParseInt16(words[0], result.pointSize) || result.pointSize <= 0 || !IsText(words[1]) ||
        words[1].size() < 2)
      return Fail(error, "bad font");
    result.faceName = words[1].substr(1);
    return true;
  }
  if (keyword == "CONTROL") {
    DialogItemTemplate item;
    if (!expect(8)) return false;
    if (!ParseInt16(words[0], item.id)) return Fail(error, "bad control id");
    // The class must be a bare word. Whether such a class exists is not checked here.
    if (IsText(words[1]) || words[1].empty()) return Fail(error, "bad class name");
    item.className = words[1];
    if (!IsText(words[2])) return Fail(error, "control text must be quoted");
    item.text = words[2].substr(1);
    if (!ParseStyle(words[3], item.style)) return Fail(error, "bad control style");
    if (!ParseInt16(words[4], item.x) || !ParseInt16(words[5], item.y) || !ParseInt16(words[6], item.cx) ||
        !ParseInt16(words[7], item.cy) || item.cx < 0 || item.cy < 0)
      return Fail(error, "bad control rectangle");
    // Tested before the append, so the list never exceeds kMaxDialogItems.
    if (result.items.size() >= kMaxDialogItems) return Fail(error, "too many controls");
    result.items.push_back(std::move(item));
    return true;
  }
  error = "unknown keyword";
  return false;
}

}  // namespace

bool ParseDialogTemplate(std::string_view text, DialogTemplate& result, std::string* error) {
  result = DialogTemplate{};
  bool seenDialog = false;
  int lineNumber = 0;
  std::size_t start = 0;
  std::string reason;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Blank and comment lines count too, so the number matches the line in the source text.
    ++lineNumber;
    // Looked for before any word is read, so a NUL refuses the template even inside a comment
    // line.
    if (line.find('\0') != std::string_view::npos) {
      reason = "NUL byte";
      break;
    }
    LineReader reader(line);
    std::string keyword;
    if (!reader.Next(keyword, reason)) {
      if (!reason.empty()) break;
      continue;  // a blank line
    }
    // The rest of a comment is never split into words, so an unclosed quote in it does no harm.
    if (keyword[0] == '#') continue;
    if (!ParseLine(reader, keyword, result, seenDialog, reason)) break;
  }
  if (reason.empty() && !seenDialog) reason = "no DIALOG line", lineNumber = 0;
  if (reason.empty()) return true;
  if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + reason;
  result = DialogTemplate{};
  return false;
}

bool LoadDialogTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate& result) {
  // Templates are looked up for the program's own instance alone; any other handle fails at once.
  if (instance != platform::kProgramInstance) return false;
  const platform::EmbeddedResource* resource = platform::FindModuleResource(RT_DIALOG_ID, name);
  if (resource == nullptr || resource->data == nullptr) return false;
  // The length comes from the resource, so its data needs no terminating NUL.
  const std::string_view text(reinterpret_cast<const char*>(resource->data), resource->size);
  // The reason is dropped: the caller learns only that loading failed, the same as for a missing
  // resource.
  return ParseDialogTemplate(text, result, nullptr);
}

}  // namespace platform::user
