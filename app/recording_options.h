// The options that make the program record the saver on a virtual screen
// instead of showing it:
//
//   --record FILE.gif      an animated GIF of the saver
//   --seconds N            how long a recording runs, in virtual seconds
//                          (default 10; decimals allowed)
//   --frames N             or how many frame periods it holds
//   --screenshot FILE.png  one frame as a PNG picture instead
//   --after SECONDS        when the screenshot is taken (default 5) or the
//                          recording starts (default 0)
//   --size WxH             the virtual screen, 16x16 to 7680x4320 (default
//                          1280x720)
//   --clock HH:MM:SS       the calendar clock the scene's placement reads,
//                          that time of 1 January 1970 (UTC), so that a
//                          recording can be made again byte for byte
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gourdlight::app {

struct RecordingRequest {
  enum class Kind { None, Animation, Screenshot };
  Kind kind = Kind::None;
  std::string path;
  int width = 1280;
  int height = 720;
  std::uint64_t lengthMs = 10'000;  // an animation's length, unless `frames` counts it instead
  int frames = 0;                    // 0: the length is `lengthMs`
  std::uint64_t afterMs = 0;
  std::optional<std::time_t> clock;
};

inline constexpr int kSmallestSide = 16;
inline constexpr int kLargestWidth = 7680;
inline constexpr int kLargestHeight = 4320;

// How many values follow `word` when it is one of the options above (each
// takes one), or -1 when it is not one of them.
int RecordingOptionValueCount(std::string_view word);

// Reads the options (the words with their values, in command-line order) and
// checks that they fit together and with the saver's command line, which
// must be empty or the saver's switch.  Returns "" or a one-line error.
std::string ParseRecordingOptions(const std::vector<std::string>& arguments, const std::string& commandLine,
                                  RecordingRequest& request);

}  // namespace gourdlight::app
