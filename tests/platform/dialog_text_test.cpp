// GDI text: the dialog font's metrics, extents, mnemonic prefixes, line
// breaking, and the pixels TextOut and DrawText put on an RGB target.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_target.h"
#include "platform/gdi/text_layout.h"
#include "platform/user/user.h"

namespace {

// Draws text into a plain memory buffer and reads the pixels back. The fixture fills the buffer
// with this flat grey and puts a DC with the dialog font on it; a test draws, and InkBox then
// finds what differs from the grey. The layout tests need no DC and call PrepareText and
// BreakLines directly. Expected positions come mostly from measured widths, so they follow the
// font in use, while the 13-pixel cell height is fixed. Tests that draw several cases paint the
// buffer grey again between them.
constexpr std::uint32_t kBackground = 0x00C0C0C0;

// A 200 x 60 grey buffer with a DC on it whose clip is the whole buffer.
class TextTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    pixels_.assign(static_cast<std::size_t>(kWidth) * kHeight, kBackground);
    dc_ = MakeDC({0, 0, kWidth, kHeight});
    font_ = CreateDialogFont("MS Sans Serif", 8, FALSE);
    SelectObject(dc_, font_);
    // Black is the pixel value 0, which the underline test looks for.
    SetTextColor(dc_, RGB(0, 0, 0));
  }
  // The DC goes first because GDI does not delete a font that is still selected into a DC.
  void TearDown() override {
    platform::gdi::ReleaseTargetDC(dc_);
    DeleteObject(font_);
  }

  // The DC draws through a pointer into pixels_, so the vector must not reallocate while a DC is
  // alive. Refilling it with assign at its present size keeps the storage where it is.
  HDC MakeDC(platform::gdi::ClipBox clip) {
    platform::gdi::PixelTarget target{pixels_.data(), kWidth, kWidth, kHeight};
    return platform::gdi::CreateTargetDC(target, 0, 0, clip, 0);
  }

  // Does no range check: x must be 0 to 199 and y 0 to 59.
  std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kWidth + x]; }

  // Bounding box of every pixel that is no longer the background.
  struct Ink {
    // Start values lie outside the buffer on the far side, so the first inked pixel sets all four.
    // Right and bottom are inclusive, unlike those of a RECT, and stay at -1 when nothing was
    // drawn.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Any() const { return right >= 0; }
  };
  // Goes by colour alone, so a pixel painted in exactly the background grey does not count as ink.
  Ink InkBox() const {
    Ink ink;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (At(x, y) != kBackground) {
          ink.left = std::min(ink.left, x);
          ink.top = std::min(ink.top, y);
          ink.right = std::max(ink.right, x);
          ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }

  static constexpr int kWidth = 200;
  static constexpr int kHeight = 60;
  std::vector<std::uint32_t> pixels_;
  HDC dc_ = 0;
  HFONT font_ = 0;
};

