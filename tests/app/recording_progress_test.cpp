// The progress bar by a clock the test sets: silent off a terminal and for
// the first second, then frames done of all and the size, redrawn in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/recording_progress.h"

namespace gourdlight::app {
namespace {

struct Drawing {
  std::FILE* file = std::tmpfile();
  double now = 100.0;
  ~Drawing() { std::fclose(file); }
  std::string Text() const {
    std::fflush(file);
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
  }
};

TEST(RecordingProgress, DrawsOnlyOnATerminalAndAfterTheFirstSecond) {
  for (bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "terminal" : "no terminal");
    Drawing drawing;
    RecordingProgress progress(drawing.file, terminal, [&] { return drawing.now; });
    drawing.now += 0.9;
    progress.Update(5, 40, 900);
    EXPECT_EQ(drawing.Text(), "") << "the first second stays quiet";
    drawing.now += 0.6;
    progress.Update(10, 40, 1536);
    drawing.now += 0.05;
    progress.Update(11, 40, 1600);  // too soon to draw again
    drawing.now += 0.1;
    progress.Update(40, 40, 3 * 1024 * 1024);
    progress.Finish();
    const std::string expected = "\rrecording [#######-----------------------] 10/40 frames, 1.5 KB "
                                 "\rrecording [##############################] 40/40 frames, 3.0 MB \n";
    EXPECT_EQ(drawing.Text(), terminal ? expected : "");
  }
}

TEST(RecordingProgress, AQuickRecordingLeavesNothing) {
  Drawing drawing;
  RecordingProgress progress(drawing.file, true, [&] { return drawing.now; });
  progress.Update(40, 40, 5000);
  progress.Finish();
  EXPECT_EQ(drawing.Text(), "");
}

}  // namespace
}  // namespace gourdlight::app
