// The saver window's own work, message by message; everything else, and
// creation, destruction and ticks after that work, goes on to
// DefaultSaverProc.  Any WM_TIMER advances the scene, whatever its id, and a
// repaint shows the frame the latest tick composed, one frame ahead of what
// that tick presented: both are the saver's long-standing behaviour.  A new
// client size measures the scene again, as creation did.
#include "scene/saver_window_proc.h"

#include "password/unlock_prompt.h"
#include "platform/gdi/gdi.h"
#include "platform/user/queue/input_grab.h"
#include "platform/user/user.h"
#include "render/offscreen_surface.h"
#include "scene/frame_advance.h"
#include "scene/population.h"
#include "scene/scene_model.h"
#include "settings/settings_store.h"
#include "shell/default_saver_proc.h"
#include "shell/saver_strings.h"

namespace {

// Whether SetTimer gave the window its animation timer; kept for the whole
// life of the window so that destruction kills only a timer that exists.
bool timerCreated = false;
// Whether creation asked for the keyboard and pointer to be held.
bool inputGrabbed = false;

// With protection on, no other program may take the keyboard or pointer
// while the saver runs, or the lock could be walked around.
void GrabInputWhenProtected(HWND window) {
  if (saverSettings.passwordProtected == 0) return;
  platform::user::SetInputGrab(window, true);
  inputGrabbed = true;
}

// The frame is the client area; its size, cut to 16 bits, is what the
// surface and the population are made for.
void MeasureFrame(const RECT& client) {
  frameRect = client;
  frameWidth = static_cast<std::int16_t>(client.right - client.left);
  frameHeight = static_cast<std::int16_t>(client.bottom - client.top);
}

LRESULT OnCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  FlushSystemPalette();
  LoadSaverStrings();
  LoadSettings();
  RememberProtectionAtStart(saverSettings.passwordProtected);
  RECT client{};
  GetClientRect(window, &client);
  timerCreated = SetTimer(window, kAnimationTimerId, static_cast<UINT>(saverSettings.refreshMs), nullptr) != 0;
  MeasureFrame(client);
  LoadSpriteTables();
  // The identity palette is built from the first pumpkin's colours, so the
  // sprites must be loaded before the surface is made.
  CreateOffscreenSurface(frameWidth, frameHeight, pumpkinImages[0]);
  PopulateScene();
  GrabInputWhenProtected(window);
  return DefaultSaverProc(window, message, wParam, lParam);
}

// A window that takes a new size (a saver daemon's window being resized)
// gets the creation's measuring again: a frame, a surface and a population
// of the new size.  The size change every window gets right after its
// creation finds the frame already measured and changes nothing.
void FollowNewSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  if (client.right - client.left == frameWidth && client.bottom - client.top == frameHeight) return;
  MeasureFrame(client);
  ReleaseOffscreenSurface();
  CreateOffscreenSurface(frameWidth, frameHeight, pumpkinImages[0]);
  PopulateScene();
}

LRESULT OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (timerCreated) KillTimer(window, kAnimationTimerId);
  timerCreated = false;
  ReleaseOffscreenSurface();
  if (inputGrabbed) platform::user::SetInputGrab(window, false);
  inputGrabbed = false;
  return DefaultSaverProc(window, message, wParam, lParam);
}

LRESULT OnPaint(HWND window) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  // Selected without a test: a missing palette simply selects nothing.
  SelectPalette(dc, identityPalette.palette, FALSE);
  RealizePalette(dc);
  PresentFrame(dc);
  EndPaint(window, &paint);
  return 0;
}

LRESULT RealizeIdentityPalette(HWND window) {
  const HDC dc = GetDC(window);
  if (identityPalette.palette != 0) SelectPalette(dc, identityPalette.palette, FALSE);
  const UINT changed = RealizePalette(dc);
  ReleaseDC(window, dc);
  if (changed != 0) InvalidateRect(window, nullptr, TRUE);
  // The count is widened with its sign, as a 16-bit int.
  return static_cast<LRESULT>(static_cast<std::int16_t>(changed));
}

}  // namespace

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window, message, wParam, lParam);
    case WM_DESTROY:
      return OnDestroy(window, message, wParam, lParam);
    case WM_PAINT:
      return OnPaint(window);
    case WM_SIZE:
      FollowNewSize(window);
      return DefaultSaverProc(window, message, wParam, lParam);
    case WM_TIMER:
      AdvanceFrame(window);
      return DefaultSaverProc(window, message, wParam, lParam);
    case WM_QUERYNEWPALETTE:
      return RealizeIdentityPalette(window);
    case WM_PALETTECHANGED:
      if (static_cast<HWND>(wParam) == window) return DefaultSaverProc(window, message, wParam, lParam);
      return RealizeIdentityPalette(window);
    default:
      return DefaultSaverProc(window, message, wParam, lParam);
  }
}
