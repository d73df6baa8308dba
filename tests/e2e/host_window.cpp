// The host window lives on a connection of its own, so that it stays until
// the test destroys it, whatever the program drawing into it does.
#include "host_window.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace gourdlight::e2e {

// Returns null only if the connection fails to open; otherwise the new object owns that connection
// and closes it in its destructor.
std::unique_ptr<HostWindow> HostWindow::Create(const XDisplay& display, int x, int y, int width, int height,
                                               std::uint32_t background) {
  Display* connection = XOpenDisplay(display.Name().c_str());
  if (connection == nullptr) return nullptr;
  const int screen = DefaultScreen(connection);
  const Window window = XCreateSimpleWindow(connection, RootWindow(connection, screen), x, y,
                                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0,
                                            background);
  // Placed exactly where asked, even under a window manager.
  XSetWindowAttributes attributes{};
  // Set before the map request, because a window manager steps in when a window is mapped and
  // leaves override-redirect windows alone.
  attributes.override_redirect = True;
  XChangeWindowAttributes(connection, window, CWOverrideRedirect, &attributes);
  XMapRaised(connection, window);
  // Xlib buffers requests; this round trip makes the window exist on the server before its id goes
  // to another process.
  XSync(connection, False);
  std::unique_ptr<HostWindow> host(new HostWindow());
  host->connection_ = connection;
  host->window_ = window;
  return host;
}

HostWindow::~HostWindow() {
  // Needs the connection still open, so it comes before the close. After an earlier Destroy it
  // does nothing.
  Destroy();
  if (connection_ != nullptr) XCloseDisplay(static_cast<Display*>(connection_));
}

std::string HostWindow::Id() const {
  char text[24];
  // Window 31 gives "0x1f". After Destroy this yields "0x0", so a test that needs the id later
  // must copy it first.
  std::snprintf(text, sizeof text, "0x%lx", window_);
  return text;
}

bool HostWindow::Resize(int width, int height) {
  if (window_ == 0) return false;
  auto* connection = static_cast<Display*>(connection_);
  XResizeWindow(connection, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(connection, False);
  return true;
}

void HostWindow::Destroy() {
  if (window_ == 0) return;
  auto* connection = static_cast<Display*>(connection_);
  XDestroyWindow(connection, window_);
  XSync(connection, False);
  // Zero marks the window as gone: Resize and Size then return false, and a second Destroy sends
  // nothing.
  window_ = 0;
}

bool HostWindow::Size(int* width, int* height) const {
  if (window_ == 0) return false;
  XWindowAttributes attributes;
  // A zero status is failure, and the caller's width and height stay untouched.
  if (XGetWindowAttributes(static_cast<Display*>(connection_), window_, &attributes) == 0) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

}  // namespace gourdlight::e2e
