// The SDL backend on a real X display, used from outside as a person would:
// the demonstration program is started, looked at with screenshots, typed
// at and clicked with xdotool, asked to close, signalled, and left without
// its display.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/user/messages.h"
#include "sdl_demo.h"
#include "program_on_display.h"
#include "xvfb_harness.h"
#include "tests/support/picture_path.h"

namespace gourdlight::e2e {
namespace {

constexpr int kTimeoutMs = 10000;

struct LoggedEvent {
  std::string kind;
  std::map<std::string, int> fields;
  int operator[](const std::string& name) const { return fields.count(name) ? fields.at(name) : -1; }
};

// The demo's lines that start with one of `kinds` ("KeyDown vk=0x41 ch=0x00
// ..."), in order, with their numeric fields.
std::vector<LoggedEvent> LinesIn(const std::string& output, const std::vector<std::string>& kinds) {
  std::vector<LoggedEvent> events;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    LoggedEvent event;
    words >> event.kind;
    if (std::find(kinds.begin(), kinds.end(), event.kind) == kinds.end()) continue;
    std::string word;
    while (words >> word) {
      const std::size_t equals = word.find('=');
      if (equals == std::string::npos) continue;
      char* end = nullptr;
      const long value = std::strtol(word.c_str() + equals + 1, &end, 0);
      if (end != word.c_str() + equals + 1 && *end == '\0') event.fields[word.substr(0, equals)] = static_cast<int>(value);
    }
    events.push_back(event);
  }
  return events;
}

std::vector<LoggedEvent> EventsIn(const std::string& output) {
  return LinesIn(output, {"KeyDown", "KeyUp", "Char", "ButtonDown", "ButtonUp", "MouseMove", "CloseRequest",
                          "Terminate"});
}

// The demo leaves the program's profile alone; home_ holds its screenshots.
class SdlBackendOnDisplay : public ProgramOnDisplay {
 protected:

  // Starts the demo in `mode` and waits until it shows its first frame.
  std::unique_ptr<Process> StartDemo(const std::string& mode, const XDisplay* on = nullptr) {
    std::unique_ptr<Process> demo = Process::Start(DemoCommand(), {"GOURDLIGHT_SDL_DEMO=" + mode}, on ? *on : *display_);
    if (!demo) return nullptr;
    const bool ready = WaitUntil([&] { return demo->Output().find("ready") != std::string::npos || !demo->Running(); },
                                 kTimeoutMs);
    if (!ready || !demo->Running()) {
      ADD_FAILURE() << "the demo did not start: " << demo->Errors();
      return nullptr;
    }
    return demo;
  }

  // Waits until the demo has logged more than `count` events.
  std::vector<LoggedEvent> EventsAfter(Process& demo, std::size_t count, const std::string& untilKind) {
    std::vector<LoggedEvent> events;
    WaitUntil(
        [&] {
          events = EventsIn(demo.Output());
          for (std::size_t i = count; i < events.size(); ++i) {
            if (events[i].kind == untilKind) return true;
          }
          return false;
        },
        kTimeoutMs);
    return {events.begin() + static_cast<std::ptrdiff_t>(std::min(count, events.size())), events.end()};
  }

  std::string DocsPath(const std::string& name) { return test_pictures::PathFor(name); }
};

TEST_F(SdlBackendOnDisplay, DecoratedWindowShowsItsTitleAtItsBoundsWithItsPicture) {
  std::unique_ptr<Process> demo = StartDemo("window");
  ASSERT_TRUE(demo);
  const std::string window = WaitForWindow(*display_, kDemoWindowTitle, kTimeoutMs);
  ASSERT_FALSE(window.empty()) << "no window titled " << kDemoWindowTitle;
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(WindowGeometry(*display_, window, &x, &y, &width, &height));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);

  Image shot;
  const std::string path = home_ + "/window.png";
  ASSERT_TRUE(TakeScreenshot(*display_, path, &shot));
  // Each quarter of the content area in its own colour, edge to edge.
  for (int quarter = 0; quarter < 4; ++quarter) {
    const int left = x + (quarter % 2) * 160;
    const int top = y + (quarter / 2) * 100;
    EXPECT_EQ(shot.CountOf(kDemoBands[quarter], left, top, left + 160, top + 100), 160 * 100) << "quarter " << quarter;
  }
}

