// The frames-per-second figure that --fps shows in the bottom-left corner of
// the saver's window.  It is drawn on the screen over the frame, after the
// frame was copied there (into the window's shared image, or by a
// renderer), so the platform's pixels never contain it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/backend/backend.h"

namespace platform::sdl {

class FpsMeter {
 public:
  // One frame reached the screen at `nowMs`.
  void CountFrame(std::uint64_t nowMs);
  // "FPS: 20.0", the rate over the last whole second, in small block
  // letters on a black strip; nothing until a second has passed.
  void Draw(SDL_Renderer* renderer, int outputHeight) const;
  // Where Draw puts the strip in a window `outputHeight` high; nothing
  // before a second has passed.
  ScreenRect Strip(int outputHeight) const;
  // The part `area` of what Draw shows there (`area` inside the strip), into
  // 0x00RRGGBB pixels whose first one is area's top-left corner.
  void DrawInto(std::uint32_t* pixels, int pitch, const ScreenRect& area, int outputHeight) const;
  std::string Text() const;

 private:
  // Calls `fill` with the strip (white false) and then each dot of the
  // figure (white true), for a window `outputHeight` high.
  using Fill = void (*)(void* context, const SDL_Rect& box, bool white);
  SDL_Rect Paint(int outputHeight, Fill fill, void* context) const;

  std::uint64_t periodStartMs_ = 0;
  int framesInPeriod_ = 0;
  bool started_ = false;
  bool measured_ = false;
  double fps_ = 0;
};

}  // namespace platform::sdl