TEST_F(TextTarget, DialogFontHasTheClassicCell) {
  TEXTMETRIC metrics{};
  ASSERT_TRUE(GetTextMetrics(dc_, &metrics));
  EXPECT_EQ(metrics.tmHeight, 13);
  EXPECT_EQ(metrics.tmAveCharWidth, 6);
  EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
  EXPECT_GE(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
  // "Helv" is the same face.
  const HFONT helv = CreateDialogFont("Helv", 8, FALSE);
  SelectObject(dc_, helv);
  TEXTMETRIC helvMetrics{};
  ASSERT_TRUE(GetTextMetrics(dc_, &helvMetrics));
  EXPECT_EQ(helvMetrics.tmHeight, metrics.tmHeight);
  EXPECT_EQ(helvMetrics.tmAveCharWidth, metrics.tmAveCharWidth);
  // Puts the fixture's font back first, since helv cannot be deleted while selected.
  SelectObject(dc_, font_);
  DeleteObject(helv);
}

TEST_F(TextTarget, ExtentIsTheSumOfTheCharacters) {
  // The result packs the width into the low word and the height into the high word.
  const DWORD ab = GetTextExtent(dc_, "ab", 2);
  const DWORD a = GetTextExtent(dc_, "a", 1);
  const DWORD b = GetTextExtent(dc_, "b", 1);
  // Widths add up exactly, so no kerning is applied between a pair of characters.
  EXPECT_EQ(LOWORD(ab), LOWORD(a) + LOWORD(b));
  EXPECT_EQ(HIWORD(ab), 13);
  EXPECT_GT(LOWORD(GetTextExtent(dc_, "W", 1)), LOWORD(GetTextExtent(dc_, "i", 1)));
  // A count of -1 means the text runs to its terminating NUL.
  EXPECT_EQ(LOWORD(GetTextExtent(dc_, "abc", -1)), LOWORD(GetTextExtent(dc_, "abc", 3)));
  EXPECT_EQ(GetTextExtent(0, "abc", 3), 0u);
}

TEST(TextLayout, PrefixesMarkTheNextCharacter) {
  struct Case {
    const char* text;
    bool noPrefix;
    const char* shown;
    const char* marks;  // '1' under each underlined character
  };
  // In "&&&x" the first two signs make one literal & and the third marks the x, giving "&x" with
  // marks 01. A sign at the very end has nothing to mark and is dropped. With noPrefix the signs
  // are ordinary characters and nothing is marked.
  const Case cases[] = {
      {"&Old Password:", false, "Old Password:", "1000000000000"},
      {"a&&b", false, "a&b", "000"},
      {"&&&x", false, "&x", "01"},
      {"end&", false, "end", "000"},
      {"&Help", true, "&Help", "00000"},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const platform::gdi::PreparedText prepared =
        platform::gdi::PrepareText(c.text, static_cast<int>(std::strlen(c.text)), c.noPrefix);
    EXPECT_EQ(prepared.chars, c.shown);
    std::string marks;
    // The marks run parallel to the shown characters, not to the source text: "a&&b" has four
    // characters but three marks.
    for (std::uint8_t m : prepared.marked) marks.push_back(m ? '1' : '0');
    EXPECT_EQ(marks, c.marks);
  }
}

TEST(TextLayout, LinesBreakAtLineFeedsAndBetweenWords) {
  platform::gdi::FontFace& face = platform::gdi::FaceFor(8, false);
  // Widths are measured rather than written down, so the break points below hold whatever the
  // font's advances are.
  const int space = face.Advance(' ');
  const int word = platform::gdi::MeasureRun(face, "word", 4);
  struct Case {
    std::string text;
    int width;
    bool wordBreak;
    std::vector<std::string> lines;
  };
  // A width of 2 * word + space holds exactly two words, and one pixel less pushes the second to
  // the next line. Spaces at a break belong to neither line, however many there are. A word too
  // long for the width is split between characters, and even a width of 1 gets one character on
  // each line. CR LF counts as one break, so two in a row leave one empty line.
  const std::vector<Case> cases = {
      {"one\ntwo", 1000, false, {"one", "two"}},
      {"one\r\n\r\ntwo", 1000, false, {"one", "", "two"}},
      {"word word word", 2 * word + space, true, {"word word", "word"}},
      {"word word word", 2 * word + space - 1, true, {"word", "word", "word"}},
      {"word   word", word, true, {"word", "word"}},
      {"word word", 1000, true, {"word word"}},
      {"wordword", word, true, {"word", "word"}},
      {"a\nb", 1, true, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
    const auto lines = platform::gdi::BreakLines(face, c.text, c.width, c.wordBreak, false);
    std::vector<std::string> shown;
    // Lines are returned as a start and a length within the source text, so the strings are cut
    // out here for comparison.
    for (const auto& line : lines) shown.push_back(c.text.substr(static_cast<std::size_t>(line.start), line.length));
    EXPECT_EQ(shown, c.lines);
    for (const auto& line : lines)
      EXPECT_EQ(line.width, platform::gdi::MeasureRun(face, c.text.data() + line.start, line.length));
  }
  // The last argument asks for a single line: the line feed then stays as an ordinary character,
  // the width of 1 is ignored, and all three characters end up in one line.
  const auto single = platform::gdi::BreakLines(face, "a\nb", 1, true, true);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].length, 3);
}

