// The boxes of a frame on their way to a window, through memory the X
// server shares with us (MIT-SHM): each box's pixels are written into a
// place of the shared image, packed in rows, and the server copies them from
// there into the window.  The window itself keeps the picture, so the image
// holds one frame's changes, not the whole window: at 3840 x 2160 a window
// image would be 33 MB.  The image has a connection of its own, so that
// the server's "done reading" events come to us and not into SDL's queue,
// and so that sending never waits for a round trip: the next write waits for
// that event instead, which has long come by the next frame.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <vector>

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

  // Makes the image `width` x `rows` unless it already is; false when it
  // cannot be made (then nothing can be sent).
  bool Fit(int width, int rows);
  int Width() const { return width_; }
  int Rows() const { return rows_; }
  int Pitch() const { return pitch_; }  // pixels per row of the image

  // Where to write a box of `width` x `height` (at most Width() x Rows())
  // that goes to (x, y) of the window: rows of Pitch() pixels.  When the
  // image is full, what it holds is sent first and the server is waited
  // for.  Null when no image could be made.
  std::uint32_t* Place(int x, int y, int width, int height);

  // Sends every box placed since the last time, in the order they were placed.
  void Send();

  // Fills `box` of the window black at once (the server draws it; nothing
  // goes through the image).  Boxes placed before and not yet sent would
  // land over it.
  void FillBlack(const ScreenRect& box);

 private:
  X11ShmImage(Display* display, Window window, Visual* visual, int depth);
  void Release();
  // Waits until the server has read what was last sent, so that writing
  // into the image cannot show half of the next frame.  A server that does
  // not answer within a quarter second (a window destroyed under us gets
  // no answer) is not waited for any longer.
  void WaitUntilRead();
  // Sends the placed boxes; with `askWhenRead` the last asks for the event.
  void SendPuts(bool askWhenRead);

  struct Put {
    int fromX, fromY, x, y, width, height;
  };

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
  int rows_ = 0;
  int pitch_ = 0;
  bool unread_ = false;  // sent, and the server has not said it is done
  // Boxes are placed left to right in shelves as tall as their tallest box.
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  std::vector<Put> puts_;  // placed, not yet sent
};

}  // namespace platform::sdl
