// Dialog templates: the four embedded templates read back exactly, and
// malformed templates are refused without building anything.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/kernel/module_resources.h"
#include "platform/user/dialogs/dialog_template.h"
#include "platform/user/user.h"

namespace {

using platform::user::DialogTemplate;
using platform::user::LoadDialogTemplate;
using platform::user::ParseDialogTemplate;

// Both bits that a control in the embedded templates must carry. It serves as a mask in the header
// test and as the common part of the expected styles in the control table.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Checks the header fields and the control count, which also catches a control lost or added at
// the end of a template. Inside the loop a failed ASSERT leaves the whole test, so the rows after
// it go unchecked.
TEST(DialogTemplate, EmbeddedTemplatesHaveTheirHeaders) {
  struct Case {
    WORD id;
    DWORD style;
    std::int16_t x, y, cx, cy;
    const char* caption;
    const char* face;
    std::size_t controls;
  };
  // The first three styles are equal; 2003 differs from them by 0x10000000, which is WS_VISIBLE.
  const Case cases[] = {
      {2000, 0x80C800C0, 8, 16, 174, 79, "Change Password", "MS Sans Serif", 9},
      {2001, 0x80C800C0, 250, 175, 170, 96, "<name of screensaver>", "MS Sans Serif", 6},
      {2002, 0x80C800C0, 8, 16, 174, 79, "<name of screen saver>", "MS Sans Serif", 3},
      {2003, 0x90C800C0, 34, 32, 391, 266, "Gourdlight", "Helv", 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    DialogTemplate dialog;
    ASSERT_TRUE(LoadDialogTemplate(platform::kProgramInstance, MAKEINTRESOURCE(c.id), dialog));
    EXPECT_EQ(dialog.style, c.style);
    EXPECT_EQ(dialog.x, c.x);
    EXPECT_EQ(dialog.y, c.y);
    EXPECT_EQ(dialog.cx, c.cx);
    EXPECT_EQ(dialog.cy, c.cy);
    EXPECT_EQ(dialog.caption, c.caption);
    EXPECT_EQ(dialog.faceName, c.face);
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.items.size(), c.controls);
    // Comparing with the whole mask demands both bits; a test for nonzero would let a control
    // through that has WS_CHILD but is not visible.
    for (const auto& item : dialog.items) EXPECT_EQ(item.style & kChild, kChild) << item.id;
  }
}

// Looks controls up by their place in the template, not by id: several statics share the id -1,
// and the Tab order follows the template order.
TEST(DialogTemplate, EmbeddedControlsKeepTheirOrderAndFields) {
  struct Case {
    WORD dialog;
    std::size_t index;
    std::int16_t id;
    const char* className;
    const char* text;
    DWORD style;
    std::int16_t x, y, cx, cy;
  };
  // A sample of controls, with index counted from 0, so 2003/42 is the last of that dialog's 43.
  // SS_LEFT, ES_LEFT, BS_PUSHBUTTON and SBS_HORZ are all zero and add no bits; they only name the
  // kind of control.
  const Case cases[] = {
      {2001, 0, -1, "STATIC",
       "The screen saver you are using is password protected.  You must type in the screen saver password to turn "
       "off the screen saver.",
       kChild | SS_LEFT | WS_GROUP, 31, 3, 140, 40},
      {2001, 2, 107, "EDIT", "", kChild | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 71, 45, 80, 14},
      {2001, 5, 108, "STATIC", "", kChild | SS_ICON, 3, 3, 32, 32},
      {2002, 1, -1, "STATIC", "Incorrect password;\n\nCheck your screen saver password and try again.",
       kChild | SS_LEFT | WS_GROUP, 40, 3, 130, 40},
      {2002, 0, 108, "STATIC", "", kChild | SS_ICON, 3, 3, 0, 0},
      {2000, 4, 102, "STATIC", "&Retype New Password:", kChild | SS_LEFT | WS_GROUP, 4, 39, 80, 14},
      {2000, 7, 109, "BUTTON", "&Help", kChild | BS_PUSHBUTTON | WS_TABSTOP, 64, 59, 40, 14},
      {2003, 0, -1, "STATIC", "&Refresh rate", kChild | SS_LEFT, 205, 33, 44, 8},
      {2003, 1, 101, "EDIT", "", kChild | ES_LEFT | WS_BORDER | WS_TABSTOP, 255, 30, 17, 12},
      {2003, 7, 1007, "BUTTON", "None", kChild | BS_AUTORADIOBUTTON | WS_GROUP, 230, 97, 34, 10},
      {2003, 14, 1008, "SCROLLBAR", "", kChild | SBS_HORZ | WS_TABSTOP, 42, 138, 122, 8},
      {2003, 40, 1, "BUTTON", "OK", kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 317, 9, 67, 16},
      {2003, 42, -1, "STATIC", "#100", kChild | SS_ICON, 14, 8, 18, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dialog) + "/" + std::to_string(c.index));
    DialogTemplate dialog;
    ASSERT_TRUE(LoadDialogTemplate(platform::kProgramInstance, MAKEINTRESOURCE(c.dialog), dialog));
    // Must stay an ASSERT, since the subscript below is undefined for an index past the end.
    ASSERT_LT(c.index, dialog.items.size());
    const auto& item = dialog.items[c.index];
    EXPECT_EQ(item.id, c.id);
    EXPECT_EQ(item.className, c.className);
    EXPECT_EQ(item.text, c.text);
    EXPECT_EQ(item.style, c.style);
    EXPECT_EQ(item.x, c.x);
    EXPECT_EQ(item.y, c.y);
    EXPECT_EQ(item.cx, c.cx);
    EXPECT_EQ(item.cy, c.cy);
  }
}