TEST_F(TextTarget, TransparentTextInksOnlyInsideItsCell) {
  SetBkMode(dc_, TRANSPARENT);
  ASSERT_TRUE(TextOut(dc_, 10, 20, "Hello", 5));
  const Ink ink = InkBox();
  ASSERT_TRUE(ink.Any());
  const int width = LOWORD(GetTextExtent(dc_, "Hello", 5));
  EXPECT_GE(ink.left, 10);
  // Allows one pixel past the cell, whose last column is 10 + width - 1, whereas the vertical
  // bounds are strict.
  EXPECT_LE(ink.right, 10 + width);
  EXPECT_GE(ink.top, 20);
  EXPECT_LT(ink.bottom, 20 + 13);
  // Dark ink somewhere: the glyphs are drawn in the text colour.
  bool dark = false;
  // Looks at the low byte only, which is enough because grey and black have equal channels: the
  // background gives 0xC0, and a value under 0x40 takes nearly full ink. Paler pixels at glyph
  // edges do not count.
  for (int y = ink.top; y <= ink.bottom; ++y)
    for (int x = ink.left; x <= ink.right; ++x) dark = dark || (At(x, y) & 0xFF) < 0x40;
  EXPECT_TRUE(dark);
}

TEST_F(TextTarget, OpaqueTextFillsItsCellWithTheBackColour) {
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(255, 255, 255));
  TextOut(dc_, 5, 5, "ab", 2);
  const int width = LOWORD(GetTextExtent(dc_, "ab", 2));
  int white = 0;
  for (int y = 5; y < 5 + 13; ++y)
    for (int x = 5; x < 5 + width; ++x) white += At(x, y) == 0x00FFFFFF;
  // The glyphs cover part of the cell, so the check asks that more than half of it be white rather
  // than all.
  EXPECT_GT(white, width * 13 / 2);
  // These three pixels lie just outside the cell to the left, right and below, and show that the
  // fill stops at its edges.
  EXPECT_EQ(At(4, 5), kBackground);
  EXPECT_EQ(At(5 + width, 5), kBackground);
  EXPECT_EQ(At(5, 5 + 13), kBackground);
}

TEST_F(TextTarget, TextNeverLeavesTheClipOrTheTarget) {
  // The clip is given when a DC is made, so a narrower one needs a new DC, and the font has to be
  // selected into it again. TearDown releases this one.
  platform::gdi::ReleaseTargetDC(dc_);
  dc_ = MakeDC({20, 10, 60, 30});
  SelectObject(dc_, font_);
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(255, 255, 255));
  // The last position lies inside the clip of 20 to 60 by 10 to 30, which guarantees some ink.
  // Others start far off the buffer or above, left of or beyond the clip. Opaque mode puts the
  // cell fill to the test as well as the glyphs.
  const std::int16_t positions[][2] = {{0, 0}, {-30000, 5}, {15, -8}, {190, 55}, {32000, 32000}, {25, 12}};
  for (const auto& p : positions) TextOut(dc_, p[0], p[1], "WWWWWWWWWWWW", 12);
  const Ink ink = InkBox();
  ASSERT_TRUE(ink.Any());
  EXPECT_GE(ink.left, 20);
  EXPECT_GE(ink.top, 10);
  EXPECT_LT(ink.right, 60);
  EXPECT_LT(ink.bottom, 30);
}

