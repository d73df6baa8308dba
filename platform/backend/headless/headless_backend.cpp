// The headless backend: virtual screen, virtual clock, scripted input.  See
// the header for what it supports and what it does not.
#include "platform/backend/headless/headless_backend.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// Keeps a whole desktop in memory: windows with copies of their last frames, a cursor, a clock and
// a queue of events ordered by time. The scripting methods only build events and queue them
// through Schedule; what an event does to a window, the cursor or the screen size happens later,
// when WaitEvent takes it out and moves the clock to its time. Present and PresentChanged fill the
// windows' frames, and Compose paints these layer by layer into one picture for Screenshot and
// ScreenPixels.
constexpr std::uint32_t kDesktopTeal = 0x008080;
constexpr std::uint32_t kTitleNavy = 0x000080;
constexpr int kTitleStripHeight = 20;
constexpr std::uint16_t kVkShift = 0x10;
constexpr std::uint16_t kVkReturn = 0x0D;

InputEvent Event(InputEvent::Kind kind) {
  InputEvent event;
  event.kind = kind;
  return event;
}

InputEvent KeyEvent(InputEvent::Kind kind, std::uint16_t vk, KeyModifiers modifiers) {
  InputEvent event = Event(kind);
  event.vk = vk;
  event.alt = modifiers.alt;
  event.shift = modifiers.shift;
  event.ctrl = modifiers.ctrl;
  return event;
}

InputEvent ButtonEvent(InputEvent::Kind kind, int x, int y, int button) {
  InputEvent event = Event(kind);
  event.x = x;
  event.y = y;
  event.button = button;
  return event;
}

// Decorated windows are drawn first, then popups, then full-screen ones.
int Layer(const NativeWindowDesc& desc) { return desc.fullscreenTopmost ? 2 : desc.owner != 0 ? 1 : 0; }

}  // namespace

// A size below 1 is raised to 1, so that WarpCursor's range of 0 to size - 1 is not empty. The
// cursor starts in the centre, at (512, 384) for 1024x768.
HeadlessBackend::HeadlessBackend(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), cursorX_(width_ / 2), cursorY_(height_ / 2) {}

NativeWindowId HeadlessBackend::CreateNativeWindow(const NativeWindowDesc& desc) {
  // Ids start at 1 and are not reused, which leaves 0 free to mean no owner in Layer and no grab
  // in grabbed_.
  const NativeWindowId id = nextId_++;
  windows_[id].desc = desc;
  return id;
}

void HeadlessBackend::MoveNativeWindow(NativeWindowId window, const ScreenRect& bounds) {
  if (auto found = windows_.find(window); found != windows_.end()) found->second.desc.bounds = bounds;
}

void HeadlessBackend::SetNativeWindowTitle(NativeWindowId window, const std::string& title) {
  if (auto found = windows_.find(window); found != windows_.end()) found->second.desc.title = title;
}

void HeadlessBackend::DestroyNativeWindow(NativeWindowId window) {
  windows_.erase(window);
  // The grab goes with its window, or GrabbedWindow would go on naming an id that no longer
  // exists.
  if (grabbed_ == window) grabbed_ = 0;
}

void HeadlessBackend::Present(NativeWindowId window, const std::uint32_t* pixels, int width, int height, int pitch) {
  auto found = windows_.find(window);
  if (found == windows_.end() || pixels == nullptr || width <= 0 || height <= 0) return;
  Native& native = found->second;
  // The frame takes the size of what is presented, not of the window's bounds; Compose reconciles
  // the two.
  native.frame.resize(static_cast<std::size_t>(width) * height);
  // A frame without padding is copied as one block: row by row, a full-screen
  // frame's 4 KiB rows each took the C library's string-move instruction,
  // measured ten times slower here than the one large copy.
  if (pitch == width) {
    // `pitch` counts pixels, not bytes, so equal pitch and width mean that the rows lie end to
    // end.
    std::copy_n(pixels, native.frame.size(), native.frame.begin());
  } else {
    for (int row = 0; row < height; ++row) {
      std::copy_n(pixels + static_cast<std::size_t>(row) * pitch, width,
                  native.frame.begin() + static_cast<std::ptrdiff_t>(row) * width);
    }
  }
  native.frameWidth = width;
  native.frameHeight = height;
  ++native.framesPresented;
}