// Without ES_AUTOHSCROLL an edit box takes only as much typed text as fits its width, so adding
// the style to a template would change what can be entered.
TEST(DialogTemplate, NoAutomaticScrollingInAnyEditBox) {
  for (WORD id : {2000, 2001, 2003}) {
    DialogTemplate dialog;
    ASSERT_TRUE(LoadDialogTemplate(platform::kProgramInstance, MAKEINTRESOURCE(id), dialog));
    for (const auto& item : dialog.items)
      if (item.className == "EDIT") {
        EXPECT_EQ(item.style & ES_AUTOHSCROLL, 0u) << id << "/" << item.id;
      }
  }
}

TEST(DialogTemplate, MissingTemplatesAndOtherModulesAreNotFound) {
  DialogTemplate dialog;
  EXPECT_FALSE(LoadDialogTemplate(platform::kProgramInstance, MAKEINTRESOURCE(9999), dialog));
  EXPECT_FALSE(LoadDialogTemplate(platform::kProgramInstance, "NOSUCHDIALOG", dialog));
  // Template 2001 does exist in the program's own module, so only the module handle can be the
  // reason for this refusal.
  EXPECT_FALSE(LoadDialogTemplate(0x0200, MAKEINTRESOURCE(2001), dialog));
  EXPECT_FALSE(LoadDialogTemplate(platform::kProgramInstance, nullptr, dialog));
}

