// What a web page's address asks for, after its "?":
//
//   (nothing), s     the saver
//   c                the configuration dialog
//   scale=N          every pixel as N x N device pixels (1..8); without it
//                    the desktop's automatic rule
//   size=WxH         a screen of that size instead of the page's
//   clock=HH:MM:SS   the calendar clock the scene's placement reads
//   after=SECONDS    a still moment: the page then shows exactly the frame
//                    that "--screenshot FILE --after SECONDS" writes with the
//                    same size and clock, and stays there
//
// Words are joined by "&".  size, clock and after take the values, limits
// and meaning of the recording options of the same names.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace gourdlight::app {

struct PageRequest {
  std::string commandLine = "/s";
  int scale = 0;  // 0: automatic
  int width = 0;  // 0: the page's size
  int height = 0;
  std::optional<std::time_t> clock;
  std::optional<std::uint64_t> stillAtMs;
};

// Reads the query (without its "?").  Returns "" or a one-line error, such as
// an unknown word or a value out of range; `request` is then not to be used.
std::string ParsePageQuery(std::string_view query, PageRequest& request);

}  // namespace gourdlight::app