TEST_F(SdlBackendOnDisplay, MovedAndRetitledWindowGoesWhereItIsTold) {
  std::unique_ptr<Process> demo = StartDemo("window");
  ASSERT_TRUE(demo);
  const std::string window = WaitForWindow(*display_, kDemoWindowTitle, kTimeoutMs);
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(SendKeys(*display_, window, {"m"}));
  // The desktop shows the ANSI title in UTF-8.
  const std::string moved = "Gourdlight SDL demo, moved \xC3\xA9";
  EXPECT_TRUE(WaitUntil([&] { return WindowName(*display_, window) == moved; }, kTimeoutMs))
      << WindowName(*display_, window);
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(WaitUntil(
      [&] { return WindowGeometry(*display_, window, &x, &y, &width, &height) && x == kDemoMovedBounds.x; },
      kTimeoutMs));
  EXPECT_EQ(y, kDemoMovedBounds.y);
  EXPECT_EQ(width, kDemoMovedBounds.width);
  EXPECT_EQ(height, kDemoMovedBounds.height);
}

struct KeyCase {
  const char* xdotoolKey;
  int vk;        // -1: any code
  int ch;        // -1: no character
  bool alt;
  bool ctrl;
};

// Every key comes as a key press with the old code; typed text follows as
// ANSI characters.  Keys that type no text send none: the platform's key
// translation makes the control characters of Enter, Tab and the rest.
const KeyCase kKeyCases[] = {
    {"a", 'A', 'a', false, false},        {"shift+a", 'A', 'A', false, false},
    {"5", '5', '5', false, false},        {"space", 0x20, ' ', false, false},
    {"Tab", 0x09, -1, false, false},    {"Return", 0x0D, -1, false, false},
    {"Escape", 0x1B, -1, false, false}, {"BackSpace", 0x08, -1, false, false},
    {"ctrl+c", 'C', -1, false, true},   {"alt+x", 'X', 'x', true, false},
    {"F1", 0x70, -1, false, false},       {"F12", 0x7B, -1, false, false},
    {"Prior", 0x21, -1, false, false},    {"Next", 0x22, -1, false, false},
    {"Home", 0x24, -1, false, false},     {"End", 0x23, -1, false, false},
    {"Left", 0x25, -1, false, false},     {"Down", 0x28, -1, false, false},
    {"Insert", 0x2D, -1, false, false},   {"Delete", 0x2E, -1, false, false},
    {"Shift_L", 0x10, -1, false, false},  {"Control_L", 0x11, -1, false, true},
    {"Alt_L", 0x12, -1, true, false},     {"Super_L", 0, -1, false, false},
    {"eacute", -1, 0xE9, false, false},   {"EuroSign", -1, 0x80, false, false},
};

TEST_F(SdlBackendOnDisplay, KeysArriveAsVirtualKeysAndAnsiCharacters) {
  std::unique_ptr<Process> demo = StartDemo("window");
  ASSERT_TRUE(demo);
  const std::string window = WaitForWindow(*display_, kDemoWindowTitle, kTimeoutMs);
  ASSERT_FALSE(window.empty());
  for (const KeyCase& key : kKeyCases) {
    SCOPED_TRACE(key.xdotoolKey);
    const std::size_t before = EventsIn(demo->Output()).size();
    ASSERT_TRUE(SendKeys(*display_, window, {key.xdotoolKey}));
    const std::vector<LoggedEvent> events = EventsAfter(*demo, before, "KeyUp");
    // The last key pressed is the one named (modifiers come first).
    const LoggedEvent* press = nullptr;
    const LoggedEvent* character = nullptr;
    int unknownPresses = 0;
    for (const LoggedEvent& event : events) {
      if (event.kind == "KeyDown") press = &event;
      if (event.kind == "KeyDown" && event["vk"] == 0) ++unknownPresses;
      if (event.kind == "Char") character = &event;
    }
    // A key SDL knows is reported once, not again as an unknown one.
    if (key.vk > 0) {
      EXPECT_EQ(unknownPresses, 0);
    }
    ASSERT_NE(press, nullptr);
    if (key.vk >= 0) {
      EXPECT_EQ((*press)["vk"], key.vk);
    }
    EXPECT_EQ((*press)["alt"], key.alt ? 1 : 0);
    EXPECT_EQ((*press)["ctrl"], key.ctrl ? 1 : 0);
    EXPECT_EQ((*press)["repeat"], 0);
    if (key.ch < 0) {
      EXPECT_EQ(character, nullptr) << "character 0x" << std::hex << (character ? (*character)["ch"] : 0);
    } else {
      ASSERT_NE(character, nullptr);
      EXPECT_EQ((*character)["ch"], key.ch);
      EXPECT_EQ((*character)["alt"], key.alt ? 1 : 0);
    }
  }
}

