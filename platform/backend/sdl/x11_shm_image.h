// A window's picture held in memory the X server shares with us (MIT-SHM):
// pixels are written straight into the image the server reads, and only the
// changed boxes are sent.  The image has a connection of its own, so that
// the server's "done reading" events come to us and not into SDL's queue,
// and so that sending never waits for a round trip: the next write waits
// for that event instead, which has long come by the next frame.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>

#include "platform/backend/backend.h"

namespace platform::sdl {

class X11ShmImage {
 public:
  // An image for `window` of the display `sdlDisplay` is connected to;
  // nothing when the server has no shared memory for us (a remote display)
  // or the window's pixels are not 32-bit 0x00RRGGBB, which is all this
  // copies.  The caller then draws through SDL.
  static std::unique_ptr<X11ShmImage> Open(Display* sdlDisplay, Window window);
  ~X11ShmImage();
  X11ShmImage(const X11ShmImage&) = delete;
  X11ShmImage& operator=(const X11ShmImage&) = delete;

  // Makes the image `width` x `height`, all black, unless it already is
  // that size; true when it was made again (everything must be sent), false
  // when it is unchanged or cannot be made (then Pixels() is null).
  bool Fit(int width, int height);

  // Waits until the server has read what was last sent, so that writing
  // into the image cannot show half of the next frame.  A server that does
  // not answer within a quarter second (a window destroyed under us gets
  // no answer) is not waited for any longer.
  void WaitUntilRead();

  std::uint32_t* Pixels() { return pixels_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return pitch_; }  // pixels per row

  // Sends `boxes` of the image to the same place in the window; boxes
  // outside the image are cut to it.
  void Send(const ScreenRect* boxes, int count);

 private:
  X11ShmImage(Display* display, Window window, Visual* visual, int depth);
  void Release();

  Display* display_;
  Window window_;
  Visual* visual_;
  int depth_;
  GC gc_ = nullptr;
  int completionType_ = 0;
  XShmSegmentInfo segment_{};
  XImage* image_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  bool unread_ = false;  // sent, and the server has not said it is done
};

}  // namespace platform::sdl
