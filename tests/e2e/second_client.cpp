// The XTEST library is opened at run time: xdotool already brings it, and
// its development header is not needed for two functions.
#include "second_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace gourdlight::e2e {
namespace {

using FakeButton = int (*)(Display*, unsigned int, Bool, unsigned long);
using FakeKey = int (*)(Display*, unsigned int, Bool, unsigned long);

// A probe that could grab lets go at once, and waits this long between
// two tries so that it does not flood the server.
constexpr auto kTryStep = std::chrono::milliseconds(2);
// TypeIntoItsWindow waits this long in full because it counts presses, while ClickThenPressHotkey
// stops at the first match and spends it all only when nothing arrives.
constexpr auto kDeliveryMs = std::chrono::milliseconds(300);

// The class keeps its connection as a void pointer, so its header needs no Xlib include; the cast
// here must name the type Connect stored.
Display* Connection(void* display) { return static_cast<Display*>(display); }

// dlsym gives null for a name the library lacks. Nothing checks `Function` against the real
// signature, so the aliases above have to match the XTEST prototypes.
template <typename Function>
Function Symbol(void* library, const char* name) {
  return reinterpret_cast<Function>(dlsym(library, name));
}

// Whether a window just mapped becomes viewable within 5 s (a window
// manager may take a while to map it).
bool WaitUntilViewable(Display* x, Window window) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  XWindowAttributes state{};
  while (std::chrono::steady_clock::now() < end) {
    // IsViewable needs the window and all its ancestors mapped, so a window that a manager has put
    // into a still hidden frame does not count yet.
    if (XGetWindowAttributes(x, window, &state) != 0 && state.map_state == IsViewable) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

// Acquires the library, then the connection, then asks for the extension; a failure at any step
// releases what the earlier ones took. `whyNot` is written only on failure.
std::unique_ptr<SecondClient> SecondClient::Connect(const XDisplay& display, std::string* whyNot, int screen) {
  void* xtest = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
  if (xtest == nullptr || Symbol<FakeButton>(xtest, "XTestFakeButtonEvent") == nullptr) {
    *whyNot = "no XTEST library (libXtst.so.6)";
    if (xtest != nullptr) dlclose(xtest);
    return nullptr;
  }
  // The suffix picks the connection's default screen, which DefaultRootWindow follows in the other
  // methods: a display named ":99" with screen 1 is opened as ":99.1".
  const std::string name = screen == 0 ? display.Name() : display.Name() + "." + std::to_string(screen);
  Display* x = XOpenDisplay(name.c_str());
  int opcode = 0, event = 0, error = 0;
  // The null test has to come first, since XQueryExtension needs an open connection.
  if (x == nullptr || !XQueryExtension(x, "XTEST", &opcode, &event, &error)) {
    *whyNot = x == nullptr ? "cannot open " + display.Name() : "the X server has no XTEST extension";
    if (x != nullptr) XCloseDisplay(x);
    dlclose(xtest);
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it. Once both fields are set, the
  // destructor owns the connection and the library.
  std::unique_ptr<SecondClient> client(new SecondClient());
  client->display_ = x;
  client->xtest_ = xtest;
  return client;
}

// The key grab and the windows go while the connection is still open. The library is closed last
// because libXtst can leave a close hook on the connection, which XCloseDisplay then calls.
SecondClient::~SecondClient() {
  Display* x = Connection(display_);
  // Keycodes start at 8, so 0 can stand for "no hotkey held".
  if (hotkey_ != 0) XUngrabKey(x, static_cast<int>(hotkey_), AnyModifier, DefaultRootWindow(x));
  if (ownWindow_ != 0) XDestroyWindow(x, ownWindow_);
  if (panel_ != 0) XDestroyWindow(x, panel_);
  for (unsigned long window : onTop_) XDestroyWindow(x, window);
  XCloseDisplay(x);
  dlclose(xtest_);
}

bool SecondClient::Click(int button) {
  Display* x = Connection(display_);
  const auto fake = Symbol<FakeButton>(xtest_, "XTestFakeButtonEvent");
  // The last argument of the XTEST call is a delay in milliseconds, and CurrentTime is 0, so both
  // events go out at once. If the press cannot be sent, the release is not tried.
  const bool sent = fake(x, static_cast<unsigned int>(button), True, CurrentTime) != 0 &&
                    fake(x, static_cast<unsigned int>(button), False, CurrentTime) != 0;
  // Returns only after the server has processed both requests, so a grab tried next comes after
  // the click.
  XSync(x, False);
  return sent;
}

bool SecondClient::TakeFocus() {
  Display* x = Connection(display_);
  // The window is made on the first call and used again later, so repeated calls only move the
  // focus.
  if (ownWindow_ == 0) {
    XSetWindowAttributes attributes{};
    // A window manager does not intercept the mapping of such a window, so it is viewable after
    // the XSync; XSetInputFocus fails with BadMatch on one that is not.
    attributes.override_redirect = True;
    ownWindow_ = XCreateWindow(x, DefaultRootWindow(x), 0, 0, 8, 8, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect, &attributes);
    XMapRaised(x, ownWindow_);
    XSync(x, False);
  }
  XSetInputFocus(x, ownWindow_, RevertToParent, CurrentTime);
  XSync(x, False);
  Window focus = 0;
  int revert = 0;
  // Asks the server who has the focus instead of assuming the request held, as another client may
  // have taken it back already.
  XGetInputFocus(x, &focus, &revert);
  return focus == ownWindow_;
}

bool SecondClient::ShowWindowOnTop(int left, int top, int width, int height, unsigned long rgb,
                                   bool overrideRedirect) {
  Display* x = Connection(display_);
  XSetWindowAttributes attributes{};
  // `rgb` is used directly as the pixel value, which gives the colour meant on a visual whose
  // pixels are laid out as 0xRRGGBB.
  attributes.background_pixel = rgb;
  attributes.override_redirect = overrideRedirect ? True : False;
  const Window window =
      XCreateWindow(x, DefaultRootWindow(x), left, top, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                    CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
  if (!overrideRedirect) {
    // A notification that asks to stay above everything.
    const Atom type = XInternAtom(x, "_NET_WM_WINDOW_TYPE", False);
    const Atom notification = XInternAtom(x, "_NET_WM_WINDOW_TYPE_NOTIFICATION", False);
    // The properties are set before the window is mapped, because a window manager reads them when
    // it handles the map request. Format 32 data is passed to Xlib as an array of long, which is
    // why the address of an Atom fits.
    XChangeProperty(x, window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&notification), 1);
    const Atom above = XInternAtom(x, "_NET_WM_STATE_ABOVE", False);
    XChangeProperty(x, window, XInternAtom(x, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&above), 1);
  }
  XMapRaised(x, window);
  XSync(x, False);
  // Recorded before the wait, so that a window that never becomes viewable is still destroyed at
  // the end.
  onTop_.push_back(window);
  return WaitUntilViewable(x, window);
}

std::vector<unsigned long> SecondClient::OthersTopWindows() {
  Display* x = Connection(display_);
  std::vector<unsigned long> found;
  Window rootReturn = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(x, DefaultRootWindow(x), &rootReturn, &parent, &children, &count) == 0) return found;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes state{};
    const bool own = children[i] == ownWindow_ || children[i] == panel_ ||
                     std::find(onTop_.begin(), onTop_.end(), children[i]) != onTop_.end();
    if (!own && XGetWindowAttributes(x, children[i], &state) != 0 && state.map_state == IsViewable) {
      found.push_back(children[i]);
    }
  }
  // Xlib allocated the list; it is null when the root has no children.
  if (children != nullptr) XFree(children);
  return found;
}

bool SecondClient::ShowWindowsInsideOthers(unsigned long rgb) {
  Display* x = Connection(display_);
  std::vector<Window> made;
  // The new windows become children of the targets, not of the root, so they never join this list.
  // They are not recorded either: the server destroys them when the connection closes.
  for (unsigned long target : OthersTopWindows()) {
    XWindowAttributes state{};
    if (XGetWindowAttributes(x, target, &state) == 0) continue;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = rgb;
    const Window inside = XCreateWindow(x, target, 0, 0, static_cast<unsigned>(state.width),
                                        static_cast<unsigned>(state.height), 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWBackPixel, &attributes);
    XMapRaised(x, inside);
    made.push_back(inside);
  }
  XSync(x, False);
  // Viewable for a moment, or destroyed at once: either way it was made.
  return !made.empty();
}

bool SecondClient::ShapeOthersAway() {
  Display* x = Connection(display_);
  int eventBase = 0;
  int errorBase = 0;
  if (XShapeQueryExtension(x, &eventBase, &errorBase) == 0) return false;
  const std::vector<unsigned long> targets = OthersTopWindows();
  for (unsigned long target : targets) {
    // Setting the bounding shape to zero rectangles leaves an empty region: nothing of the window
    // is drawn, yet it stays mapped and OthersTopWindows still finds it.
    XShapeCombineRectangles(x, target, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  }
  XSync(x, False);
  return !targets.empty();
}

void SecondClient::RaiseItsWindows() {
  Display* x = Connection(display_);
  // Raised in the order they were made, so the newest ends on top.
  for (unsigned long window : onTop_) XRaiseWindow(x, window);
  XSync(x, False);
}

int SecondClient::TypeIntoItsWindow(const std::vector<std::string>& keys) {
  if (!TakeFocus()) return -1;
  Display* x = Connection(display_);
  // Without this mask the server would not report key presses to this window, and the count would
  // stay 0.
  XSelectInput(x, ownWindow_, KeyPressMask);
  XSync(x, False);
  const auto fake = Symbol<FakeKey>(xtest_, "XTestFakeKeyEvent");
  for (const std::string& name : keys) {
    const KeySym keysym = XStringToKeysym(name.c_str());
    // Only the key itself is looked up and no modifier is pressed, so "a" and "A" usually press
    // the same key.
    const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(x, keysym);
    if (code == 0) return -1;
    fake(x, code, True, CurrentTime);
    fake(x, code, False, CurrentTime);
  }
  XSync(x, False);
  int received = 0;
  const auto end = std::chrono::steady_clock::now() + kDeliveryMs;
  // Runs to the deadline even after presses have come, because 0 is a valid answer: another client
  // holding the keyboard gives 0 after 300 ms, not -1.
  while (std::chrono::steady_clock::now() < end) {
    while (XPending(x) > 0) {
      XEvent event;
      XNextEvent(x, &event);
      if (event.type == KeyPress) ++received;
    }
    std::this_thread::sleep_for(kTryStep);
  }
  return received;
}

bool SecondClient::MovePointerUnseen(int x, int y) {
  Display* d = Connection(display_);
  const Window root = DefaultRootWindow(d);
  // Fails when another client holds the pointer, and then the pointer is not moved. On success the
  // grab is deliberately left in place.
  if (XGrabPointer(d, root, False, PointerMotionMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) !=
      GrabSuccess) {
    return false;
  }
  // With no source window and the root as destination, `x` and `y` are absolute screen
  // coordinates.
  XWarpPointer(d, None, root, 0, 0, 0, 0, x, y);
  XSync(d, False);
  return true;
}

void SecondClient::TryToGrab(int forMs, GrabTries* result, int stepMs) {
  *result = GrabTries{};
  Display* x = Connection(display_);
  const Window root = DefaultRootWindow(x);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(forMs);
  // One try covers both devices, so each counter can reach `tries`. With `forMs` 100 and `stepMs`
  // 2 there are at most 50 tries, fewer as the round trips take time.
  while (std::chrono::steady_clock::now() < end) {
    ++result->tries;
    if (XGrabKeyboard(x, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess) {
      ++result->keyboardTaken;
      XUngrabKeyboard(x, CurrentTime);
    }
    if (XGrabPointer(x, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
        GrabSuccess) {
      ++result->pointerTaken;
      XUngrabPointer(x, CurrentTime);
    }
    // Ungrab requests are only buffered; without this they could wait through the sleep while the
    // grab is still held.
    XSync(x, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
  }
}

bool SecondClient::ShowPanel(int height, unsigned long rgb) {
  Display* x = Connection(display_);
  const int width = DisplayWidth(x, DefaultScreen(x));
  XSetWindowAttributes attributes{};
  attributes.background_pixel = rgb;
  panel_ = XCreateWindow(x, DefaultRootWindow(x), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                         CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
  const Atom type = XInternAtom(x, "_NET_WM_WINDOW_TYPE", False);
  const Atom dock = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(x, panel_, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
  // Left, right, top, bottom, then the start and end of each side's strip.
  const long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
  // For a height of 30 on a screen 1024 wide, this reserves 30 pixels at the top from x 0 to 1023,
  // the tenth value being the inclusive end.
  XChangeProperty(x, panel_, XInternAtom(x, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 12);
  // The older property has no start and end values, so it takes just the first four numbers.
  XChangeProperty(x, panel_, XInternAtom(x, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 4);
  XMapRaised(x, panel_);
  XSync(x, False);
  return WaitUntilViewable(x, panel_);
}

bool SecondClient::HoldHotkey(const std::string& keysymName) {
  Display* x = Connection(display_);
  const KeySym keysym = XStringToKeysym(keysymName.c_str());
  const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(x, keysym);
  if (code == 0) return false;
  // AnyModifier lets the grab fire whatever modifiers or locks are on, and the destructor must
  // ungrab with the same value.
  XGrabKey(x, code, AnyModifier, DefaultRootWindow(x), False, GrabModeAsync, GrabModeAsync);
  XSync(x, False);
  hotkey_ = code;
  return true;
}

// The result tells whether the probe could be carried out; `fired` carries the outcome. A true
// result with `fired` false means that the hotkey was pressed but did not reach this client, as
// when another client has the keyboard grabbed.
bool SecondClient::ClickThenPressHotkey(int button, int delayMs, bool* fired) {
  *fired = false;
  if (hotkey_ == 0 || !Click(button)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  Display* x = Connection(display_);
  const auto fake = Symbol<FakeKey>(xtest_, "XTestFakeKeyEvent");
  if (fake(x, hotkey_, True, CurrentTime) == 0 || fake(x, hotkey_, False, CurrentTime) == 0) return false;
  XSync(x, False);
  // The press comes to this client only when its passive grab fired, and
  // the server may deliver a faked press a little after the request.
  const auto end = std::chrono::steady_clock::now() + kDeliveryMs;
  while (!*fired && std::chrono::steady_clock::now() < end) {
    while (XPending(x) > 0) {
      XEvent event;
      XNextEvent(x, &event);
      // The keycode is compared because presses meant for this client's own window arrive in the
      // same queue.
      if (event.type == KeyPress && event.xkey.keycode == hotkey_) *fired = true;
    }
    std::this_thread::sleep_for(kTryStep);
  }
  return true;
}

}  // namespace gourdlight::e2e
