// Another program on the same X display, as a protected saver must meet
// it: one that clicks and then tries to take the keyboard and the pointer,
// or one that holds a desktop hotkey as a passive key grab.  Its clicks and
// key presses go through the XTEST extension on its own connection, so a
// probe starts the moment the server has taken the click.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "xvfb_harness.h"

namespace gourdlight::e2e {

class SecondClient {
 public:
  // Null, with the reason in `whyNot`, when the display or the XTEST
  // library cannot be had.
  // Its windows go on X screen `screen` (the connection's default screen).
  static std::unique_ptr<SecondClient> Connect(const XDisplay& display, std::string* whyNot, int screen = 0);
  ~SecondClient();
  SecondClient(const SecondClient&) = delete;
  SecondClient& operator=(const SecondClient&) = delete;

  struct GrabTries {
    int tries = 0;
    int keyboardTaken = 0;
    int pointerTaken = 0;
  };
  // Presses and releases `button` (1 left, 2 middle, 3 right) where the
  // pointer is.
  bool Click(int button);
  // Moves the input focus to a window of its own, as a program that pops
  // up or a window manager would.
  bool TakeFocus();
  // Grabs the pointer and moves it to (x, y): while the grab is held, no
  // other program sees the pointer move.  The grab ends with the client.
  bool MovePointerUnseen(int x, int y);
  // For `forMs` keeps trying to grab the keyboard and the pointer, letting
  // go at once of what it got, with `stepMs` between two tries.
  void TryToGrab(int forMs, GrabTries* result, int stepMs = 2);

  // Maps a window of the colour `rgb` at (x, y), `width` x `height`, on top
  // of everything: override-redirect (a notification, a fake prompt) or an
  // ordinary window that asks a window manager to keep it above the others.
  // True once it is viewable; it stays until the client ends.
  bool ShowWindowOnTop(int x, int y, int width, int height, unsigned long rgb, bool overrideRedirect);
  // Raises the windows ShowWindowOnTop made again, as a program that pushes
  // itself to the front does.
  void RaiseItsWindows();

  // Makes a window of the colour `rgb` inside every top-level window of
  // other clients that is mapped, as big as that window, and maps it; true
  // once one of them is viewable (it may not stay so).
  bool ShowWindowsInsideOthers(unsigned long rgb);
  // Gives every top-level window of other clients that is mapped a shape of
  // nothing, so that what lies below shows through; true when there was
  // one to shape.
  bool ShapeOthersAway();

  // Gives the focus to a window of its own, types `keys` (xdotool key
  // names) through XTEST and returns how many key presses that window
  // received; -1 when it could not try.
  int TypeIntoItsWindow(const std::vector<std::string>& keys);

  // Shows a desktop panel of the colour `rgb` along the top of the screen,
  // `height` pixels high, that reserves its strip as panels do; true once
  // it shows.  It stays until the client ends.
  bool ShowPanel(int height, unsigned long rgb);

  // Holds a passive grab of the key `keysymName` ("F9") on the root window,
  // with any modifiers, as a desktop hotkey is held.
  bool HoldHotkey(const std::string& keysymName);
  // Clicks `button`, waits `delayMs`, presses and releases the hotkey, and
  // tells whether the press reached this client through its passive grab.
  bool ClickThenPressHotkey(int button, int delayMs, bool* fired);

 private:
  SecondClient() = default;
  // The root's mapped children that are not this client's.
  std::vector<unsigned long> OthersTopWindows();
  void* display_ = nullptr;
  unsigned long ownWindow_ = 0;
  unsigned long panel_ = 0;
  std::vector<unsigned long> onTop_;
  void* xtest_ = nullptr;
  unsigned int hotkey_ = 0;
};

}  // namespace gourdlight::e2e
