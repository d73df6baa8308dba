// The headless backend: a virtual screen, a virtual clock and scripted input,
// for tests and for recording.
//
// SUPPORTS
//   - a screen of any size (1024x768 unless told otherwise);
//   - native windows that keep the last frame presented into them, and a
//     screenshot of the desktop they make together: teal background, each
//     window at its bounds in creation order, a decorated window with a
//     plain 20-pixel navy title strip above it; popups (borderless, with an
//     owner) above every decorated window and full-screen topmost ones
//     above everything; the same screen can be read without a copy (a
//     recording reads every frame that way);
//   - a clock that stands still until someone waits: WaitEvent jumps it to
//     the next scripted event or to the deadline, so a minute of animation
//     takes milliseconds; AdvanceClock moves it as a slow frame would;
//   - an input script: events at virtual times (keys with Alt, Shift and
//     Ctrl, characters, buttons, moves, close requests, the desktop moving a
//     window or its focus, termination, a new screen size), with
//     conveniences that type a text as key-down, character and key-up;
//   - a cursor that follows scripted moves and warps, kept on the screen;
//   - presents of only what changed: a window keeps its last frame and
//     copies in only the changed boxes, so a box left out shows as stale
//     pixels; on request every such present is also checked against the
//     whole frame it came with, and mismatches are counted;
//   - counters for tests: frames presented per window, grab, cursor shown;
//   - a clock observer, told each time the clock moves on, for recording.
//
// LIMITATIONS
//   - no title text in the strip, no clipboard beyond a string, no real time;
//   - a warp is not reported back as a mouse move;
//   - waiting with no deadline when nothing is scripted would wait forever:
//     the backend then ends the program with a Terminate event (exit code 3)
//     and notes it (ScriptExhausted), so a test can never hang; passing the
//     time limit (10 virtual minutes unless set) ends it the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace platform {

// Keys held with a scripted key.
struct KeyModifiers {
  bool alt = false;
  bool shift = false;
  bool ctrl = false;
};

class HeadlessBackend final : public Backend {
 public:
  using Modifiers = KeyModifiers;
  static constexpr int kExhaustedExitCode = 3;

  explicit HeadlessBackend(int width = 1024, int height = 768);

  // ---- Backend ----
  int ScreenWidth() override { return width_; }
  int ScreenHeight() override { return height_; }
  NativeWindowId CreateNativeWindow(const NativeWindowDesc& desc) override;
  void MoveNativeWindow(NativeWindowId window, const ScreenRect& bounds) override;
  void SetNativeWindowTitle(NativeWindowId window, const std::string& title) override;
  void DestroyNativeWindow(NativeWindowId window) override;
  void Present(NativeWindowId window, const std::uint32_t* pixels, int width, int height, int pitch) override;
  void PresentChanged(NativeWindowId window, const std::uint32_t* pixels, int width, int height, int pitch,
                      const ScreenRect* changed, int count) override;
  bool WaitEvent(InputEvent& event, std::uint64_t deadlineMs) override;
  std::uint64_t NowMs() override { return now_; }
  void CursorPos(int& x, int& y) override;
  void WarpCursor(int x, int y) override;
  void ShowCursor(bool visible) override { cursorVisible_ = visible; }
  bool PopupsGoToAnotherMonitor() override { return popupsElsewhere_; }
  void SetInputGrab(NativeWindowId window, bool grabbed) override;
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  int TerminationExitCode() override { return exhausted_ || timeLimitReached_ ? kExhaustedExitCode : 0; }

  // ---- The script.  `afterMs` counts from the clock's time now; events due
  // at the same time happen in the order they were scheduled. ----
  void Schedule(std::uint64_t atMs, const InputEvent& event);
  void KeyDown(std::uint16_t vk, Modifiers modifiers = {}, std::uint64_t afterMs = 0);
  void KeyUp(std::uint16_t vk, Modifiers modifiers = {}, std::uint64_t afterMs = 0);
  void PressKey(std::uint16_t vk, Modifiers modifiers = {}, std::uint64_t afterMs = 0);  // down, then up
  void TypeChar(char ch, std::uint64_t afterMs = 0);  // down, character, up
  void TypeText(const std::string& text, std::uint64_t afterMs = 0);
  void ButtonDown(int x, int y, int button = 0, std::uint64_t afterMs = 0);
  void ButtonUp(int x, int y, int button = 0, std::uint64_t afterMs = 0);
  void Click(int x, int y, int button = 0, std::uint64_t afterMs = 0);
  void MoveMouse(int x, int y, std::uint64_t afterMs = 0);
  void RequestClose(NativeWindowId window, std::uint64_t afterMs = 0);
  // The desktop moves a decorated window's content area to (x, y), as a
  // window manager's placement or a drag does.
  void MoveByDesktop(NativeWindowId window, int x, int y, std::uint64_t afterMs = 0);
  // The desktop gives a window the keyboard focus, or takes it away to a
  // window of another program.
  void FocusByDesktop(NativeWindowId window, bool gained, std::uint64_t afterMs = 0);
  void RequestTerminate(int exitCode, std::uint64_t afterMs = 0);
  // The screen takes a new size, as a saver daemon's window does when it is
  // resized.
  void ResizeScreen(int width, int height, std::uint64_t afterMs = 0);