struct ButtonCase {
  int xdotoolButton;
  int button;
};

TEST_F(SdlBackendOnDisplay, ButtonsAndMovesArriveInScreenCoordinates) {
  std::unique_ptr<Process> demo = StartDemo("window");
  ASSERT_TRUE(demo);
  ASSERT_FALSE(WaitForWindow(*display_, kDemoWindowTitle, kTimeoutMs).empty());
  // The window's content starts at (100, 80) of the screen.
  const ButtonCase cases[] = {{1, 0}, {3, 1}, {2, 2}};
  int where = 0;
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.xdotoolButton);
    const int x = 150 + 20 * where;
    const int y = 120 + 10 * where++;
    const std::size_t before = EventsIn(demo->Output()).size();
    ASSERT_TRUE(MoveMouse(*display_, x, y));
    ASSERT_TRUE(Click(*display_, c.xdotoolButton));
    const std::vector<LoggedEvent> events = EventsAfter(*demo, before, "ButtonUp");
    bool moved = false;
    int downs = 0;
    for (const LoggedEvent& event : events) {
      if (event.kind == "MouseMove" && event["x"] == x && event["y"] == y) moved = true;
      if (event.kind == "ButtonDown" || event.kind == "ButtonUp") {
        downs += event.kind == "ButtonDown" ? 1 : 0;
        EXPECT_EQ(event["button"], c.button);
        EXPECT_EQ(event["x"], x);
        EXPECT_EQ(event["y"], y);
      }
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(downs, 1);
  }
}

TEST_F(SdlBackendOnDisplay, ClosingFromTheDesktopIsACloseRequestNotTheEnd) {
  std::unique_ptr<Process> demo = StartDemo("window");
  ASSERT_TRUE(demo);
  const std::string window = WaitForWindow(*display_, kDemoWindowTitle, kTimeoutMs);
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(SendCloseRequest(*display_, window));
  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  // The demo leaves only when the request reached it as an event.
  EXPECT_EQ(code, kDemoClosedExitCode) << demo->Errors();
  const std::vector<LoggedEvent> events = EventsIn(demo->Output());
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, "CloseRequest");
}

TEST_F(SdlBackendOnDisplay, FullScreenWindowCoversTheDisplayAndAKeyEndsIt) {
  std::unique_ptr<Process> demo = StartDemo("fullscreen");
  ASSERT_TRUE(demo);
  EXPECT_NE(demo->Output().find("ready screen=" + std::to_string(display_->Width()) + "x" +
                                std::to_string(display_->Height())),
            std::string::npos);
  const std::string window = WaitForWindow(*display_, kDemoWindowTitle, kTimeoutMs);
  ASSERT_FALSE(window.empty());
  Image shot;
  ASSERT_TRUE(TakeScreenshot(*display_, DocsPath("sdl-fullscreen.png"), &shot));
  ASSERT_EQ(shot.width, display_->Width());
  ASSERT_EQ(shot.height, display_->Height());
  for (int band = 0; band < 4; ++band) {
    const int top = band * shot.height / 4;
    const int bottom = (band + 1) * shot.height / 4;
    EXPECT_EQ(shot.CountOf(kDemoBands[band], 0, top, shot.width, bottom), shot.width * (bottom - top))
        << "band " << band;
  }
  // The pointer over it shows no cursor.
  ASSERT_TRUE(MoveMouse(*display_, shot.width / 2, shot.height / 2));
  bool hidden = false;
  if (CursorLooksHidden(*display_, &hidden)) {
    EXPECT_TRUE(hidden);
  } else {
    ADD_FAILURE() << "the server's cursor image cannot be read (no XFIXES)";
  }
  ASSERT_TRUE(SendKeys(*display_, window, {"space"}));
  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 0) << demo->Errors();
}

