// The web backend.  See the header for what it supports and what it does
// not.  The headless backend under it keeps the windows and composes the
// screen; this file shows the changed parts of that screen in the canvas and
// turns the page's input and clock into the backend's.
#include "platform/backend/web/web_backend.h"

#include <algorithm>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/web/web_page.h"
#include "platform/code_page.h"

namespace platform {
namespace {

constexpr int kAlt = 1, kShift = 2, kCtrl = 4, kRepeat = 8;

class WebBackend final : public Backend {
 public:
  WebBackend(int width, int height, int scale, std::optional<std::uint64_t> stillAtMs)
      : screen_(width, height), scale_(scale), fixedSize_(false), stillAtMs_(stillAtMs) {
    // The still moment's clock is the headless one: it must not end the run.
    screen_.SetTimeLimit(UINT64_MAX - 1);
    startMs_ = gourdlight_now_ms();
    SizeCanvas();
  }
  void FixSize() { fixedSize_ = true; }

  int ScreenWidth() override { return screen_.ScreenWidth(); }
  int ScreenHeight() override { return screen_.ScreenHeight(); }

  NativeWindowId CreateNativeWindow(const NativeWindowDesc& desc) override {
    if (!desc.title.empty()) gourdlight_set_title(desc.title.c_str());
    wholeScreenStale_ = true;
    return screen_.CreateNativeWindow(desc);
  }
  void MoveNativeWindow(NativeWindowId window, const ScreenRect& bounds) override {
    screen_.MoveNativeWindow(window, bounds);
    wholeScreenStale_ = true;
  }
  void SetNativeWindowTitle(NativeWindowId window, const std::string& title) override {
    screen_.SetNativeWindowTitle(window, title);
    gourdlight_set_title(title.c_str());
  }
  void DestroyNativeWindow(NativeWindowId window) override {
    screen_.DestroyNativeWindow(window);
    wholeScreenStale_ = true;
    ShowScreen(nullptr, 0, ScreenRect{});
  }

  void Present(NativeWindowId window, const std::uint32_t* pixels, int width, int height, int pitch) override {
    screen_.Present(window, pixels, width, height, pitch);
    const ScreenRect whole{0, 0, width, height};
    ShowScreen(&whole, 1, BoundsOf(window));
  }
  void PresentChanged(NativeWindowId window, const std::uint32_t* pixels, int width, int height, int pitch,
                      const ScreenRect* changed, int count) override {
    screen_.PresentChanged(window, pixels, width, height, pitch, changed, count);
    ShowScreen(changed, count, BoundsOf(window));
  }

  bool WaitEvent(InputEvent& event, std::uint64_t deadlineMs) override;
  std::uint64_t NowMs() override {
    if (stillAtMs_) return screen_.NowMs();
    return static_cast<std::uint64_t>(std::max(0.0, gourdlight_now_ms() - startMs_));
  }

  void CursorPos(int& x, int& y) override { screen_.CursorPos(x, y); }
  void WarpCursor(int x, int y) override { screen_.WarpCursor(x, y); }
  void ShowCursor(bool visible) override { gourdlight_cursor_visible(visible ? 1 : 0); }
  void SetInputGrab(NativeWindowId window, bool grabbed) override { screen_.SetInputGrab(window, grabbed); }
  std::string ClipboardText() override { return screen_.ClipboardText(); }
  void SetClipboardText(const std::string& text) override { screen_.SetClipboardText(text); }

 private:
  ScreenRect BoundsOf(NativeWindowId window) const {
    const NativeWindowDesc* desc = screen_.Describe(window);
    return desc != nullptr ? desc->bounds : ScreenRect{};
  }
  void SizeCanvas() {
    rgba_.assign(static_cast<std::size_t>(ScreenWidth()) * ScreenHeight() * 4, 0);
    gourdlight_canvas_size(ScreenWidth(), ScreenHeight(), scale_);
    wholeScreenStale_ = true;
  }
  void ShowScreen(const ScreenRect* boxes, int count, const ScreenRect& origin);
  void CopyBox(const std::uint32_t* screen, const ScreenRect& box);
  bool NextInput(InputEvent& event);
  bool FollowPageSize(InputEvent& event);

