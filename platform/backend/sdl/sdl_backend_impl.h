// The SDL backend's one object, shared by the files that implement it:
// sdl_backend.cpp (start, screen, clock, cursor, clipboard),
// sdl_windows.cpp, sdl_present.cpp and sdl_events.cpp.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <vector>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_grab.h"

namespace platform::sdl {

struct SdlWindow {
  NativeWindowId id = 0;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame = nullptr;  // the last frame presented, kept for exposes
  int frameWidth = 0;
  int frameHeight = 0;
  bool fullscreen = false;
};

// Events already translated but not yet handed out: one SDL event can give
// several (a key and its character, a text of several characters).  Fixed
// size, so waiting never allocates.
class PendingEvents {
 public:
  bool Push(const InputEvent& event) {
    if (count_ == events_.size()) return false;
    events_[(first_ + count_) % events_.size()] = event;
    ++count_;
    return true;
  }
  bool Pop(InputEvent& event) {
    if (count_ == 0) return false;
    event = events_[first_];
    first_ = (first_ + 1) % events_.size();
    --count_;
    return true;
  }

 private:
  std::array<InputEvent, 64> events_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

class SdlBackend final : public Backend {
 public:
  SdlBackend(int scale, bool vsync, SDL_Rect display, std::uint32_t wakeEventType);
  ~SdlBackend() override;

  int ScreenWidth() override;
  int ScreenHeight() override;
  NativeWindowId CreateNativeWindow(const NativeWindowDesc& desc) override;
  void MoveNativeWindow(NativeWindowId window, const ScreenRect& bounds) override;
  void SetNativeWindowTitle(NativeWindowId window, const std::string& title) override;
  void DestroyNativeWindow(NativeWindowId window) override;
  void Present(NativeWindowId window, const std::uint32_t* pixels, int width, int height, int pitch) override;
  bool WaitEvent(InputEvent& event, std::uint64_t deadlineMs) override;
  std::uint64_t NowMs() override;
  void CursorPos(int& x, int& y) override;
  void WarpCursor(int x, int y) override;
  void ShowCursor(bool visible) override;
  void SetInputGrab(NativeWindowId window, bool grabbed) override;
  int TerminationExitCode() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;

 private:
  SdlWindow* Find(NativeWindowId id);
  void ShowFrame(SdlWindow& window);
  void Translate(const SDL_Event& event);
  void TranslateKey(const SDL_KeyboardEvent& key, bool down);
  void TranslateText(const SDL_TextInputEvent& text);
  void TranslateWindowEvent(const SDL_WindowEvent& event);
  void TranslateRawKey(const SDL_SysWMEvent& raw);
  void TranslateButton(const SDL_MouseButtonEvent& button, bool down);
  // Window-relative display pixels to the platform's screen coordinates.
  void ToScreen(std::uint32_t sdlWindowId, int windowX, int windowY, int& x, int& y);
  // Platform screen coordinates to desktop pixels, and back.
  int ToDesktopX(int x) const { return display_.x + x * scale_; }
  int ToDesktopY(int y) const { return display_.y + y * scale_; }
  int FromDesktopX(int x) const { return FromDesktop(x - display_.x); }
  int FromDesktopY(int y) const { return FromDesktop(y - display_.y); }
  int FromDesktop(int offset) const;  // desktop pixels from display 0's corner

  int scale_;
  bool vsync_;
  SDL_Rect display_;  // desktop pixels of display 0, where the screen lies
  std::uint32_t wakeEventType_;
  std::vector<SdlWindow> windows_;
  PendingEvents pending_;
  InputGrab grab_;
  bool terminationDelivered_ = false;
};

}  // namespace platform::sdl
