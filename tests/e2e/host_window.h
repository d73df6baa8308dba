// A window made by the test on the X display, as a saver daemon makes the
// window it runs a program in (its full-screen window, its small preview):
// a plain window of one colour at a place and size the test chooses, which
// the test can resize and destroy while the program draws into it.
#pragma once

#include <memory>
#include <string>

#include "xvfb_harness.h"

namespace gourdlight::e2e {

class HostWindow {
 public:
  // Null when the display cannot be opened.  `background` is 0x00RRGGBB.
  static std::unique_ptr<HostWindow> Create(const XDisplay& display, int x, int y, int width, int height,
                                            std::uint32_t background);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  std::string Id() const;  // "0x..." as a daemon passes it
  unsigned long Xid() const { return window_; }
  bool Resize(int width, int height);
  void Destroy();
  // The window's current size as the server has it.
  bool Size(int* width, int* height) const;

 private:
  HostWindow() = default;
  void* connection_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace gourdlight::e2e
