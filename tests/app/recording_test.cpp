// Recordings seen from outside: the real program writes a GIF or a PNG, and
// the test decodes it with giflib or libpng and holds it against the saver
// run here on the headless screen with the same settings, clock and size.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "render/offscreen_surface.h"
#include "tests/app/program_runner.h"
#include "tests/support/gif_decoding.h"
#include "tests/shell/default_saver_fixture.h"

namespace gourdlight::app {
namespace {

using testing::DecodedGif;
using testing::DecodeGif;
using testing::GifFrame;
using testing::RunProgram;

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr char kClock[] = "00:33:20";  // 2000 seconds: figures in view within the first second
constexpr std::time_t kClockSeconds = 2000;
constexpr char kSettings[] =
    "[ScreenSaver.Gourdlight]\nRefresh Speed=50\nJack-O-Lanterns=6\nPumpkins=6\nWitches=2\nHarvest Moon=2\n";

// A PNG read back as 0x00RRGGBB pixels; empty when it cannot be read.
std::vector<std::uint32_t> ReadPng(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint32_t>(bytes[i * 3] << 16 | bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2]);
  }
  return pixels;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int DifferingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  return differing;
}

class RecordingTest : public SaverTest {
 protected:
  void SetUp() override {
    SaverTest::SetUp();
    Profile().WriteFile("control.ini", kSettings);
  }

  std::vector<std::string> Arguments(std::vector<std::string> words) const {
    words.insert(words.end(), {"--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--clock", kClock});
    return words;
  }

  // The saver of the same settings, clock and size, started here.
  void StartTheSameSaver() {
    UseScreenSize(kWidth, kHeight);
    platform::SetCalendarClockForTesting(kClockSeconds);
    StartSaver();
  }
};

TEST_F(RecordingTest, GifHoldsEveryTickOfTheSaverPixelForPixelUnderItsIdentityPalette) {
  const std::string path = Profile().PathOf("saver.gif");
  constexpr int kFrames = 40;
  ASSERT_EQ(RunProgram(Arguments({"--record", path, "--frames", std::to_string(kFrames)})), 0);
  const DecodedGif gif = DecodeGif(path);
  ASSERT_TRUE(gif.read);
  EXPECT_EQ(gif.width, kWidth);
  EXPECT_EQ(gif.height, kHeight);
  EXPECT_TRUE(gif.loopsForever);
  EXPECT_EQ(gif.TotalDelay(), kFrames * 5) << "40 periods of 50 ms";

  StartTheSameSaver();
  ASSERT_EQ(gif.colours.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& entry = identityPalette.logPalette.palPalEntry[i];
    EXPECT_EQ(gif.colours[i], static_cast<std::uint32_t>(entry.peRed << 16 | entry.peGreen << 8 | entry.peBlue))
        << "colour " << i;
  }
  // Every tick: the frame showing at that moment, drawn over the ones before,
  // is the screen of the saver at that tick.  A frame starts at the sum of
  // the delays before it; ticks with no change add no frame.
  std::size_t frame = 0;
  int frameStartMs = 0;
  int expectedFrames = 1;
  std::vector<std::uint32_t> before;
  for (int tick = 0; tick < kFrames; ++tick) {
    const int nowMs = tick * 50;
    if (tick > 0) PumpMessagesFor(50);
    while (frame + 1 < gif.frames.size() && frameStartMs + gif.frames[frame].delay * 10 <= nowMs) {
      frameStartMs += gif.frames[frame].delay * 10;
      ++frame;
    }
    const std::vector<std::uint32_t> screen = Screenshot();
    if (tick > 0 && screen != before) ++expectedFrames;
    before = screen;
    ASSERT_EQ(DifferingPixels(gif.Composed(frame), screen), 0) << "tick " << tick << ", frame " << frame;
  }
  EXPECT_EQ(static_cast<int>(gif.frames.size()), expectedFrames);
  // Only the first frame needs the whole screen here: the sky stays still.
  int partial = 0;
  for (const GifFrame& f : gif.frames) partial += f.width * f.height < kWidth * kHeight;
  EXPECT_GT(partial, 0);
}

