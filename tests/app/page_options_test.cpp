// Reading a web page's query: what each good one asks for, and the one line
// each wrong one gets.
#include <gtest/gtest.h>

#include <string>

#include "app/web/page_options.h"

namespace gourdlight::app {
namespace {

// Runs page queries through ParsePageQuery, which returns an error text, empty on success, and
// fills in a PageRequest. Each row starts from a fresh request, so a value cannot linger from the
// row before. Absent numbers read as 0, while the optional clock and time are mapped to -1 for
// comparing, which keeps "after=0" apart from no "after" at all.
TEST(PageOptions, GoodQueriesAskForWhatTheySay) {
  struct Case {
    const char* query;
    const char* commandLine;
    int scale, width, height;
    long clock;          // -1: not fixed
    long long stillAtMs;  // -1: real time
  };
  // Without s or c the command is "/s". The clock counts seconds since midnight, so 21:30:05 is
  // 77405, and "after" turns 2.5 seconds into 2500 ms. "%3A" is decoded to a colon, and the empty
  // piece in "&&" is skipped.
  const Case cases[] = {
      {"", "/s", 0, 0, 0, -1, -1},
      {"s", "/s", 0, 0, 0, -1, -1},
      {"c", "/c", 0, 0, 0, -1, -1},
      {"c&scale=2", "/c", 2, 0, 0, -1, -1},
      {"size=640x480&clock=21:30:05&after=2.5", "/s", 0, 640, 480, 21 * 3600 + 30 * 60 + 5, 2500},
      {"clock=21%3A30%3A05", "/s", 0, 0, 0, 21 * 3600 + 30 * 60 + 5, -1},
      {"after=0&&size=16x16", "/s", 0, 16, 16, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    PageRequest request;
    ASSERT_EQ(ParsePageQuery(c.query, request), "");
    EXPECT_EQ(request.commandLine, c.commandLine);
    EXPECT_EQ(request.scale, c.scale);
    EXPECT_EQ(request.width, c.width);
    EXPECT_EQ(request.height, c.height);
    EXPECT_EQ(request.clock.has_value() ? static_cast<long>(*request.clock) : -1L, c.clock);
    EXPECT_EQ(request.stillAtMs.has_value() ? static_cast<long long>(*request.stillAtMs) : -1LL, c.stillAtMs);
  }
}

TEST(PageOptions, WrongQueriesSayWhatIsWrong) {
  struct Case {
    const char* query;
    const char* error;
  };
  // The flag c takes no value, so "c=1" is unknown as a whole. The cut-off escape in "21%3" is
  // quoted as it came.
  const Case cases[] = {
      {"x", "the page does not know \"x\" (it knows s, c, scale=, size=, clock= and after=)"},
      {"c=1", "the page does not know \"c=1\" (it knows s, c, scale=, size=, clock= and after=)"},
      {"s&c", "the page shows one thing: give s or c, not both"},
      {"scale=9", "scale needs a number from 1 to 8, not \"9\""},
      {"scale=", "scale needs a number from 1 to 8, not \"\""},
      {"size=8x8", "size needs WIDTHxHEIGHT from 16x16 to 7680x4320, not \"8x8\""},
      {"clock=25:00:00", "clock needs a time of day HH:MM:SS, not \"25:00:00\""},
      {"after=-1", "after needs a time in seconds from 0 to 86400, not \"-1\""},
      {"clock=21%3", "clock needs a time of day HH:MM:SS, not \"21%3\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    PageRequest request;
    EXPECT_EQ(ParsePageQuery(c.query, request), c.error);
  }
}

}  // namespace
}  // namespace gourdlight::app