void HeadlessBackend::PresentChanged(NativeWindowId window, const std::uint32_t* pixels, int width, int height,
                                     int pitch, const ScreenRect* changed, int count) {
  auto found = windows_.find(window);
  if (found == windows_.end() || pixels == nullptr || width <= 0 || height <= 0) return;
  Native& native = found->second;
  // Boxes can only patch a frame of the same size. A window's first frame (its stored size is
  // still 0x0) and a frame of a new size are therefore taken whole, and do not count as partial
  // presents.
  if (native.frameWidth != width || native.frameHeight != height) {
    Present(window, pixels, width, height, pitch);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const ScreenRect box = ClippedToFrame(changed[i], width, height);
    for (int row = box.y; row < box.y + box.height; ++row) {
      // Source and copy share the same x and y but not the same row length: the source steps by
      // `pitch`, the stored frame by `width`.
      const std::uint32_t* from = pixels + static_cast<std::size_t>(row) * pitch + box.x;
      std::copy_n(from, box.width, native.frame.begin() + static_cast<std::ptrdiff_t>(row) * width + box.x);
    }
    // Each box adds its own area, so pixels in two overlapping boxes count twice: the same 10x10
    // box given twice adds 200.
    partialPixels_ += static_cast<std::uint64_t>(box.width) * box.height;
  }
  ++native.framesPresented;
  ++partialPresents_;
  if (!checkPartial_) return;
  // Compares whole rows without their padding. The first row that differs settles it, so a present
  // adds at most one mismatch however many pixels are stale.
  for (int row = 0; row < height; ++row) {
    if (!std::equal(pixels + static_cast<std::size_t>(row) * pitch, pixels + static_cast<std::size_t>(row) * pitch + width,
                    native.frame.begin() + static_cast<std::ptrdiff_t>(row) * width)) {
      ++presentMismatches_;
      return;
    }
  }
}

// Where a wait from now ends: at the next scripted event, at the deadline, at
// the time limit, or never.
std::uint64_t HeadlessBackend::NextMoment(std::uint64_t deadlineMs) const {
  // An event can be overdue after AdvanceClock: one due at 100 when the clock shows 250 happens at
  // 250, since the clock does not run backwards.
  if (!script_.empty() && script_.begin()->first <= deadlineMs) return std::max(now_, script_.begin()->first);
  if (deadlineMs == UINT64_MAX) return UINT64_MAX;
  return std::max(now_, std::min(deadlineMs, timeLimit_));
}

