// The boxes of a frame on their way to a window, through memory the X
// server shares with us (MIT-SHM): each box's pixels are written into the
// shared segment, its rows one right after another, boxes one right after
// another, and the server copies them from there into the window.  Each
// box is sent as an image of its own size at its own place in the segment,
// so nothing of the segment is left unused between boxes.  The window
// itself keeps the picture, so the segment holds one frame's changes, not
// the whole window: at 3840 x 2160 a window image would be 33 MB.  The
// image has a connection of its own, so that the server's "done reading"
// events come to us and not into SDL's queue, and so that sending never
// waits for a round trip: the next write waits for that event instead,
// which has long come by the next frame.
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

  // Makes the segment hold `width` x `rows` pixels unless it already does;
  // false when it cannot be made (then nothing can be sent).
  bool Fit(int width, int rows);
  int Width() const { return width_; }
  int Rows() const { return rows_; }
  // Pixels the segment holds: a box is at most that large.
  std::int64_t Capacity() const { return static_cast<std::int64_t>(width_) * rows_; }

  // Where to write a box of `width` x `height` (`width` at most Width(),
  // the two together at most Capacity()) that goes to (x, y) of the
  // window: `height` rows of `width` pixels, one after another.  When the
  // segment has no room left for it, what it holds is sent first and the
  // server is waited for.  Null when no image could be made.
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
    std::int64_t offset;  // pixels from the segment's start
    int x, y, width, height;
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
  bool unread_ = false;  // sent, and the server has not said it is done
  std::int64_t used_ = 0;  // pixels of the segment placed since the last send
  std::vector<Put> puts_;  // placed, not yet sent
};

}  // namespace platform::sdl