TEST_F(TextTarget, DrawTextMeasuresWithCalcRect) {
  // Starts with no height: DT_CALCRECT works out the bottom from the number of lines and, with
  // DT_WORDBREAK, takes the given width of 100 as the limit. At least two lines are expected,
  // hence 26.
  RECT rect{0, 0, 100, 0};
  const std::int16_t height = DrawText(dc_, "one two three four five six seven", -1, &rect, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(height % 13, 0);
  EXPECT_GE(height, 26);
  EXPECT_EQ(rect.bottom, height);
  EXPECT_EQ(rect.right, 100);
  RECT single{10, 10, 10, 10};
  EXPECT_EQ(DrawText(dc_, "&Help", -1, &single, DT_CALCRECT | DT_SINGLELINE), 13);
  // A single line widens the empty rectangle to fit the text. The & takes no room, so the width is
  // that of "Help".
  EXPECT_EQ(single.right - single.left, LOWORD(GetTextExtent(dc_, "Help", 4)));
  EXPECT_EQ(InkBox().Any(), false);  // measuring draws nothing
}

TEST_F(TextTarget, DrawTextAlignsWithinTheRectangle) {
  SetBkMode(dc_, TRANSPARENT);
  const int width = LOWORD(GetTextExtent(dc_, "Mm", 2));
  struct Case {
    UINT format;
    int expectedLeft;  // where the text's cell starts
  };
  // The rectangle runs from 20 to 180, so 160 columns are shared out: a text 20 wide would start
  // at 20, at 90 or at 160.
  const Case cases[] = {{DT_LEFT, 20}, {DT_CENTER, 20 + (160 - width) / 2}, {DT_RIGHT, 180 - width}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // Wipes the previous case, whose ink would otherwise stretch the box found below.
    pixels_.assign(pixels_.size(), kBackground);
    RECT rect{20, 0, 180, 60};
    DrawText(dc_, "Mm", -1, &rect, c.format | DT_SINGLELINE | DT_VCENTER);
    const Ink ink = InkBox();
    ASSERT_TRUE(ink.Any());
    EXPECT_GE(ink.left, c.expectedLeft);
    // A glyph may begin a little to the right of its cell's edge, so two pixels of slack are
    // given.
    EXPECT_LE(ink.left, c.expectedLeft + 2);
    EXPECT_LE(ink.right, c.expectedLeft + width);
    // Vertically centred: the cell starts at (60 - 13) / 2.
    EXPECT_GE(ink.top, 23);
    EXPECT_LT(ink.bottom, 23 + 13);
  }
}

TEST_F(TextTarget, MnemonicIsUnderlinedUnlessPrefixesAreOff) {
  SetBkMode(dc_, TRANSPARENT);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc_, &metrics);
  // The rectangle's top is 10 and the baseline lies tmAscent below it; the underline is expected
  // one row further down.
  const int underlineRow = 10 + metrics.tmAscent + 1;
  const int hWidth = LOWORD(GetTextExtent(dc_, "H", 1));
  // True when every pixel of the row from `from` up to but not including `to` is pure black. It
  // reads the buffer at the time of the call, so the same lambda serves both drawings.
  auto solidRun = [&](int from, int to) {
    for (int x = from; x < to; ++x)
      if (At(x, underlineRow) != 0) return false;
    return true;
  };
  RECT rect{10, 10, 190, 50};
  DrawText(dc_, "&Help", -1, &rect, DT_LEFT);
  EXPECT_TRUE(solidRun(10, 10 + hWidth));
  pixels_.assign(pixels_.size(), kBackground);
  DrawText(dc_, "&Help", -1, &rect, DT_LEFT | DT_NOPREFIX);
  // With DT_NOPREFIX the & itself is drawn at the left, and the stretch that was solid before must
  // have a gap.
  EXPECT_FALSE(solidRun(10, 10 + hWidth));
}

TEST_F(TextTarget, DrawTextClipsToItsRectangle) {
  SetBkMode(dc_, TRANSPARENT);
  // Only 30 columns wide, so the text has to be cut at the right; the 14 rows have room for one
  // 13-pixel line.
  RECT rect{30, 10, 60, 24};
  DrawText(dc_, "a long line of text that does not fit", -1, &rect, DT_LEFT);
  const Ink ink = InkBox();
  ASSERT_TRUE(ink.Any());
  EXPECT_GE(ink.left, 30);
  EXPECT_LT(ink.right, 60);
  EXPECT_LT(ink.bottom, 24);
}

