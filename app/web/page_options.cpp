// Reading a page's query.  The values shared with the recording options are
// checked by the same code, so a page and a screenshot asked for the same
// size, clock and moment agree on what they mean.
#include "app/web/page_options.h"

#include <vector>

#include "app/number_text.h"
#include "app/recording_options.h"

namespace gourdlight::app {
namespace {

constexpr long kLargestScale = 8;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%3A" and the like as the characters they stand for; a "%" that starts no
// escape stays as it is, and then makes the value wrong, not something else.
std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string ParsePageQuery(std::string_view query, PageRequest& request) {
  request = PageRequest{};
  // The recording options' own words, given to their parser as a screenshot.
  std::vector<std::string> recordingWords{"--screenshot", "page"};
  bool sized = false, clocked = false, still = false, modeGiven = false;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string word = Decoded(query.substr(0, end));
    query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    if (word.empty()) continue;
    const std::size_t equals = word.find('=');
    const std::string key = word.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
    if ((key == "s" || key == "c") && equals == std::string::npos) {
      if (modeGiven) return "the page shows one thing: give s or c, not both";
      modeGiven = true;
      request.commandLine = "/" + key;
    } else if (key == "scale" && equals != std::string::npos) {
      const std::optional<long> scale = DigitsValue(value, kLargestScale);
      if (!scale || *scale < 1) return "scale needs a number from 1 to 8, not \"" + value + "\"";
      request.scale = static_cast<int>(*scale);
    } else if ((key == "size" || key == "clock" || key == "after") && equals != std::string::npos) {
      recordingWords.push_back("--" + key);
      recordingWords.push_back(value);
      sized = sized || key == "size";
      clocked = clocked || key == "clock";
      still = still || key == "after";
    } else {
      return "the page does not know \"" + word + "\" (it knows s, c, scale=, size=, clock= and after=)";
    }
  }
  RecordingRequest recording;
  std::string error = ParseRecordingOptions(recordingWords, "", recording);
  if (!error.empty()) {
    // The recording parser names its options with dashes; the page's have none.
    for (std::size_t at = error.find("--"); at != std::string::npos; at = error.find("--", at)) error.erase(at, 2);
    return error;
  }
  if (sized) {
    request.width = recording.width;
    request.height = recording.height;
  }
  if (clocked) request.clock = recording.clock;
  if (still) request.stillAtMs = recording.afterMs;
  return {};
}

}  // namespace gourdlight::app
