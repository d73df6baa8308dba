// The segment is marked for removal as soon as the server has attached it,
// so that it goes with the process however the process ends.  Only
// little-endian 32-bit pixels with 8-bit red, green and blue at bits 16, 8
// and 0 are taken: the platform's frames are exactly that, so a row is one
// memcpy and a pixel one store, and a row of any width needs no padding.
#include "platform/backend/sdl/x11_shm_image.h"

#include <SDL.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>

namespace platform::sdl {
namespace {

constexpr int kLongestWaitMs = 250;

// Set by the handler while a request that may fail is checked.
bool requestFailed = false;
int NoteFailure(Display*, XErrorEvent*) {
  requestFailed = true;
  return 0;
}

// A DirectColor window is taken too: SDL makes its own windows with such a
// visual and sets its colour map to map every value to itself, and writes
// the same pixels into it.
bool IsPlainXrgb(const Visual* visual, int depth) {
  return std::endian::native == std::endian::little && visual != nullptr &&
         (visual->c_class == TrueColor || visual->c_class == DirectColor) &&
         (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
         visual->blue_mask == 0xFF;
}

}  // namespace

std::unique_ptr<X11ShmImage> X11ShmImage::Open(Display* sdlDisplay, Window window) {
  if (sdlDisplay == nullptr || window == 0) return nullptr;
  Display* display = XOpenDisplay(DisplayString(sdlDisplay));
  if (display == nullptr) return nullptr;
  XWindowAttributes attributes;
  if (!XShmQueryExtension(display) || ImageByteOrder(display) != LSBFirst ||
      XGetWindowAttributes(display, window, &attributes) == 0 || !IsPlainXrgb(attributes.visual, attributes.depth)) {
    XCloseDisplay(display);
    return nullptr;
  }
  std::unique_ptr<X11ShmImage> image(new X11ShmImage(display, window, attributes.visual, attributes.depth));
  // A first, small image proves that the server can attach our memory: on
  // a display reached over the network it cannot.
  if (!image->Fit(1, 1)) return nullptr;
  return image;
}

X11ShmImage::X11ShmImage(Display* display, Window window, Visual* visual, int depth)
    : display_(display), window_(window), visual_(visual), depth_(depth) {
  // Pixel 0 is black in every visual taken (see IsPlainXrgb).
  XGCValues black{};
  black.foreground = 0;
  gc_ = XCreateGC(display_, window_, GCForeground, &black);
  completionType_ = XShmGetEventBase(display_) + ShmCompletion;
}

// The segment goes with the connection: the server lets go of it when it
// closes, so the end (of the process, often) does not wait for the server
// to detach the segment first.  XFreeGC waits for nothing (it only queues a
// request) and frees Xlib's own record of the GC, which closing does not.
X11ShmImage::~X11ShmImage() {
  if (segment_.shmaddr != nullptr) shmdt(segment_.shmaddr);
  if (image_ != nullptr) {
    image_->data = nullptr;  // the segment's, not Xlib's to free
    XDestroyImage(image_);
  }
  if (gc_ != nullptr) XFreeGC(display_, gc_);
  XCloseDisplay(display_);
}

bool X11ShmImage::Fit(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (image_ != nullptr && width == width_ && height == rows_) return true;
  Release();
  image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                           static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image_ == nullptr) return false;
  if (image_->bits_per_pixel != 32 || image_->byte_order != LSBFirst || image_->bytes_per_line % 4 != 0) {
    Release();
    return false;
  }
  const std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height);
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    Release();
    return false;
  }
  void* memory = shmat(segment_.shmid, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    segment_.shmid = -1;
    Release();
    return false;
  }
  segment_.shmaddr = image_->data = static_cast<char*>(memory);
  segment_.readOnly = True;  // the server only reads it
  requestFailed = false;
  XErrorHandler previous = XSetErrorHandler(NoteFailure);
  const bool attached = XShmAttach(display_, &segment_) != 0;
  XSync(display_, False);
  XSetErrorHandler(previous);
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached || requestFailed) {
    segment_.shmid = -1;  // not attached: nothing to detach
    Release();
    return false;
  }
  pixels_ = reinterpret_cast<std::uint32_t*>(memory);
  width_ = width;
  rows_ = height;
  return true;
}