bool HeadlessBackend::WaitEvent(InputEvent& event, std::uint64_t deadlineMs) {
  // The observer runs before the script is looked at, so an event it schedules for the present is
  // picked up by this same call. With the clock at 200 and the next event at 500, a Terminate it
  // schedules at 200 comes out first and the clock stays at 200.
  if (clockObserver_) {
    if (const std::uint64_t next = NextMoment(deadlineMs); next > now_) clockObserver_(now_, next);
  }
  // An event due exactly at the deadline still counts as in time and is delivered instead of a
  // timeout.
  if (!script_.empty() && script_.begin()->first <= deadlineMs) {
    now_ = std::max(now_, script_.begin()->first);
    event = script_.begin()->second;
    script_.erase(script_.begin());
    // The cursor moves together with the event, so CursorPos already agrees when the program
    // handles it. The cursor is kept on the screen, while the event keeps its scripted
    // coordinates.
    if (event.kind == InputEvent::Kind::MouseMove || event.kind == InputEvent::Kind::ButtonDown ||
        event.kind == InputEvent::Kind::ButtonUp) {
      WarpCursor(event.x, event.y);
    }
    // Only the position changes, not the size. The window may have been destroyed since the event
    // was scheduled; the event is then still delivered, but changes nothing here.
    if (event.kind == InputEvent::Kind::Moved) {
      if (auto found = windows_.find(event.window); found != windows_.end()) {
        found->second.desc.bounds.x = event.x;
        found->second.desc.bounds.y = event.y;
      }
    }
    // This kind of event carries the new width in x and the new height in y, as ResizeScreen packs
    // them.
    if (event.kind == InputEvent::Kind::ScreenResized) {
      width_ = event.x;
      height_ = event.y;
    }
    return true;
  }
  // Nothing will ever happen, or the time is up: end the program instead of
  // waiting for ever.
  if (deadlineMs == UINT64_MAX || deadlineMs > timeLimit_) {
    if (deadlineMs == UINT64_MAX) {
      exhausted_ = true;
    } else {
      timeLimitReached_ = true;
    }
    // The clock stops at the time limit, not at the deadline: with a limit of 600000, a wait until
    // 700000 ends at 600000, as does a wait without a deadline.
    now_ = std::max(now_, std::min(deadlineMs, timeLimit_));
    event = Event(InputEvent::Kind::Terminate);
    event.exitCode = kExhaustedExitCode;
    return true;
  }
  // A plain timeout. A deadline already past returns at once and leaves the clock alone: at 500,
  // waiting until 300 stays at 500.
  now_ = std::max(now_, deadlineMs);
  return false;
}

void HeadlessBackend::CursorPos(int& x, int& y) {
  x = cursorX_;
  y = cursorY_;
}

void HeadlessBackend::WarpCursor(int x, int y) {
  cursorX_ = std::clamp(x, 0, width_ - 1);
  cursorY_ = std::clamp(y, 0, height_ - 1);
}

void HeadlessBackend::SetInputGrab(NativeWindowId window, bool grabbed) {
  if (grabbed) {
    grabbed_ = window;
  } else if (grabbed_ == window) {
    // Only the window holding the grab can release it. If window 1 grabs, then window 2, a late
    // release by window 1 leaves window 2's grab in place.
    grabbed_ = 0;
  }
}

// ---- The script ----

void HeadlessBackend::Schedule(std::uint64_t atMs, const InputEvent& event) { script_.emplace(atMs, event); }

void HeadlessBackend::KeyDown(std::uint16_t vk, Modifiers modifiers, std::uint64_t afterMs) {
  Schedule(At(afterMs), KeyEvent(InputEvent::Kind::KeyDown, vk, modifiers));
}

void HeadlessBackend::KeyUp(std::uint16_t vk, Modifiers modifiers, std::uint64_t afterMs) {
  Schedule(At(afterMs), KeyEvent(InputEvent::Kind::KeyUp, vk, modifiers));
}

void HeadlessBackend::PressKey(std::uint16_t vk, Modifiers modifiers, std::uint64_t afterMs) {
  // Both events get the same time; the script keeps them in the order they were added, so down
  // comes before up.
  KeyDown(vk, modifiers, afterMs);
  KeyUp(vk, modifiers, afterMs);
}

// The key that types `ch` on a US keyboard, and whether Shift is needed.
// Letters, digits, blank and Enter have their own codes; other printable
// characters come as their character with key code 0.
std::uint16_t HeadlessBackend::KeyOf(char ch, bool& shift) {
  // The character functions below are undefined for negative values, which a plain char can hold.
  const auto c = static_cast<unsigned char>(ch);
  shift = std::isupper(c) != 0;
  // Both cases of a letter share the code of the capital: 'a' and 'A' give 0x41, and only `shift`
  // tells them apart.
  if (std::isalpha(c)) return static_cast<std::uint16_t>(std::toupper(c));
  if (std::isdigit(c) || c == ' ') return c;
  switch (c) {
    case '\r':
    case '\n': return kVkReturn;
    case '\b': return 0x08;
    case '\t': return 0x09;
    case 0x1B: return 0x1B;
    default: return 0;
  }
}

