// The frames-per-second figure that --fps shows in the bottom-left corner of
// the saver's window.  It is drawn on the screen over the frame, after the
// frame was copied there, so the platform's pixels never contain it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace platform::sdl {

class FpsMeter {
 public:
  // One frame reached the screen at `nowMs`.
  void CountFrame(std::uint64_t nowMs);
  // "FPS: 20.0", the rate over the last whole second, in small block
  // letters on a black strip; nothing until a second has passed.
  void Draw(SDL_Renderer* renderer, int outputHeight) const;
  std::string Text() const;

 private:
  std::uint64_t periodStartMs_ = 0;
  int framesInPeriod_ = 0;
  bool started_ = false;
  bool measured_ = false;
  double fps_ = 0;
};

}  // namespace platform::sdl
