// The old platform's USER services: windows, the message queue, timers,
// hooks, focus, the cursor, system metrics, menus, dialogs and controls,
// message boxes, string resources and rectangles.  The ANSI string helpers
// come along from the kernel, where the lower services use them too.
// Names, values and failure results are the old ones, so that the saver's
// silent failure rules hold unchanged.
#pragma once

#include "platform/kernel/ansi.h"
#include "platform/types.h"
#include "platform/user/messages.h"

using ATOM = WORD;
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);

// ---- Window classes and windows -------------------------------------------

ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass);

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, std::int16_t x,
                    std::int16_t y, std::int16_t width, std::int16_t height, HWND parent, HMENU menuOrId,
                    HINSTANCE instance, LPVOID param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, std::int16_t x, std::int16_t y,
                  std::int16_t width, std::int16_t height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                  LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL IsChild(HWND parent, HWND window);
BOOL ShowWindow(HWND window, std::int16_t command);
BOOL MoveWindow(HWND window, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, std::int16_t x, std::int16_t y, std::int16_t cx,
                  std::int16_t cy, UINT flags);
BOOL BringWindowToTop(HWND window);
void GetWindowRect(HWND window, RECT* rect);
// The window rectangle that gives the client rectangle `rect` for a style.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
void GetClientRect(HWND window, RECT* rect);
void ClientToScreen(HWND window, POINT* point);
void ScreenToClient(HWND window, POINT* point);
HWND WindowFromPoint(POINT point);
HWND GetParent(HWND window);
HWND GetWindow(HWND window, UINT relation);
HWND GetTopWindow(HWND window);
HWND GetDesktopWindow();

LONG GetWindowLong(HWND window, std::int16_t index);
LONG SetWindowLong(HWND window, std::int16_t index, LONG value);
WORD GetWindowWord(HWND window, std::int16_t index);
WORD SetWindowWord(HWND window, std::int16_t index, WORD value);
LONG GetClassLong(HWND window, std::int16_t index);
WORD GetClassWord(HWND window, std::int16_t index);
// The window procedure does not fit in a 32-bit long on this machine.
WNDPROC GetWindowProc(HWND window);
WNDPROC SetWindowProc(HWND window, WNDPROC procedure);

void SetWindowText(HWND window, LPCSTR text);
std::int16_t GetWindowText(HWND window, LPSTR buffer, std::int16_t size);
std::int16_t GetWindowTextLength(HWND window);

BOOL EnableWindow(HWND window, BOOL enable);  // returns whether it was disabled before
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();

// ---- Painting ----------------------------------------------------------------

void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
void UpdateWindow(HWND window);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);  // null window: the screen
HDC GetWindowDC(HWND window);
std::int16_t ReleaseDC(HWND window, HDC dc);

// ---- Messages ----------------------------------------------------------------

BOOL GetMessage(MSG* message, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL TranslateMessage(const MSG* message);
// High bit set while the key is down, as of the last key message read.
std::int16_t GetKeyState(std::int16_t virtualKey);
LONG DispatchMessage(const MSG* message);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(std::int16_t exitCode);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
UINT RegisterWindowMessage(LPCSTR name);
DWORD GetMessageTime();
DWORD GetTickCount();

// ---- Timers ------------------------------------------------------------------

UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT id);

// ---- Hooks and procedure instances -------------------------------------------

// Installs `procedure` for hooks of kind `kind` (WH_MSGFILTER) and returns the
// hook it was put in front of, for DefHookProc.
HOOKPROC SetWindowsHook(std::int16_t kind, HOOKPROC procedure);
BOOL UnhookWindowsHook(std::int16_t kind, HOOKPROC procedure);
LRESULT DefHookProc(std::int16_t code, WPARAM wParam, LPARAM lParam, HOOKPROC* nextHook);
// Runs the message-filter hooks on `message` with `code`; true when one consumed it.
BOOL CallMsgFilter(MSG* message, std::int16_t code);

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);

// ---- System metrics and the cursor -------------------------------------------

std::int16_t GetSystemMetrics(std::int16_t index);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
void GetCursorPos(POINT* point);
void SetCursorPos(std::int16_t x, std::int16_t y);
std::int16_t ShowCursor(BOOL show);

// ---- Menus -------------------------------------------------------------------

HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags);  // returns the previous state, or -1
UINT GetMenuState(HMENU menu, UINT id, UINT flags);

// ---- Dialogs -----------------------------------------------------------------

std::int16_t DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure);
std::int16_t DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                            LPARAM initParam);
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure);
void EndDialog(HWND dialog, std::int16_t result);
BOOL IsDialogMessage(HWND dialog, MSG* message);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LONG GetDialogBaseUnits();
void MapDialogRect(HWND dialog, RECT* rect);
HWND GetDlgItem(HWND dialog, std::int16_t id);
std::int16_t GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessage(HWND dialog, std::int16_t id, UINT message, WPARAM wParam, LPARAM lParam);
std::int16_t GetDlgItemText(HWND dialog, std::int16_t id, LPSTR buffer, std::int16_t size);
void SetDlgItemText(HWND dialog, std::int16_t id, LPCSTR text);
UINT GetDlgItemInt(HWND dialog, std::int16_t id, BOOL* translated, BOOL isSigned);
void SetDlgItemInt(HWND dialog, std::int16_t id, UINT value, BOOL isSigned);
void CheckDlgButton(HWND dialog, std::int16_t id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, std::int16_t id);
void CheckRadioButton(HWND dialog, std::int16_t firstId, std::int16_t lastId, std::int16_t checkId);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// ---- Scroll bars -------------------------------------------------------------

std::int16_t SetScrollPos(HWND window, std::int16_t bar, std::int16_t position, BOOL redraw);
std::int16_t GetScrollPos(HWND window, std::int16_t bar);
void SetScrollRange(HWND window, std::int16_t bar, std::int16_t minimum, std::int16_t maximum, BOOL redraw);
void GetScrollRange(HWND window, std::int16_t bar, std::int16_t* minimum, std::int16_t* maximum);

// ---- Message boxes, icons, help ---------------------------------------------

std::int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
void MessageBeep(UINT type);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);  // null instance: the system icons (IDI_*)
BOOL DrawIcon(HDC dc, std::int16_t x, std::int16_t y, HICON icon);
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data);

// ---- String resources ---------------------------------------------------------

std::int16_t LoadString(HINSTANCE instance, UINT id, LPSTR buffer, std::int16_t size);

// ---- Rectangles --------------------------------------------------------------

void SetRect(RECT* rect, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
void SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* result, const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
void OffsetRect(RECT* rect, std::int16_t dx, std::int16_t dy);
void InflateRect(RECT* rect, std::int16_t dx, std::int16_t dy);
BOOL EqualRect(const RECT* a, const RECT* b);
std::int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush);
std::int16_t FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
void DrawFocusRect(HDC dc, const RECT* rect);
std::int16_t DrawText(HDC dc, LPCSTR text, std::int16_t count, RECT* rect, UINT format);