TEST_F(SdlBackendOnDisplay, StoppedAndContinuedItRunsOnAndAKeyStillEndsIt) {
  std::unique_ptr<Process> demo = StartDemo("fullscreen");
  ASSERT_TRUE(demo);
  const std::string window = WaitForWindow(*display_, kDemoWindowTitle, kTimeoutMs);
  ASSERT_FALSE(window.empty());
  demo->Signal(SIGSTOP);
  // A key pressed while it is stopped waits in the server for it.
  ASSERT_TRUE(RunTool({"xdotool", "key", "space"}, *display_));
  EXPECT_TRUE(demo->Running());
  demo->Signal(SIGCONT);
  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 0) << demo->Errors();
  const std::vector<LoggedEvent> events = EventsIn(demo->Output());
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, "KeyDown");
  EXPECT_EQ(events.back()["vk"], 0x20);
}

TEST_F(SdlBackendOnDisplay, ScaledScreenShowsEachPixelAsABlockAndDividesInput) {
  std::unique_ptr<Process> demo = StartDemo("scaled");
  ASSERT_TRUE(demo);
  const int width = display_->Width() / 2;
  const int height = display_->Height() / 2;
  EXPECT_NE(demo->Output().find("ready screen=" + std::to_string(width) + "x" + std::to_string(height)),
            std::string::npos);
  ASSERT_FALSE(WaitForWindow(*display_, kDemoWindowTitle, kTimeoutMs).empty());
  Image shot;
  ASSERT_TRUE(TakeScreenshot(*display_, home_ + "/scaled.png", &shot));
  int wrong = 0;
  for (int y = 0; y < height * 2; ++y) {
    for (int x = 0; x < width * 2; ++x) wrong += shot.At(x, y) != kDemoChecks[(x / 2 + y / 2) % 2] ? 1 : 0;
  }
  EXPECT_EQ(wrong, 0);

  ASSERT_TRUE(MoveMouse(*display_, 201, 101));
  ASSERT_TRUE(Click(*display_, 1));
  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 0);
  const std::vector<LoggedEvent> events = EventsIn(demo->Output());
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, "ButtonDown");
  EXPECT_EQ(events.back()["x"], 100);
  EXPECT_EQ(events.back()["y"], 50);
}

TEST_F(SdlBackendOnDisplay, TerminationSignalsEndItWithTheirOwnCode) {
  const std::pair<int, int> cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGINT, 128 + SIGINT}};
  for (const auto& [signo, expected] : cases) {
    SCOPED_TRACE(signo);
    std::unique_ptr<Process> demo = StartDemo("fullscreen");
    ASSERT_TRUE(demo);
    demo->Signal(signo);
    int code = -1;
    ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
    EXPECT_EQ(code, expected);
    // Through the loop, as an event, not by the signal's default action.
    const std::vector<LoggedEvent> events = EventsIn(demo->Output());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, "Terminate");
    EXPECT_EQ(events.back()["code"], expected);
    // And the backend still knows it when the process entry asks at the end.
    EXPECT_NE(demo->Output().find("termination=" + std::to_string(expected)), std::string::npos);
  }
}

// A program that never gets back to its loop (stuck in a library call) is
// still ended by the first signal, the signal's own way, a while later.
TEST_F(SdlBackendOnDisplay, AStuckProgramIsStillEndedByTheFirstSignal) {
  std::unique_ptr<Process> demo = StartDemo("stuck");
  ASSERT_TRUE(demo);
  demo->Signal(SIGTERM);
  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 128 + SIGTERM);
  EXPECT_EQ(demo->Output().find("Terminate"), std::string::npos);
}

TEST_F(SdlBackendOnDisplay, LosingTheDisplayEndsItWithOneLine) {
  std::string why;
  std::unique_ptr<XDisplay> own = XDisplay::StartPrivate(640, 480, &why);
  if (!own) GTEST_SKIP() << why;
  std::unique_ptr<Process> demo = StartDemo("fullscreen", own.get());
  ASSERT_TRUE(demo);
  ASSERT_TRUE(own->Kill());
  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, platform::kExitDisplayLost);
  EXPECT_EQ(demo->Errors(), "gourdlight: lost the display\n");
}