  HeadlessBackend screen_;
  int scale_;
  bool fixedSize_;
  std::optional<std::uint64_t> stillAtMs_;
  double startMs_ = 0;
  std::vector<std::uint8_t> rgba_;  // the canvas's pixels, kept so a box is copied in place
  bool wholeScreenStale_ = true;
};

void WebBackend::ShowScreen(const ScreenRect* boxes, int count, const ScreenRect& origin) {
  const std::uint32_t* screen = screen_.ScreenPixels();
  const int width = ScreenWidth();
  const int height = ScreenHeight();
  if (wholeScreenStale_) {
    // Windows came, went or moved: everything the canvas shows may be stale.
    wholeScreenStale_ = false;
    CopyBox(screen, ScreenRect{0, 0, width, height});
    return;
  }
  // A box of a window is a box of the screen at the window's corner; the
  // screen, composed with everything above the window, is what it shows.
  for (int i = 0; i < count; ++i) {
    const ScreenRect moved{boxes[i].x + origin.x, boxes[i].y + origin.y, boxes[i].width, boxes[i].height};
    const ScreenRect box = ClippedToFrame(moved, width, height);
    if (box.width > 0) CopyBox(screen, box);
  }
}

void WebBackend::CopyBox(const std::uint32_t* screen, const ScreenRect& box) {
  const int width = ScreenWidth();
  auto* rgba = reinterpret_cast<std::uint32_t*>(rgba_.data());
  for (int row = box.y; row < box.y + box.height; ++row) {
    const std::size_t first = static_cast<std::size_t>(row) * width + box.x;
    for (std::size_t i = first; i < first + box.width; ++i) {
      const std::uint32_t p = screen[i];  // 0x00RRGGBB; the canvas wants the bytes R, G, B, A
      rgba[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
  }
  gourdlight_canvas_put(rgba_.data(), width, ScreenHeight(), box.x, box.y, box.width, box.height);
}

bool WebBackend::NextInput(InputEvent& event) {
  // Events that give the program nothing (a character the code page lacks, a
  // size the screen does not follow) are passed over here, however many come
  // in a row.
  for (;;) {
    std::int32_t fields[7] = {};
    if (gourdlight_next_input(fields) == 0) return false;
    event = InputEvent{};
    event.kind = static_cast<InputEvent::Kind>(fields[0]);
    event.vk = static_cast<std::uint16_t>(fields[1]);
    event.alt = (fields[2] & kAlt) != 0;
    event.shift = (fields[2] & kShift) != 0;
    event.ctrl = (fields[2] & kCtrl) != 0;
    event.repeat = (fields[2] & kRepeat) != 0;
    event.button = fields[4];
    // The page reports positions in device pixels.
    event.x = std::clamp(fields[5] / std::max(scale_, 1), 0, ScreenWidth() - 1);
    event.y = std::clamp(fields[6] / std::max(scale_, 1), 0, ScreenHeight() - 1);
    if (event.kind == InputEvent::Kind::Char) {
      const int ansi = AnsiOfUnicode(static_cast<char32_t>(fields[3]));
      if (ansi < 0x20 || ansi == 0x7F) continue;
      event.ch = static_cast<std::uint8_t>(ansi);
    }
    if (event.kind == InputEvent::Kind::ScreenResized) {
      if (FollowPageSize(event)) return true;
      continue;
    }
    if (event.kind == InputEvent::Kind::MouseMove || event.kind == InputEvent::Kind::ButtonDown ||
        event.kind == InputEvent::Kind::ButtonUp) {
      screen_.WarpCursor(event.x, event.y);
    }
    return true;
  }
}

// The page took a new size: the screen follows it, unless its size was fixed.
bool WebBackend::FollowPageSize(InputEvent& event) {
  const int scale = std::max(scale_, 1);
  const int width = std::max(1, gourdlight_page_width() / scale);
  const int height = std::max(1, gourdlight_page_height() / scale);
  if (fixedSize_ || (width == ScreenWidth() && height == ScreenHeight())) return false;
  // The headless screen applies a new size as it hands the event out.
  screen_.ResizeScreen(width, height);
  screen_.WaitEvent(event, screen_.NowMs());
  SizeCanvas();
  return true;
}

bool WebBackend::WaitEvent(InputEvent& event, std::uint64_t deadlineMs) {
  for (;;) {
    if (NextInput(event)) return true;
    if (stillAtMs_ && deadlineMs <= *stillAtMs_) {
      // Up to the still moment the clock runs as on the headless screen,
      // jumping to each deadline, so the frames are the headless frames.
      InputEvent none;
      return screen_.WaitEvent(none, deadlineMs);
    }
    if (stillAtMs_) gourdlight_still_reached();
    int waitMs = -1;  // the still moment, or no deadline: only input ends the wait
    if (!stillAtMs_ && deadlineMs != UINT64_MAX) {
      const std::uint64_t now = NowMs();
      if (now >= deadlineMs) return false;
      waitMs = static_cast<int>(std::min<std::uint64_t>(deadlineMs - now, 1u << 30));
    }
    gourdlight_wait(waitMs);
  }
}

}  // namespace

std::unique_ptr<Backend> CreateWebBackend(const WebBackendOptions& options) {
  const int pageWidth = std::max(1, gourdlight_page_width());
  const int scale = options.scale > 0 ? options.scale : AutomaticScaleFor(pageWidth);
  const bool fixed = options.width > 0 && options.height > 0;
  const int width = fixed ? options.width : std::max(1, pageWidth / scale);
  const int height = fixed ? options.height : std::max(1, gourdlight_page_height() / scale);
  auto backend = std::make_unique<WebBackend>(width, height, scale, options.stillAtMs);
  if (fixed) backend->FixSize();
  return backend;
}

}  // namespace platform