void HeadlessBackend::TypeChar(char ch, std::uint64_t afterMs) {
  bool shift = false;
  const std::uint16_t vk = KeyOf(ch, shift);
  const Modifiers modifiers{false, shift, false};
  // Typing 'A' queues five events for one moment: Shift down, 0x41 down, the character, 0x41 up,
  // Shift up. Typing '\n' queues only 0x0D down and up.
  if (shift) KeyDown(kVkShift, modifiers, afterMs);
  KeyDown(vk, modifiers, afterMs);
  // Control keys make their characters in TranslateMessage; the backend
  // reports only printable ones.
  if (static_cast<unsigned char>(ch) >= 0x20) {
    InputEvent event = Event(InputEvent::Kind::Char);
    event.ch = static_cast<std::uint8_t>(ch);
    event.shift = shift;
    Schedule(At(afterMs), event);
  }
  KeyUp(vk, modifiers, afterMs);
  if (shift) KeyUp(kVkShift, Modifiers{}, afterMs);
}

void HeadlessBackend::TypeText(const std::string& text, std::uint64_t afterMs) {
  // The delay is not added up from one character to the next: "ab" after 100 ms puts all six
  // events at 100, in typing order.
  for (char ch : text) TypeChar(ch, afterMs);
}

void HeadlessBackend::ButtonDown(int x, int y, int button, std::uint64_t afterMs) {
  Schedule(At(afterMs), ButtonEvent(InputEvent::Kind::ButtonDown, x, y, button));
}

void HeadlessBackend::ButtonUp(int x, int y, int button, std::uint64_t afterMs) {
  Schedule(At(afterMs), ButtonEvent(InputEvent::Kind::ButtonUp, x, y, button));
}

void HeadlessBackend::Click(int x, int y, int button, std::uint64_t afterMs) {
  ButtonDown(x, y, button, afterMs);
  ButtonUp(x, y, button, afterMs);
}

void HeadlessBackend::MoveMouse(int x, int y, std::uint64_t afterMs) {
  InputEvent event = Event(InputEvent::Kind::MouseMove);
  event.x = x;
  event.y = y;
  Schedule(At(afterMs), event);
}

void HeadlessBackend::RequestClose(NativeWindowId window, std::uint64_t afterMs) {
  InputEvent event = Event(InputEvent::Kind::CloseRequest);
  // Delivering this event does not remove the window; it stays until DestroyNativeWindow is
  // called.
  event.window = window;
  Schedule(At(afterMs), event);
}

void HeadlessBackend::MoveByDesktop(NativeWindowId window, int x, int y, std::uint64_t afterMs) {
  InputEvent event = Event(InputEvent::Kind::Moved);
  event.window = window;
  event.x = x;
  event.y = y;
  Schedule(At(afterMs), event);
}

void HeadlessBackend::FocusByDesktop(NativeWindowId window, bool gained, std::uint64_t afterMs) {
  InputEvent event = Event(gained ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost);
  event.window = window;
  Schedule(At(afterMs), event);
}

void HeadlessBackend::RequestTerminate(int exitCode, std::uint64_t afterMs) {
  InputEvent event = Event(InputEvent::Kind::Terminate);
  event.exitCode = exitCode;
  Schedule(At(afterMs), event);
}

void HeadlessBackend::ResizeScreen(int width, int height, std::uint64_t afterMs) {
  InputEvent event = Event(InputEvent::Kind::ScreenResized);
  event.x = width;
  event.y = height;
  Schedule(At(afterMs), event);
}

// ---- What a test looks at ----