TEST_F(RecordingTest, DelaysAddUpToTheAskedLength) {
  struct Case {
    const char* refresh;
    std::vector<std::string> length;
    int hundredths;
  };
  const Case cases[] = {
      {"50", {"--seconds", "2"}, 200},
      // 35 ms is 3.5 hundredths: the remainders carry, so 3 and 4 alternate.
      {"35", {"--seconds", "2"}, 200},
      {"35", {"--frames", "10"}, 35},
      {"7", {"--seconds", "0.5"}, 50},
      {"50", {"--seconds", "1", "--after", "3"}, 100},
      // A setting given for the run counts over control.ini's.
      {"50", {"--frames", "10", "--refresh-speed", "35"}, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("refresh ") + c.refresh + " " + c.length[0] + " " + c.length[1]);
    Profile().WriteFile("control.ini", std::string("[ScreenSaver.Gourdlight]\nRefresh Speed=") + c.refresh +
                                           "\nJack-O-Lanterns=6\nPumpkins=6\nWitches=2\n");
    const std::string path = Profile().PathOf("length.gif");
    std::vector<std::string> words{"--record", path};
    words.insert(words.end(), c.length.begin(), c.length.end());
    ASSERT_EQ(RunProgram(Arguments(words)), 0);
    const DecodedGif gif = DecodeGif(path);
    ASSERT_TRUE(gif.read);
    EXPECT_EQ(gif.TotalDelay(), c.hundredths);
    if (std::string(c.refresh) == "35") {
      bool carried = false;
      for (const GifFrame& f : gif.frames) carried |= f.delay == 4;
      EXPECT_TRUE(carried);
    }
  }
}

TEST_F(RecordingTest, ARecordingOutlastsTheHeadlessRunsTimeLimit) {
  // The headless saver ends by itself after 10 virtual minutes; a recording
  // runs as long as it was asked to and ends with 0.
  const std::string path = Profile().PathOf("long.gif");
  ASSERT_EQ(RunProgram({"--record", path, "--seconds", "630", "--size", "16x16"}), 0);
  const DecodedGif gif = DecodeGif(path);
  ASSERT_TRUE(gif.read);
  EXPECT_EQ(gif.TotalDelay(), 63'000);
}

TEST_F(RecordingTest, SameClockAndSettingsMakeTheSameBytes) {
  const std::string first = Profile().PathOf("first.gif");
  const std::string second = Profile().PathOf("second.gif");
  ASSERT_EQ(RunProgram(Arguments({"--record", first, "--seconds", "1.5"})), 0);
  ASSERT_EQ(RunProgram(Arguments({"--record", second, "--seconds", "1.5"})), 0);
  const std::string bytes = ReadWholeFile(first);
  EXPECT_GT(bytes.size(), 1000u);
  EXPECT_TRUE(bytes == ReadWholeFile(second));

  // The clock is what placement reads: another second places the figures elsewhere.
  const std::string other = Profile().PathOf("other.gif");
  ASSERT_EQ(RunProgram({"--record", other, "--seconds", "1.5", "--size", "320x200", "--clock", "00:33:21"}), 0);
  EXPECT_FALSE(bytes == ReadWholeFile(other));
}

TEST_F(RecordingTest, ScreenshotIsTheScreenOfThatMoment) {
  const std::string path = Profile().PathOf("moment.png");
  ASSERT_EQ(RunProgram(Arguments({"--screenshot", path, "--after", "1.5"})), 0);
  int width = 0;
  int height = 0;
  const std::vector<std::uint32_t> picture = ReadPng(path, width, height);
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  StartTheSameSaver();
  PumpMessagesFor(1500);
  const std::vector<std::uint32_t> screen = Screenshot();
  EXPECT_EQ(DifferingPixels(picture, screen), 0);
  PumpMessagesFor(50);
  EXPECT_GT(DifferingPixels(picture, Screenshot()), 0) << "the figures move: the moment matters";
}

TEST_F(RecordingTest, ProgressStaysOffStandardErrorWhenItIsNoTerminal) {
  const std::string path = Profile().PathOf("quiet.gif");
  const std::string errors = Profile().PathOf("errors.txt");
  ASSERT_EQ(RunProgram({"--record", path, "--frames", "400", "--size", "640x360"}, errors), 0);
  EXPECT_EQ(ReadWholeFile(errors), "");
}

}  // namespace
}  // namespace gourdlight::app