// What text writes on a window's buffer is noted as changed, so that the
// next present sends it, and nothing outside the clip is noted.
TEST_F(TextTarget, WhatTextWritesIsNotedAsChanged) {
  struct Case {
    const char* name;
    int originX, originY;
    platform::gdi::ClipBox clip;  // in buffer pixels
    int mode;
    bool drawText;  // DrawText into `rect`, else TextOut at its corner
    RECT rect;
    const char* text;
  };
  // The rows that use TextOut leave right and bottom at 0, as only the corner is read. With the
  // origin at 40, 15 the text's corner falls at that buffer pixel, so a clip starting at 45, 18
  // cuts its first five columns and three rows. The last row has 30 columns and 8 rows left before
  // the buffer ends, less than the height of a cell.
  const Case cases[] = {
      {"transparent", 0, 0, {0, 0, kWidth, kHeight}, TRANSPARENT, false, {10, 20, 0, 0}, "Hello"},
      {"opaque", 0, 0, {0, 0, kWidth, kHeight}, OPAQUE, false, {10, 20, 0, 0}, "Hello"},
      {"a mnemonic", 0, 0, {0, 0, kWidth, kHeight}, TRANSPARENT, true, {10, 10, 190, 50}, "&Help me"},
      {"cut by its rectangle", 0, 0, {0, 0, kWidth, kHeight}, TRANSPARENT, true, {30, 10, 60, 24},
       "a long line of text that does not fit"},
      {"moved origin and a clip box", 40, 15, {45, 18, 90, 28}, TRANSPARENT, false, {0, 0, 0, 0}, "WWWWWWWWWW"},
      {"past the buffer's corner", 0, 0, {0, 0, kWidth, kHeight}, TRANSPARENT, false, {170, 52, 0, 0}, "Wide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pixels_.assign(pixels_.size(), kBackground);
    // New for each case, so that boxes noted by an earlier one cannot cover for pixels missed in
    // this one.
    platform::gdi::ChangedArea changed;
    platform::gdi::PixelTarget target{pixels_.data(), kWidth, kWidth, kHeight, &changed};
    const HDC dc = platform::gdi::CreateTargetDC(target, c.originX, c.originY, c.clip, 0);
    SelectObject(dc, font_);
    SetBkMode(dc, c.mode);
    SetBkColor(dc, RGB(255, 255, 255));
    RECT rect = c.rect;
    if (c.drawText) {
      DrawText(dc, c.text, -1, &rect, DT_LEFT);
    } else {
      TextOut(dc, static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top), c.text,
              static_cast<std::int16_t>(std::strlen(c.text)));
    }
    platform::gdi::ReleaseTargetDC(dc);
    ASSERT_TRUE(InkBox().Any());
    // The checks below go through separate boxes, so an area that had fallen back to meaning
    // everything would prove nothing.
    ASSERT_FALSE(changed.Everything());
    // Boxes are half-open: the right and bottom edges are not part of them.
    auto noted = [&](int x, int y) {
      for (std::size_t i = 0; i < changed.Count(); ++i) {
        const platform::gdi::ChangedBox& box = changed[i];
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) return true;
      }
      return false;
    };
    int missed = 0;
    // First direction: each pixel that changed must lie in some box.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) missed += (At(x, y) != kBackground && !noted(x, y)) ? 1 : 0;
    EXPECT_EQ(missed, 0) << "pixels written but not noted";
    // Second direction: no box may reach past the clip, though it may cover pixels that kept their
    // colour.
    for (std::size_t i = 0; i < changed.Count(); ++i) {
      const platform::gdi::ChangedBox& box = changed[i];
      EXPECT_GE(box.left, c.clip.left);
      EXPECT_GE(box.top, c.clip.top);
      EXPECT_LE(box.right, c.clip.right);
      EXPECT_LE(box.bottom, c.clip.bottom);
      if (c.drawText) {  // DrawText clips to its rectangle too
        // The rectangle counts from the DC's origin and the boxes in buffer pixels, so the origin
        // is added before comparing.
        EXPECT_GE(box.left, rect.left + c.originX);
        EXPECT_GE(box.top, rect.top + c.originY);
        EXPECT_LE(box.right, rect.right + c.originX);
        EXPECT_LE(box.bottom, rect.bottom + c.originY);
      }
    }
  }
}

// With no font at all the process ends with one line on stderr.  The check
// runs in a fresh process with a font configuration that names no fonts.
// That process writes the configuration to a file of its own and removes it
// as it exits: runs of the test at the same time never share the file, and
// one that met another's half-written file would find the usual fonts.
TEST(TextDeathTest, NoFontIsAProcessLevelFailure) {
  // This style starts the test program anew for the child instead of just forking, so no font
  // loaded by an earlier test is there to be found.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Passes only if the child ends with code 1 and prints the message; trouble in setting up the
  // file exits with 2 and so cannot be taken for the expected failure. mkstemp writes the real
  // name over the X characters in config, which is static because the exit handler captures
  // nothing and runs when ordinary locals cannot be relied on. FONTCONFIG_FILE has to be set
  // before FaceFor, since fontconfig reads it when it loads its configuration.
  EXPECT_EXIT(
      {
        static std::string config = ::testing::TempDir() + "gourdlight-no-fonts-XXXXXX";
        const int descriptor = mkstemp(config.data());
        if (descriptor < 0) std::exit(2);
        std::atexit([] { unlink(config.c_str()); });
        const std::string_view text = "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
        const bool written = write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(descriptor);
        if (!written) std::exit(2);
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        platform::gdi::FaceFor(9, true);
      },
      ::testing::ExitedWithCode(1), "no sans-serif TrueType font");
}

}  // namespace