void HeadlessBackend::Compose(std::vector<std::uint32_t>& screen) const {
  screen.assign(static_cast<std::size_t>(width_) * height_, kDesktopTeal);
  // Hands `putRow` each row of the rectangle's part on the screen: where it
  // goes, how many pixels, and where that row starts in the rectangle.  Rows
  // move as blocks, which a recording of every frame notices.
  auto fill = [&](int left, int top, int w, int h, auto putRow) {
    // Clips to the screen. A rectangle at x = -30 and 100 wide is drawn from column 0 to 69, and
    // its source starts at its own column 30.
    const int from = std::max(0, left);
    const int to = std::min(width_, left + w);
    if (from >= to) return;
    for (int y = std::max(0, top); y < std::min(height_, top + h); ++y) {
      putRow(screen.data() + static_cast<std::size_t>(y) * width_ + from, to - from, from - left, y - top);
    }
  };
  // One pass per layer, each going through the windows by rising id, so within a layer the newer
  // window covers the older.
  for (int pass = 0; pass < 3; ++pass) {
    for (const auto& entry : windows_) {
      const Native& native = entry.second;  // a plain reference: clang 14 cannot capture a structured binding
      if (Layer(native.desc) != pass) continue;
      const ScreenRect& b = native.desc.bounds;
      if (pass == 0) {
        // The strip lies outside the bounds: for a window at y = 100 it takes rows 80 to 99.
        fill(b.x, b.y - kTitleStripHeight, b.width, kTitleStripHeight,
             [](std::uint32_t* out, int count, int, int) { std::fill_n(out, count, kTitleNavy); });
      }
      // Draws no more than both bounds and frame hold. Where the frame is smaller, whatever was
      // painted before shows through; a window without a frame has width 0 and draws nothing.
      fill(b.x, b.y, std::min(b.width, native.frameWidth), std::min(b.height, native.frameHeight),
           [&](std::uint32_t* out, int count, int x, int y) {
             std::copy_n(native.frame.data() + static_cast<std::size_t>(y) * native.frameWidth + x, count, out);
           });
    }
  }
}

// The window drawn last, over all others, or null when there is none.
const HeadlessBackend::Native* HeadlessBackend::WindowOnTop() const {
  const Native* top = nullptr;
  for (const auto& entry : windows_) {
    // Ties go to the later entry, as in Compose, where the later window of a layer is painted over
    // the earlier.
    if (top == nullptr || Layer(entry.second.desc) >= Layer(top->desc)) top = &entry.second;
  }
  return top;
}

// Whether the window's last frame fills every pixel of the screen, row for
// row, so that the screen is that frame as it stands.
bool HeadlessBackend::CoversScreen(const Native& native) const {
  const ScreenRect& b = native.desc.bounds;
  // The widths must match exactly, because the caller steps through the pixels by the screen's
  // width. A frame that is too high does no harm: its extra rows come after the last one read.
  return b.x == 0 && b.y == 0 && b.width >= width_ && b.height >= height_ && native.frameWidth == width_ &&
         native.frameHeight >= height_;
}

std::vector<std::uint32_t> HeadlessBackend::Screenshot() const {
  std::vector<std::uint32_t> screen;
  Compose(screen);
  return screen;
}

const std::uint32_t* HeadlessBackend::ScreenPixels() {
  const Native* top = WindowOnTop();
  // Hands out the window's own frame, so a later Present into that window changes or moves these
  // pixels.
  if (top != nullptr && CoversScreen(*top)) return top->frame.data();
  Compose(composed_);
  return composed_.data();
}

std::vector<NativeWindowId> HeadlessBackend::NativeWindows() const {
  std::vector<NativeWindowId> ids;
  for (const auto& entry : windows_) ids.push_back(entry.first);
  return ids;
}

const NativeWindowDesc* HeadlessBackend::Describe(NativeWindowId window) const {
  auto found = windows_.find(window);
  // Points at the live description, so later moves and title changes show through it until the
  // window is destroyed.
  return found == windows_.end() ? nullptr : &found->second.desc;
}

int HeadlessBackend::FramesPresented(NativeWindowId window) const {
  auto found = windows_.find(window);
  // 0 stands both for an unknown window and for one that has had no frame yet.
  return found == windows_.end() ? 0 : found->second.framesPresented;
}

}  // namespace platform