TEST_F(SdlBackendOnDisplay, GrabKeepsKeyboardAndPointerFromOtherPrograms) {
  std::unique_ptr<Process> demo = StartDemo("grab");
  ASSERT_TRUE(demo);
  bool keyboard = true;
  bool pointer = true;
  EXPECT_TRUE(WaitUntil([&] { return OthersCanGrab(*display_, &keyboard, &pointer) && !keyboard && !pointer; },
                        kTimeoutMs));
  EXPECT_FALSE(keyboard);
  EXPECT_FALSE(pointer);
  // Its own keys still reach it.
  ASSERT_TRUE(RunTool({"xdotool", "key", "space"}, *display_));
  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 0);
  // Gone with it (once the server has seen its connection close).
  EXPECT_TRUE(WaitUntil([&] { return OthersCanGrab(*display_, &keyboard, &pointer) && keyboard && pointer; },
                        kTimeoutMs));
  EXPECT_TRUE(keyboard);
  EXPECT_TRUE(pointer);
}

TEST_F(SdlBackendOnDisplay, GrabLostWithTheWindowIsTakenAgain) {
  std::unique_ptr<Process> demo = StartDemo("grab");
  ASSERT_TRUE(demo);
  const std::string window = WaitForWindow(*display_, kDemoWindowTitle, kTimeoutMs);
  ASSERT_FALSE(window.empty());
  bool keyboard = true;
  bool pointer = true;
  ASSERT_TRUE(WaitUntil([&] { return OthersCanGrab(*display_, &keyboard, &pointer) && !keyboard && !pointer; },
                        kTimeoutMs));
  // An unmapped window loses its grab in the server; shown again, it must
  // take it back.
  ASSERT_TRUE(RunTool({"xdotool", "windowunmap", "--sync", window}, *display_));
  ASSERT_TRUE(WaitUntil([&] { return OthersCanGrab(*display_, &keyboard, &pointer) && keyboard; }, kTimeoutMs));
  ASSERT_TRUE(RunTool({"xdotool", "windowmap", "--sync", window}, *display_));
  EXPECT_TRUE(WaitUntil([&] { return OthersCanGrab(*display_, &keyboard, &pointer) && !keyboard && !pointer; },
                        kTimeoutMs));
  demo->Signal(SIGTERM);
  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 128 + SIGTERM);
}

TEST_F(SdlBackendOnDisplay, GrabHeldByAnotherProgramIsTakenOnceItIsFree) {
  std::unique_ptr<KeyboardGrab> other = KeyboardGrab::Take(*display_);
  ASSERT_TRUE(other) << "the test could not take the keyboard first";
  std::unique_ptr<Process> demo = StartDemo("grab");
  ASSERT_TRUE(demo);
  // Held by another program, the grab fails at first; it must be taken once
  // the other program lets go.
  other.reset();
  bool keyboard = true;
  bool pointer = true;
  EXPECT_TRUE(WaitUntil([&] { return OthersCanGrab(*display_, &keyboard, &pointer) && !keyboard && !pointer; },
                        kTimeoutMs));
  EXPECT_FALSE(keyboard);
  demo->Signal(SIGTERM);
  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 128 + SIGTERM);
}

// ---- The whole platform on the SDL backend: a dialog from the program's
// templates, driven by keyboard and mouse. ----