  // Told each time the program waits and the clock is about to move on from
  // `fromMs` to `toMs` (UINT64_MAX when nothing will ever happen again): all
  // that was due at `fromMs` is done and presented, so the screen shows now
  // what it shows until `toMs`.  The observer may schedule events at the
  // present time (RequestTerminate ends the run); they come before the clock
  // moves.  AdvanceClock is not observed.
  using ClockObserver = std::function<void(std::uint64_t fromMs, std::uint64_t toMs)>;
  void ObserveClock(ClockObserver observer) { clockObserver_ = std::move(observer); }

  // Time passes as if the program were busy (a slow frame).
  void AdvanceClock(std::uint64_t ms) { now_ += ms; }
  void SetTimeLimit(std::uint64_t virtualMs) { timeLimit_ = virtualMs; }
  bool ScriptExhausted() const { return exhausted_; }
  bool TimeLimitReached() const { return timeLimitReached_; }
  std::size_t PendingEvents() const { return script_.size(); }

  // ---- What a test looks at ----
  std::vector<std::uint32_t> Screenshot() const;  // 0x00RRGGBB, width x height
  bool SaveScreenshot(const std::string& path) const;
  // The same pixels without a copy made for the caller: the last frame of
  // the window on top when it covers the whole screen, else the screen
  // composed into a buffer the backend keeps for the next call.  Valid until
  // the backend is next called.
  const std::uint32_t* ScreenPixels();
  std::vector<NativeWindowId> NativeWindows() const;
  const NativeWindowDesc* Describe(NativeWindowId window) const;  // null when gone
  int FramesPresented(NativeWindowId window) const;
  // Presents of only what changed, and their boxes' area in pixels.
  int PartialPresents() const { return partialPresents_; }
  std::uint64_t PartialPixels() const { return partialPixels_; }
  // Compares the frame each partial present leaves in its window with the
  // whole frame it was given; PresentMismatches counts the presents after
  // which they differed.
  void CheckPartialPresents(bool check) { checkPartial_ = check; }
  int PresentMismatches() const { return presentMismatches_; }
  NativeWindowId GrabbedWindow() const { return grabbed_; }
  // Whether `window` was made as one that holds input from the start.
  bool MadeToHoldInput(NativeWindowId window) const {
    const auto found = windows_.find(window);
    return found != windows_.end() && found->second.desc.holdsInput;
  }
  bool CursorVisible() const { return cursorVisible_; }
  // As a desktop of several monitors with the pointer on another than the
  // screen's: the full-screen window's popups then go there.
  void SendPopupsToAnotherMonitor(bool elsewhere) { popupsElsewhere_ = elsewhere; }

 private:
  struct Native {
    NativeWindowDesc desc;
    std::vector<std::uint32_t> frame;  // the last frame presented
    int frameWidth = 0;
    int frameHeight = 0;
    int framesPresented = 0;
  };
  std::uint64_t At(std::uint64_t afterMs) const { return now_ + afterMs; }
  static std::uint16_t KeyOf(char ch, bool& shift);
  std::uint64_t NextMoment(std::uint64_t deadlineMs) const;
  void Compose(std::vector<std::uint32_t>& screen) const;
  const Native* WindowOnTop() const;
  bool CoversScreen(const Native& native) const;

  int width_;
  int height_;
  std::uint64_t now_ = 0;
  std::uint64_t timeLimit_ = 10 * 60 * 1000;
  std::multimap<std::uint64_t, InputEvent> script_;  // equal times keep their order
  std::map<NativeWindowId, Native> windows_;         // ids grow, so this is creation order
  NativeWindowId nextId_ = 1;
  NativeWindowId grabbed_ = 0;
  int cursorX_ = 0;
  int cursorY_ = 0;
  bool cursorVisible_ = true;
  bool popupsElsewhere_ = false;
  bool exhausted_ = false;
  bool timeLimitReached_ = false;
  bool checkPartial_ = false;
  int partialPresents_ = 0;
  std::uint64_t partialPixels_ = 0;
  int presentMismatches_ = 0;
  std::string clipboard_;
  ClockObserver clockObserver_;
  std::vector<std::uint32_t> composed_;  // ScreenPixels' buffer, kept between calls
};

}  // namespace platform
