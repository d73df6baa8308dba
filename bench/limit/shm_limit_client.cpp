// The least an X client can spend to show what the saver changes per frame:
// it writes only the changed pixels into a shared-memory image of the root
// window (MIT-SHM), sends only those boxes and syncs once per frame.  Squares
// of 64 x 64 pixels move across a black screen; each frame repaints every
// square's old box black and its new box in colour, so that about `--pixels`
// window pixels are written and sent per frame.  bench/cpu_vs_hacks.sh runs
// it beside the saver as the floor of a frame's cost.
//
//   bench_shm_limit [--pixels N] [--period-ms N]
//
// Defaults: 89,000 pixels per frame scaled by the screen's area relative
// to 1920 x 1080 (what the saver's frames change at its defaults), and a
// frame every 50 ms (the saver's tick).  Runs until it is killed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 64;
constexpr long kPixelsAt1080p = 89000;

struct Square {
  int x, y, dx, dy;
  std::uint32_t colour;
};

void Fill(XImage* image, int x, int y, std::uint32_t colour) {
  for (int row = y; row < y + kSide; ++row) {
    auto* line = reinterpret_cast<std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line);
    std::fill_n(line + x, kSide, colour);
  }
}

void AddMilliseconds(timespec& t, long ms) {
  t.tv_nsec += ms * 1000000L;
  while (t.tv_nsec >= 1000000000L) {
    t.tv_nsec -= 1000000000L;
    ++t.tv_sec;
  }
}

}  // namespace

int main(int argc, char** argv) {
  long pixels = -1;
  long periodMs = 50;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--pixels") == 0) {
      pixels = std::strtol(argv[i + 1], nullptr, 10);
    } else if (std::strcmp(argv[i], "--period-ms") == 0) {
      periodMs = std::strtol(argv[i + 1], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: %s [--pixels N] [--period-ms N]\n", argv[0]);
      return 2;
    }
  }
  if (periodMs <= 0) periodMs = 50;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "bench_shm_limit: no X display with MIT-SHM\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const int width = DisplayWidth(display, screen);
  const int height = DisplayHeight(display, screen);
  if (width < kSide || height < kSide) return 1;
  if (pixels < 0) pixels = kPixelsAt1080p * width / 1920 * height / 1080;
  XShmSegmentInfo segment{};
  XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                  nullptr, &segment, width, height);
  if (image == nullptr || image->bits_per_pixel != 32) {
    std::fprintf(stderr, "bench_shm_limit: needs a 32-bit visual\n");
    return 1;
  }
  segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = True;
  XShmAttach(display, &segment);
  XSync(display, False);
  shmctl(segment.shmid, IPC_RMID, nullptr);
  GC gc = XCreateGC(display, root, 0, nullptr);

  // Each square sends its old and its new box every frame.
  const int count = std::max(1L, pixels / (2L * kSide * kSide));
  std::vector<Square> squares;
  std::srand(1);
  for (int i = 0; i < count; ++i) {
    squares.push_back(Square{std::rand() % (width - kSide), std::rand() % (height - kSide), 1 + i % 5, 1 + i % 3,
                             0xFF8000u + static_cast<std::uint32_t>(i)});
  }
  XShmPutImage(display, root, gc, image, 0, 0, 0, 0, width, height, False);
  XSync(display, False);
  timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (;;) {
    for (Square& s : squares) {
      Fill(image, s.x, s.y, 0);
      XShmPutImage(display, root, gc, image, s.x, s.y, s.x, s.y, kSide, kSide, False);
      if (s.x + s.dx < 0 || s.x + s.dx > width - kSide) s.dx = -s.dx;
      if (s.y + s.dy < 0 || s.y + s.dy > height - kSide) s.dy = -s.dy;
      s.x += s.dx;
      s.y += s.dy;
      Fill(image, s.x, s.y, s.colour);
      XShmPutImage(display, root, gc, image, s.x, s.y, s.x, s.y, kSide, kSide, False);
    }
    // One round trip a frame: the image is written again only after the
    // server has read it.
    XSync(display, False);
    AddMilliseconds(next, periodMs);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
}