class SdlDialogOnDisplay : public SdlBackendOnDisplay {
 protected:
  // The dialog's window, once it shows, with the rectangles of the controls
  // the demo reports (in the window's content area) and where the server
  // shows that area.
  std::string WaitForDialog(Process& demo) {
    const std::string window = WaitForWindow(*display_, "Gourdlight", kTimeoutMs);
    for (const LoggedEvent& control : LinesIn(demo.Output(), {"control"})) controls_[control["id"]] = control;
    if (!window.empty()) MeasureWindow(window);
    return window;
  }
  void MeasureWindow(const std::string& window) {
    int width = 0, height = 0;
    EXPECT_TRUE(WindowGeometry(*display_, window, &originX_, &originY_, &width, &height));
  }
  // The middle of a control, or a point `fromRight` pixels inside its right end.
  void ClickControl(int id, int fromRight = -1) {
    const LoggedEvent& c = controls_.at(id);
    const int x = fromRight < 0 ? (c["left"] + c["right"]) / 2 : c["right"] - fromRight;
    ASSERT_TRUE(MoveMouse(*display_, originX_ + x, originY_ + (c["top"] + c["bottom"]) / 2));
    ASSERT_TRUE(Click(*display_, 1));
  }
  void ClickLeftEnd(int id, int inside) {
    const LoggedEvent& c = controls_.at(id);
    ASSERT_TRUE(MoveMouse(*display_, originX_ + c["left"] + inside, originY_ + (c["top"] + c["bottom"]) / 2));
    ASSERT_TRUE(Click(*display_, 1));
  }
  std::map<int, LoggedEvent> controls_;
  int originX_ = 0;
  int originY_ = 0;
};

TEST_F(SdlDialogOnDisplay, TypingTabClicksAndEnterReachTheRightControls) {
  std::unique_ptr<Process> demo = StartDemo("dialog");
  ASSERT_TRUE(demo);
  const std::string window = WaitForDialog(*demo);
  ASSERT_FALSE(window.empty());
  ASSERT_EQ(controls_.size(), 4u) << demo->Output();

  // The focus starts in the edit box; Tab goes on to the check box.
  ASSERT_TRUE(TypeText(*display_, window, "42"));
  ASSERT_TRUE(SendKeys(*display_, window, {"Tab", "space"}));
  ClickControl(kDemoLargeMoon);
  // The bar's arrows are at its ends: two steps right, one left.
  ClickControl(kDemoLanternBar, 4);
  ClickControl(kDemoLanternBar, 4);
  ClickLeftEnd(kDemoLanternBar, 4);
  ASSERT_TRUE(WaitUntil([&] { return LinesIn(demo->Output(), {"hscroll"}).size() >= 6; }, kTimeoutMs));
  ASSERT_TRUE(TakeScreenshot(*display_, DocsPath("sdl-dialog.png")));
  ASSERT_TRUE(SendKeys(*display_, window, {"Return"}));

  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, kDemoDialogExitBase + 1) << demo->Output();
  const std::string output = demo->Output();
  EXPECT_NE(output.find("ok text=42 protected=1 large=1 count=6"), std::string::npos) << output;
  std::vector<int> commands;
  for (const LoggedEvent& command : LinesIn(output, {"command"})) {
    if (command["id"] != kDemoRefreshEdit) commands.push_back(command["id"]);  // the edit box's notifications
  }
  EXPECT_EQ(commands, (std::vector<int>{kDemoProtectedBox, kDemoLargeMoon, IDOK}));
  std::vector<int> codes;
  for (const LoggedEvent& scroll : LinesIn(output, {"hscroll"})) {
    EXPECT_EQ(scroll["id"], kDemoLanternBar);
    if (scroll["code"] != SB_ENDSCROLL) codes.push_back(scroll["code"]);
  }
  EXPECT_EQ(codes, (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEUP}));
}

// Moved by another program after it showed, the dialog learns where it now
// is (its WM_MOVE gives the corner the server shows) and clicks still reach
// the control under the pointer.
TEST_F(SdlDialogOnDisplay, MovedByTheDesktopItKnowsWhereItIsAndClicksStillHit) {
  std::unique_ptr<Process> demo = StartDemo("dialog");
  ASSERT_TRUE(demo);
  const std::string window = WaitForDialog(*demo);
  ASSERT_FALSE(window.empty());
  ASSERT_EQ(controls_.size(), 4u) << demo->Output();
  const int startX = originX_;
  const int startY = originY_;
  ASSERT_TRUE(RunTool({"xdotool", "windowmove", "--sync", window, std::to_string(startX + 150),
                       std::to_string(startY + 90)},
                      *display_));
  int x = 0, y = 0, width = 0, height = 0;
  const bool known = WaitUntil(
      [&] {
        const std::vector<LoggedEvent> moves = LinesIn(demo->Output(), {"moved"});
        if (moves.empty() || !WindowGeometry(*display_, window, &x, &y, &width, &height)) return false;
        return moves.back()["x"] == x && moves.back()["y"] == y && x != startX;
      },
      kTimeoutMs);
  ASSERT_TRUE(known) << "at " << x << "," << y << "; the demo said:\n" << demo->Output();
  MeasureWindow(window);
  ClickControl(kDemoProtectedBox);
  ClickControl(kDemoLargeMoon);
  ASSERT_TRUE(WaitUntil([&] { return LinesIn(demo->Output(), {"command"}).size() >= 2; }, kTimeoutMs));
  ASSERT_TRUE(SendKeys(*display_, window, {"Return"}));
  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, kDemoDialogExitBase + 1) << demo->Output();
  EXPECT_NE(demo->Output().find("protected=1 large=1"), std::string::npos) << demo->Output();
}