void X11ShmImage::Release() {
  Send();
  WaitUntilRead();
  if (image_ != nullptr && segment_.shmid >= 0 && pixels_ != nullptr) XShmDetach(display_, &segment_);
  if (segment_.shmaddr != nullptr) shmdt(segment_.shmaddr);
  if (image_ != nullptr) {
    image_->data = nullptr;  // the segment's, not Xlib's to free
    XDestroyImage(image_);
  }
  XFlush(display_);
  image_ = nullptr;
  segment_ = XShmSegmentInfo{};
  segment_.shmid = -1;
  pixels_ = nullptr;
  width_ = rows_ = 0;
  used_ = 0;
}

void X11ShmImage::WaitUntilRead() {
  if (!unread_) return;
  const std::uint64_t giveUp = SDL_GetTicks64() + kLongestWaitMs;
  while (unread_) {
    while (unread_ && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == completionType_) unread_ = false;
    }
    if (!unread_) break;
    const std::uint64_t now = SDL_GetTicks64();
    pollfd readable{ConnectionNumber(display_), POLLIN, 0};
    if (now >= giveUp || poll(&readable, 1, static_cast<int>(giveUp - now)) <= 0) unread_ = false;
  }
}

std::uint32_t* X11ShmImage::Place(int x, int y, int width, int height) {
  const std::int64_t size = static_cast<std::int64_t>(width) * height;
  if (pixels_ == nullptr || width <= 0 || height <= 0 || width > width_ || size > Capacity()) return nullptr;
  if (used_ + size > Capacity()) {
    // A frame larger than the segment: what it holds goes first, and one
    // round trip tells that the server has read it.  Only the end of a
    // frame asks for the "done reading" event, so there is one per frame.
    SendPuts(false);
    XSync(display_, False);
  }
  // Nothing is written while the server may still be reading.
  WaitUntilRead();
  puts_.push_back(Put{used_, x, y, width, height});
  std::uint32_t* place = pixels_ + used_;
  used_ += size;
  return place;
}

void X11ShmImage::FillBlack(const ScreenRect& box) {
  if (box.width <= 0 || box.height <= 0) return;
  XFillRectangle(display_, window_, gc_, box.x, box.y, static_cast<unsigned>(box.width),
                 static_cast<unsigned>(box.height));
  XFlush(display_);
}

void X11ShmImage::Send() { SendPuts(true); }

void X11ShmImage::SendPuts(bool askWhenRead) {
  if (puts_.empty()) return;
  // Each box goes as an image of its own size whose pixels start where it
  // was placed: the request names the image's size and its offset in the
  // segment, so the image record is pointed at each box in turn and put
  // back afterwards.  Only the last box asks for the "done reading" event:
  // the server reads the boxes in order.
  XImage whole = *image_;
  for (std::size_t i = 0; i < puts_.size(); ++i) {
    const Put& put = puts_[i];
    const bool last = askWhenRead && i + 1 == puts_.size();
    image_->data = reinterpret_cast<char*>(pixels_ + put.offset);
    image_->width = put.width;
    image_->height = put.height;
    image_->bytes_per_line = put.width * 4;
    XShmPutImage(display_, window_, gc_, image_, 0, 0, put.x, put.y, static_cast<unsigned>(put.width),
                 static_cast<unsigned>(put.height), last ? True : False);
  }
  image_->data = whole.data;
  image_->width = whole.width;
  image_->height = whole.height;
  image_->bytes_per_line = whole.bytes_per_line;
  XFlush(display_);
  puts_.clear();
  used_ = 0;
  if (askWhenRead) unread_ = true;
}

}  // namespace platform::sdl
