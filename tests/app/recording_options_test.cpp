// Reading the recording options: what a good command line asks for, and the
// one line that each wrong one gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "app/recording_options.h"

namespace gourdlight::app {
namespace {

// The word lists here mostly go straight to ParseRecordingOptions through this helper, which hands
// back the request together with the error text. The first test instead starts from argv and
// ParseOptions, to check how the recording words are split from the saver's own command line. Each
// call fills a fresh request and overwrites the error, so one string serves several calls and no
// value carries over from an earlier one.
RecordingRequest Parse(std::vector<std::string> words, std::string& error, const std::string& commandLine = "") {
  RecordingRequest request;
  error = ParseRecordingOptions(words, commandLine, request);
  return request;
}

TEST(RecordingOptions, AreTakenOffTheCommandLineWithTheirValues) {
  // "/s" stands between two option pairs on purpose: the pairs must be lifted out around it, in
  // their order, and leave it alone in commandLine.
  const char* argv[] = {"gourdlight", "--record", "a.gif", "/s", "--size", "640x480"};
  const ProgramOptions options = ParseOptions(6, argv);
  EXPECT_EQ(options.error, "");
  EXPECT_EQ(options.commandLine, "/s");
  EXPECT_EQ(options.recordingOptions, (std::vector<std::string>{"--record", "a.gif", "--size", "640x480"}));

  // "--seconds" is the last word, so nothing is left to be its value.
  const char* missing[] = {"gourdlight", "--seconds"};
  EXPECT_EQ(ParseOptions(2, missing).error, "--seconds needs a value");
}

TEST(RecordingOptions, GoodValuesAskForWhatTheySay) {
  std::string error;
  RecordingRequest request = Parse({"--record", "out.gif"}, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(request.kind, RecordingRequest::Kind::Animation);
  EXPECT_EQ(request.path, "out.gif");
  EXPECT_EQ(request.width, 1280);
  EXPECT_EQ(request.height, 720);
  EXPECT_EQ(request.lengthMs, 10'000u);
  // Zero frames means that no count was asked for, so the length in milliseconds holds.
  EXPECT_EQ(request.frames, 0);
  EXPECT_EQ(request.afterMs, 0u);
  EXPECT_FALSE(request.clock.has_value());

  // "--seconds" before "--record" shows that order does not matter. 2.05 s becomes 2050 ms, and
  // the size is the largest one accepted.
  request = Parse({"--seconds", "2.05", "--record", "out.gif", "--size", "7680x4320", "--clock", "23:59:59",
                   "--after", "0.5"},
                  error, "/S");
  EXPECT_EQ(error, "");
  EXPECT_EQ(request.lengthMs, 2050u);
  EXPECT_EQ(request.width, 7680);
  EXPECT_EQ(request.height, 4320);
  // This is 86399, the last second of a day. An empty clock would compare unequal, so the line
  // also checks that one was set.
  EXPECT_EQ(request.clock, 23 * 3600 + 59 * 60 + 59);
  EXPECT_EQ(request.afterMs, 500u);

  request = Parse({"--record", "out.gif", "--frames", "25", "--size", "16x16"}, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(request.frames, 25);
  EXPECT_EQ(request.width, 16);

  request = Parse({"--screenshot", "shot.png"}, error, "s");
  EXPECT_EQ(error, "");
  EXPECT_EQ(request.kind, RecordingRequest::Kind::Screenshot);
  // Without "--after" a screenshot waits 5 seconds, while a recording starts at 0.
  EXPECT_EQ(request.afterMs, 5'000u);

  request = Parse({}, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(request.kind, RecordingRequest::Kind::None);
}

TEST(RecordingOptions, WrongOnesGetOneClearLine) {
  struct Case {
    std::vector<std::string> words;
    std::string commandLine;
    std::string error;
  };
  // The range messages end in the rejected word, which each case adds in quotes.
  const std::string seconds = "--seconds needs a length in seconds above 0, up to 86400, not ";
  const std::string frames = "--frames needs a whole number of frames from 1 to 1000000, not ";
  const std::string size = "--size needs WIDTHxHEIGHT from 16x16 to 7680x4320, not ";
  // Several cases sit just past a limit: 86400.001 is one millisecond too long, and 1.2345 has a
  // digit finer than a millisecond. "0000000001" is refused although its value, 1, is in range, so
  // the form of the word counts too.
  const Case cases[] = {
      {{"--record", ""}, "", "--record needs a file name"},
      {{"--record", "a.gif", "--screenshot", "b.png"}, "", "--record and --screenshot cannot be used together"},
      {{"--record", "a.gif", "--seconds", "1", "--frames", "3"}, "", "--seconds and --frames cannot be used together"},
      {{"--screenshot", "b.png", "--frames", "3"}, "",
       "a screenshot has no length: --seconds and --frames go with --record"},
      {{"--size", "320x200"}, "", "--size goes only with --record or --screenshot"},
      {{"--record", "a.gif", "--seconds", "0"}, "", seconds + "\"0\""},
      {{"--record", "a.gif", "--seconds", "1.2345"}, "", seconds + "\"1.2345\""},
      {{"--record", "a.gif", "--seconds", "86400.001"}, "", seconds + "\"86400.001\""},
      {{"--record", "a.gif", "--seconds", "5."}, "", seconds + "\"5.\""},
      {{"--record", "a.gif", "--frames", "1000001"}, "", frames + "\"1000001\""},
      {{"--record", "a.gif", "--frames", "+3"}, "", frames + "\"+3\""},
      {{"--record", "a.gif", "--frames", "0000000001"}, "", frames + "\"0000000001\""},
      {{"--record", "a.gif", "--after", "-1"}, "", "--after needs a time in seconds from 0 to 86400, not \"-1\""},
      {{"--record", "a.gif", "--size", "1280X720"}, "", size + "\"1280X720\""},
      {{"--record", "a.gif", "--size", "0x0"}, "", size + "\"0x0\""},
      {{"--record", "a.gif", "--size", "16x"}, "", size + "\"16x\""},
      {{"--record", "a.gif", "--clock", "12:60:00"}, "", "--clock needs a time of day HH:MM:SS, not \"12:60:00\""},
      {{"--record", "a.gif", "--clock", "1:00:00"}, "", "--clock needs a time of day HH:MM:SS, not \"1:00:00\""},
      {{"--record", "a.gif"}, "/c", "--record shows the saver, not \"/c\""},
      {{"--screenshot", "a.png"}, "/s x", "--screenshot shows the saver, not \"/s x\""},
  };
  for (const Case& c : cases) {
    std::string error;
    Parse(c.words, error, c.commandLine);
    // The whole text is compared, so a second message or a changed word fails the case.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace gourdlight::app