TEST_F(SdlDialogOnDisplay, EscapeAndTheDesktopsCloseCancelIt) {
  for (const bool byDesktop : {false, true}) {
    SCOPED_TRACE(byDesktop ? "close request" : "Escape");
    std::unique_ptr<Process> demo = StartDemo("dialog");
    ASSERT_TRUE(demo);
    const std::string window = WaitForDialog(*demo);
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(byDesktop ? SendCloseRequest(*display_, window) : SendKeys(*display_, window, {"Escape"}));
    int code = -1;
    ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
    EXPECT_EQ(code, kDemoDialogExitBase + 0) << demo->Output();
    std::vector<int> commands;
    for (const LoggedEvent& command : LinesIn(demo->Output(), {"command"})) {
      if (command["id"] != kDemoRefreshEdit) commands.push_back(command["id"]);
    }
    EXPECT_EQ(commands, std::vector<int>{IDCANCEL});
  }
}

// Frames presented as only their changed boxes, step after step, look on
// the screen exactly like the whole frames, at scale 1 and scale 2.
class PartialPresentsOnDisplay : public SdlBackendOnDisplay, public testing::WithParamInterface<int> {};

TEST_P(PartialPresentsOnDisplay, EachStepShowsTheWholeFrame) {
  const int scale = GetParam();
  std::unique_ptr<Process> demo = StartDemo(scale == 1 ? "partial" : "partial-scaled");
  ASSERT_TRUE(demo);
  const std::string window = WaitForWindow(*display_, kDemoWindowTitle, kTimeoutMs);
  ASSERT_FALSE(window.empty());
  const int width = display_->Width() / scale;
  const int height = display_->Height() / scale;
  for (int step = 0; step <= 4; ++step) {
    if (step > 0) {
      ASSERT_TRUE(SendKeys(*display_, window, {"n"}));
      const std::string done = "step=" + std::to_string(step) + "\n";
      ASSERT_TRUE(WaitUntil([&] { return demo->Output().find(done) != std::string::npos; }, kTimeoutMs));
    }
    const std::vector<std::uint32_t> expected = PartialDemoFrame(width, height, step);
    // The frame goes to the server without a round trip, so the screen may
    // be a moment behind the demo's line: it is looked at until it matches.
    int wrong = -1;
    WaitUntil(
        [&] {
          Image shot;
          if (!TakeScreenshot(*display_, home_ + "/partial-" + std::to_string(scale) + "-" + std::to_string(step) + ".png",
                              &shot) ||
              shot.width < width * scale || shot.height < height * scale) {
            return false;
          }
          wrong = 0;
          for (int y = 0; y < height * scale; ++y) {
            for (int x = 0; x < width * scale; ++x) {
              wrong += shot.At(x, y) != expected[static_cast<std::size_t>(y / scale) * width + x / scale] ? 1 : 0;
            }
          }
          return wrong == 0;
        },
        kTimeoutMs, 100);
    EXPECT_EQ(wrong, 0) << "step " << step << " at scale " << scale;
  }
  ASSERT_TRUE(SendKeys(*display_, window, {"space"}));
  int code = -1;
  ASSERT_TRUE(demo->WaitForExit(kTimeoutMs, &code));
  EXPECT_EQ(code, 0) << demo->Errors();
}

INSTANTIATE_TEST_SUITE_P(Scales, PartialPresentsOnDisplay, testing::Values(1, 2));


}  // namespace
}  // namespace gourdlight::e2e
