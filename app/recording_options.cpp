// Reading the recording options.  Every value is checked whole: a number with
// anything after it, a size beyond the limits or a length of zero is an
// error, never a recording of something else than was asked for.
#include "app/recording_options.h"

#include "app/number_text.h"
#include "shell/run_modes.h"

namespace gourdlight::app {
namespace {

// Turns option words and their values into a RecordingRequest. The loop takes the arguments in
// pairs and checks each value alone; the tests after it judge the combination, which must wait
// because options may come in any order. The helpers signal a bad value with an empty optional or
// false, and ParseRecordingOptions turns that into the error text. The request is filled along the
// way, so after an error it may hold some of the options.
constexpr std::uint64_t kLongestMs = 24ull * 60 * 60 * 1000;
constexpr long kMostFrames = 1'000'000;
constexpr std::uint64_t kScreenshotAfterMs = 5'000;

std::string Quoted(const std::string& value) { return "\"" + value + "\""; }

// Seconds with up to three decimals ("10", "2.5", "0.05"), in milliseconds.
std::optional<std::uint64_t> Milliseconds(const std::string& text) {
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  // Both sides of a point need digits: ".5" and "5." are refused, while "5" alone has an empty
  // fraction and counts as zero thousandths.
  if (whole.empty() || fraction.size() > 3 || (point != std::string::npos && fraction.empty())) return std::nullopt;
  const std::optional<long> seconds = DigitsValue(whole, static_cast<long>(kLongestMs / 1000));
  // Zeros on the right turn the fraction into thousandths: "2.5" gives "500" and so 2500 ms,
  // "0.05" gives "050" and so 50 ms.
  const std::optional<long> thousandths =
      fraction.empty() ? 0 : DigitsValue(fraction + std::string(3 - fraction.size(), '0'), 999);
  if (!seconds || !thousandths) return std::nullopt;
  const std::uint64_t ms = static_cast<std::uint64_t>(*seconds) * 1000 + static_cast<std::uint64_t>(*thousandths);
  // The limit on whole seconds still lets "86400.5" through; the sum, 86400500 ms, is what exceeds
  // the day.
  if (ms > kLongestMs) return std::nullopt;
  return ms;
}

bool ReadSize(const std::string& text, int& width, int& height) {
  const std::size_t cross = text.find('x');
  if (cross == std::string::npos) return false;
  const std::optional<long> w = DigitsValue(text.substr(0, cross), kLargestWidth);
  const std::optional<long> h = DigitsValue(text.substr(cross + 1), kLargestHeight);
  if (!w || !h || *w < kSmallestSide || *h < kSmallestSide) return false;
  // Written only once both sides have passed, so a bad size leaves the caller's width and height
  // as they were.
  width = static_cast<int>(*w);
  height = static_cast<int>(*h);
  return true;
}

std::optional<std::time_t> ReadClock(const std::string& text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const std::optional<long> hours = DigitsValue(text.substr(0, 2), 23);
  const std::optional<long> minutes = DigitsValue(text.substr(3, 2), 59);
  const std::optional<long> seconds = DigitsValue(text.substr(6, 2), 59);
  if (!hours || !minutes || !seconds) return std::nullopt;
  // Seconds since midnight, from 0 to 86399: "01:02:03" gives 3600 + 120 + 3 = 3723.
  return static_cast<std::time_t>(*hours * 3600 + *minutes * 60 + *seconds);
}

std::string LengthError(const std::string& word, const std::string& value) {
  if (word == "--frames") {
    return "--frames needs a whole number of frames from 1 to " + std::to_string(kMostFrames) + ", not " +
           Quoted(value);
  }
  if (word == "--seconds") return "--seconds needs a length in seconds above 0, up to 86400, not " + Quoted(value);
  return "--after needs a time in seconds from 0 to 86400, not " + Quoted(value);
}

}  // namespace

int RecordingOptionValueCount(std::string_view word) {
  // Keep this list in step with the branches in ParseRecordingOptions: a word found only here ends
  // there as an unknown recording option.
  for (std::string_view ours : {"--record", "--screenshot", "--seconds", "--frames", "--after", "--size", "--clock"}) {
    if (word == ours) return 1;
  }
  return -1;
}

std::string ParseRecordingOptions(const std::vector<std::string>& arguments, const std::string& commandLine,
                                  RecordingRequest& request) {
  // These flags are needed because lengthMs and afterMs alone cannot tell a typed value from a
  // default; frames needs none, since a typed 0 is refused.
  bool seconds = false;
  bool after = false;
  std::string needsOutput;  // the first option that only a recording or a screenshot takes
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (i + 1 >= arguments.size()) return word + " needs a value";
    // The next argument is the value whatever it looks like: "--record --size" names a file
    // "--size".
    const std::string& value = arguments[++i];
    if (word == "--record" || word == "--screenshot") {
      const auto kind = word == "--record" ? RecordingRequest::Kind::Animation : RecordingRequest::Kind::Screenshot;
      // Repeating the same word is allowed and the last path wins; only mixing the two kinds is an
      // error.
      if (request.kind != RecordingRequest::Kind::None && request.kind != kind) {
        return "--record and --screenshot cannot be used together";
      }
      if (value.empty()) return word + " needs a file name";
      request.kind = kind;
      request.path = value;
      continue;
    }
    if (needsOutput.empty()) needsOutput = word;
    if (word == "--seconds") {
      const std::optional<std::uint64_t> ms = Milliseconds(value);
      // Zero is tested after conversion, so "0.000" is refused too, while "0.001" passes as 1 ms.
      // For --after, zero is valid.
      if (!ms || *ms == 0) return LengthError(word, value);
      request.lengthMs = *ms;
      seconds = true;
    } else if (word == "--frames") {
      const std::optional<long> frames = DigitsValue(value, kMostFrames);
      if (!frames || *frames == 0) return LengthError(word, value);
      request.frames = static_cast<int>(*frames);
    } else if (word == "--after") {
      const std::optional<std::uint64_t> ms = Milliseconds(value);
      if (!ms) return LengthError(word, value);
      request.afterMs = *ms;
      after = true;
    } else if (word == "--size") {
      if (!ReadSize(value, request.width, request.height)) {
        return "--size needs WIDTHxHEIGHT from 16x16 to 7680x4320, not " + Quoted(value);
      }
    } else if (word == "--clock") {
      request.clock = ReadClock(value);
      if (!request.clock) return "--clock needs a time of day HH:MM:SS, not " + Quoted(value);
    } else {
      return "unknown recording option " + Quoted(word);
    }
  }
  if (request.kind == RecordingRequest::Kind::None) {
    return needsOutput.empty() ? "" : needsOutput + " goes only with --record or --screenshot";
  }
  if (seconds && request.frames != 0) return "--seconds and --frames cannot be used together";
  if (request.kind == RecordingRequest::Kind::Screenshot) {
    if (seconds || request.frames != 0) return "a screenshot has no length: --seconds and --frames go with --record";
    // Only an absent --after gets the default; an explicit "--after 0" stays 0.
    if (!after) request.afterMs = kScreenshotAfterMs;
  }
  if (!commandLine.empty() && ChooseRunMode(commandLine.c_str()) != RunMode::Saver) {
    // The std::string on the second operand makes this a string concatenation; the conditional
    // before it yields only a plain character pointer.
    return (request.kind == RecordingRequest::Kind::Animation ? "--record" : "--screenshot") +
           std::string(" shows the saver, not ") + Quoted(commandLine);
  }
  return {};
}

}  // namespace gourdlight::app
