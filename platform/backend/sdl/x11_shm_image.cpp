// The segment is marked for removal as soon as the server has attached it,
// so that it goes with the process however the process ends.  Only
// little-endian 32-bit pixels with 8-bit red, green and blue at bits 16, 8
// and 0 are taken: the platform's frames are exactly that, so a row is one
// memcpy and a pixel one store.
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
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  completionType_ = XShmGetEventBase(display_) + ShmCompletion;
}

// The segment and the GC go with the connection: the server lets go of
// them when it closes, so the end (of the process, often) does not wait for
// the server to detach the segment first.
X11ShmImage::~X11ShmImage() {
  if (segment_.shmaddr != nullptr) shmdt(segment_.shmaddr);
  if (image_ != nullptr) {
    image_->data = nullptr;  // the segment's, not Xlib's to free
    XDestroyImage(image_);
  }
  XCloseDisplay(display_);
}

bool X11ShmImage::Fit(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (image_ != nullptr && width == width_ && height == height_) return false;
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
  // A new segment is all zero bytes: black.
  pixels_ = reinterpret_cast<std::uint32_t*>(memory);
  width_ = width;
  height_ = height;
  pitch_ = image_->bytes_per_line / 4;
  return true;
}

void X11ShmImage::Release() {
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
  width_ = height_ = pitch_ = 0;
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

void X11ShmImage::Send(const ScreenRect* boxes, int count) {
  if (pixels_ == nullptr) return;
  // Only the last box asks for the "done reading" event: the server reads
  // the boxes in order.
  int last = -1;
  for (int i = 0; i < count; ++i) {
    if (ClippedToFrame(boxes[i], width_, height_).width > 0) last = i;
  }
  for (int i = 0; i <= last; ++i) {
    const ScreenRect box = ClippedToFrame(boxes[i], width_, height_);
    if (box.width <= 0) continue;
    XShmPutImage(display_, window_, gc_, image_, box.x, box.y, box.x, box.y, static_cast<unsigned>(box.width),
                 static_cast<unsigned>(box.height), i == last ? True : False);
  }
  if (last < 0) return;
  XFlush(display_);
  unread_ = true;
}

}  // namespace platform::sdl