TEST(DialogTemplate, MalformedTemplatesAreRefused) {
  const std::string header = "DIALOG 0 0 100 50\n";
  const std::string control = "CONTROL 1 BUTTON \"OK\" WS_CHILD 1 2 3 4\n";
  std::string tooMany = header;
  // Each line is well formed and repeating an id is no matter here; the count has to stay above
  // kMaxDialogItems for this case to test the limit.
  for (int i = 0; i < 256; ++i) tooMany += control;
  // Cases that start with the header have one bad thing after it, so the refusal is not owed to a
  // missing DIALOG line. The caption with a zero byte needs its explicit length of 14: built from
  // a plain C string it would stop after the letter a and be refused as unterminated instead.
  const std::string cases[] = {
      "",
      "# only a comment\n",
      "garbage\n",
      control,                                    // no DIALOG line first
      "DIALOG 0 0 100\n",                         // a field short
      "DIALOG 0 0 100 50 7\n",                    // a field too many
      "DIALOG 0 40000 100 50\n",                  // does not fit 16 bits
      "DIALOG 0 0 -5 50\n",                       // negative size
      "DIALOG 0 0 1x0 50\n",                      // not a number
      header + header,                            // two headers
      header + "STYLE WS_POPUP|WS_NOSUCH\n",      // unknown style name
      header + "STYLE WS_POPUP||WS_CAPTION\n",    // empty style name
      header + "CAPTION \"unterminated\n",
      header + "CAPTION \"bad \\q escape\"\n",
      header + "CAPTION bare\n",
      header + "FONT 0 \"Helv\"\n",
      header + "FONT 8 Helv\n",
      header + "CONTROL 1 BUTTON \"OK\" WS_CHILD 1 2 3\n",
      header + "CONTROL 1 BUTTON OK WS_CHILD 1 2 3 4\n",
      header + "CONTROL 70000 BUTTON \"OK\" WS_CHILD 1 2 3 4\n",
      header + "CONTROL 1 \"BUTTON\" \"OK\" WS_CHILD 1 2 3 4\n",
      header + "CONTROL 1 BUTTON \"OK\" WS_CHILD 1 2 -3 4\n",
      header + std::string("CAPTION \"a\0b\"\n", 14),
      header + "CAPTION \"" + std::string(5000, 'x') + "\"\n",
      tooMany,
  };
  for (const std::string& text : cases) {
    // Cut to 80 characters, as the longest cases run to thousands.
    SCOPED_TRACE(text.substr(0, 80));
    DialogTemplate dialog;
    // Filled in beforehand so that the check for an empty caption shows that a refusal clears the
    // caller's old contents.
    dialog.caption = "left over";
    std::string error;
    EXPECT_FALSE(ParseDialogTemplate(text, dialog, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(dialog.items.empty());
    EXPECT_TRUE(dialog.caption.empty());
  }
}

// The accepting counterpart of the test above: CRLF line ends, a comment and a blank line before
// DIALOG, and styles that mix names with hexadecimal numbers.
TEST(DialogTemplate, AcceptsNumbersCommentsAndEscapes) {
  DialogTemplate dialog;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplate("# header\r\n\r\nDIALOG -3 4 10 20\r\nSTYLE 0x80000000|WS_CAPTION\r\n"
                                  "CAPTION \"say \\\"hi\\\"\\tnow\\\\\"\r\n"
                                  "CONTROL -1 STATIC \"a\\nb\" WS_CHILD|0x2 0 0 0 0\r\n",
                                  dialog, &error))
      << error;
  // A position may be negative, while a negative width or height is refused above.
  EXPECT_EQ(dialog.x, -3);
  // 0x80000000 is the value of WS_POPUP, so the number and the name combine into one style.
  EXPECT_EQ(dialog.style, WS_POPUP | WS_CAPTION);
  EXPECT_EQ(dialog.caption, "say \"hi\"\tnow\\");
  // With no FONT line the size stays 0, which cannot be mistaken for a given size because FONT 0
  // is refused.
  EXPECT_EQ(dialog.pointSize, 0);
  ASSERT_EQ(dialog.items.size(), 1u);
  EXPECT_EQ(dialog.items[0].text, "a\nb");
  // The 0x2 in the text is SS_RIGHT.
  EXPECT_EQ(dialog.items[0].style, WS_CHILD | SS_RIGHT);
}

TEST(DialogTemplate, ArbitraryBytesNeverCrashTheParser) {
  // A fixed sequence of pseudo-random texts made of template-like pieces.
  const char* pieces[] = {"DIALOG", "CONTROL", "STYLE", "\"", "\\", " ", "\n", "1", "-", "0x", "|",
                          "WS_CHILD", "FONT", "CAPTION", "\0", "\xff", "99999"};
  // The fixed seed makes each run build the same texts, so a failure can be repeated. The type is
  // unsigned because the multiplication below relies on wrapping around.
  std::uint32_t state = 12345;
  int accepted = 0;
  for (int round = 0; round < 2000; ++round) {
    // Even rounds begin with a valid header so that the pieces reach the parsing of later lines;
    // odd rounds test the start of the text.
    std::string text = round % 2 == 0 ? "DIALOG 0 0 1 1\n" : "";
    const int length = static_cast<int>(state % 40);
    for (int i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      // Takes the upper bits because the low bits of such a generator repeat in short cycles.
      const char* piece = pieces[(state >> 16) % std::size(pieces)];
      // As a C string the zero-byte piece looks empty and would add nothing, so that byte is
      // appended by an explicit length of 1.
      text += piece[0] == '\0' ? std::string(1, '\0') : std::string(piece);
    }
    DialogTemplate dialog;
    // Called without the error argument, which the other tests pass, so refusals without a place
    // for the message are covered too.
    if (ParseDialogTemplate(text, dialog)) {
      ++accepted;
      EXPECT_LE(dialog.items.size(), platform::user::kMaxDialogItems);
    } else {
      EXPECT_TRUE(dialog.items.empty());
    }
  }
  EXPECT_GT(accepted, 0);  // the header alone is a valid template
}

}  // namespace
