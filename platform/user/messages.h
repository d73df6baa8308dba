// The old platform's numbers: messages, styles, commands, virtual keys and
// the codes of controls, dialogs, menus and message boxes.
#pragma once

#include "platform/types.h"
#include "platform/virtual_keys.h"

// ---- Window messages ---------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
// A nonzero result says the background is dealt with. The help window returns 1 because its
// WM_PAINT fills the whole client area itself, so a separate erase would be wasted and could
// flicker.
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
// wParam carries the font handle and lParam tells whether to redraw at once. The message box and
// the help window send it with FALSE, since their controls get the font before the parent window
// is shown.
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
// The non-client mouse messages run in the same order as the client ones, 0x0160 lower:
// WM_LBUTTONDOWN 0x0201 - 0x0160 = 0x00A1, WM_NCLBUTTONDOWN. A number changed in one group breaks
// that match.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_NCMBUTTONUP = 0x00A8;
inline constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
// With Alt held the key messages come as these SYS forms, each 4 above its plain partner:
// WM_KEYDOWN 0x0100 + 4 = 0x0104. Code that handles WM_KEYDOWN alone doesn't see Alt combinations.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_KEYFIRST = 0x0100;  // the range of keyboard messages
// The range is inclusive and ends beyond WM_SYSCHAR (0x0106), so a range test also lets through
// numbers that have no name here, such as 0x0103 and 0x0107.
inline constexpr UINT WM_KEYLAST = 0x0108;
inline constexpr UINT WM_INITDIALOG = 0x0110;
// The control's id arrives in wParam; the help window and the message box both cut it to 16 signed
// bits before comparing it with IDCANCEL and the like.
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
// One message serves the different kinds of control here, as on 16-bit Windows; Win32 replaced it
// with a separate message for each kind. By number it belongs just after WM_SHOWWINDOW.
inline constexpr UINT WM_CTLCOLOR = 0x0019;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;  // the range of client-area mouse messages
inline constexpr UINT WM_MOUSELAST = 0x0209;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
inline constexpr UINT WM_PALETTEISCHANGING = 0x0310;
inline constexpr UINT WM_PALETTECHANGED = 0x0311;
// From here on a number has meaning only for the window class that receives it. DM_GETDEFID,
// BM_GETCHECK, EM_GETSEL and STM_SETICON are all 0x0400, so such a message sent to the wrong kind
// of window is taken for a different request.
inline constexpr UINT WM_USER = 0x0400;

// Mouse-key state in wParam of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
// These are bits and may be combined: the left button with Shift held gives 0x0001 | 0x0004 =
// 0x0005, so test with & and not with ==.
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// WM_ACTIVATE states.
inline constexpr WPARAM WA_INACTIVE = 0;
// Both active states are nonzero, so a comparison with WA_INACTIVE is enough where it doesn't
// matter whether a click caused the activation.
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;

// ---- System commands ---------------------------------------------------------
inline constexpr WPARAM SC_SIZE = 0xF000;
// The low four bits of a system command are kept free for the system's own use, such as the part
// of the frame that was hit. Mask wParam with 0xFFF0 before comparing: 0xF012 & 0xFFF0 = 0xF010,
// SC_MOVE.
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_NEXTWINDOW = 0xF040;
inline constexpr WPARAM SC_PREVWINDOW = 0xF050;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_KEYMENU = 0xF100;
inline constexpr WPARAM SC_RESTORE = 0xF120;
inline constexpr WPARAM SC_TASKLIST = 0xF130;
inline constexpr WPARAM SC_SCREENSAVE = 0xF140;
inline constexpr WPARAM SC_HOTKEY = 0xF150;

// ---- Window styles -----------------------------------------------------------
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER | WS_DLGFRAME. A plain & is also nonzero for a window with just a border, so
// a test for a caption must compare the masked result with WS_CAPTION itself.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
// WS_GROUP and WS_TABSTOP share their bits with WS_MINIMIZEBOX and WS_MAXIMIZEBOX below. On a
// child control they steer keyboard movement in a dialog; on a captioned top-level window they ask
// for caption boxes. The message box gives WS_GROUP to its first button, which starts the group.
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// The sum of WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX and WS_MAXIMIZEBOX: C0 + 08 +
// 04 + 02 + 01 = CF in the third byte. WS_OVERLAPPED adds nothing, being 0.
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

// Extended styles travel in a word of their own, so their bits may repeat those of the ordinary
// styles. The message box passes the same value when it computes its frame and when it creates the
// window; otherwise the client area would not fit its layout.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_SAVEBITS = 0x0800;

// Window words and longs.
inline constexpr std::int16_t GWL_WNDPROC = -4;
// Negative offsets name the system's own fields of a window, while offsets from 0 up reach its
// extra bytes, as the DWL_ values do for dialogs.
inline constexpr std::int16_t GWW_HINSTANCE = -6;
inline constexpr std::int16_t GWW_HWNDPARENT = -8;
inline constexpr std::int16_t GWW_ID = -12;
inline constexpr std::int16_t GWL_STYLE = -16;
inline constexpr std::int16_t GWL_EXSTYLE = -20;
inline constexpr std::int16_t DWL_MSGRESULT = 0;
// Free for the dialog's own use. The message box keeps its flags here, and its procedure reads
// them back to learn the button type, so they must be stored before the modal loop starts.
inline constexpr std::int16_t DWL_USER = 8;
// These are offsets into the class, not the window, and the numbers overlap: -12 is GCW_HCURSOR
// here but GWW_ID for a window. Which one is meant depends on the function called.
inline constexpr std::int16_t GCW_HICON = -14;
inline constexpr std::int16_t GCW_HCURSOR = -12;
inline constexpr std::int16_t GCW_HBRBACKGROUND = -10;

// GetWindow relations.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// ShowWindow commands.
inline constexpr std::int16_t SW_HIDE = 0;
inline constexpr std::int16_t SW_SHOWNORMAL = 1;
inline constexpr std::int16_t SW_SHOWMINIMIZED = 2;
inline constexpr std::int16_t SW_SHOWMAXIMIZED = 3;
inline constexpr std::int16_t SW_SHOWNOACTIVATE = 4;
inline constexpr std::int16_t SW_SHOW = 5;

// SetWindowPos.
inline constexpr HWND HWND_TOP = 0;
// These values stand in for a window in the insert-after argument of SetWindowPos, so they must
// not coincide with the handle of a real window.
inline constexpr HWND HWND_BOTTOM = 1;
inline constexpr HWND HWND_TOPMOST = 0xFFFF;    // (HWND)-1
inline constexpr HWND HWND_NOTOPMOST = 0xFFFE;  // (HWND)-2

// CreateWindow: let the system choose the position or size.
inline constexpr std::int16_t CW_USEDEFAULT = static_cast<std::int16_t>(0x8000);

// WM_SIZE kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;
// The SWP_NO flags make SetWindowPos ignore the matching arguments: with SWP_NOSIZE the width and
// height passed in have no effect, and with SWP_NOZORDER the insert-after handle has none.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

// PeekMessage.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Hit-test results.
inline constexpr LRESULT HTERROR = -2;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTSYSMENU = 3;
inline constexpr LRESULT HTBORDER = 18;

// ---- Hooks -------------------------------------------------------------------
inline constexpr std::int16_t WH_MSGFILTER = -1;
// The MSGF_ codes tell a message-filter hook which modal loop a message came from. MessageBox
// hands MSGF_MESSAGEBOX to RunModal for this.
inline constexpr std::int16_t MSGF_DIALOGBOX = 0;
inline constexpr std::int16_t MSGF_MESSAGEBOX = 1;
inline constexpr std::int16_t MSGF_MENU = 2;
inline constexpr std::int16_t MSGF_MOVE = 3;
inline constexpr std::int16_t MSGF_SIZE = 4;
inline constexpr std::int16_t MSGF_SCROLLBAR = 5;
inline constexpr std::int16_t MSGF_NEXTWINDOW = 6;
// Shares the value 0 with MSGF_DIALOGBOX; the kind of hook decides which of the two a code of 0
// means.
inline constexpr std::int16_t HC_ACTION = 0;

// ---- System metrics ----------------------------------------------------------
inline constexpr std::int16_t SM_CXSCREEN = 0;
inline constexpr std::int16_t SM_CYSCREEN = 1;
inline constexpr std::int16_t SM_CXVSCROLL = 2;
inline constexpr std::int16_t SM_CYHSCROLL = 3;
inline constexpr std::int16_t SM_CYCAPTION = 4;
inline constexpr std::int16_t SM_CXBORDER = 5;
inline constexpr std::int16_t SM_CYBORDER = 6;
inline constexpr std::int16_t SM_CXDLGFRAME = 7;
inline constexpr std::int16_t SM_CYDLGFRAME = 8;
inline constexpr std::int16_t SM_CXHTHUMB = 10;
inline constexpr std::int16_t SM_CXICON = 11;
inline constexpr std::int16_t SM_CYICON = 12;
inline constexpr std::int16_t SM_CXCURSOR = 13;
inline constexpr std::int16_t SM_CYCURSOR = 14;
inline constexpr std::int16_t SM_CXHSCROLL = 21;
inline constexpr std::int16_t SM_PENWINDOWS = 41;

// ---- Cursors and icons -------------------------------------------------------
inline LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
// An integer id carried in a string pointer, so it must never be read as text. 32512 is 0x7F00,
// the same number as IDI_APPLICATION_ID; cursors and icons are looked up as different resource
// types, so they don't clash.
inline LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline constexpr WORD IDI_APPLICATION_ID = 0x7F00;
inline constexpr WORD IDI_HAND_ID = 0x7F01;
inline constexpr WORD IDI_QUESTION_ID = 0x7F02;
inline constexpr WORD IDI_EXCLAMATION_ID = 0x7F03;
inline constexpr WORD IDI_ASTERISK_ID = 0x7F04;
inline LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(IDI_APPLICATION_ID);
inline LPCSTR IDI_HAND = MAKEINTRESOURCE(IDI_HAND_ID);
inline LPCSTR IDI_QUESTION = MAKEINTRESOURCE(IDI_QUESTION_ID);
inline LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(IDI_EXCLAMATION_ID);
inline LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(IDI_ASTERISK_ID);

// ---- Menus -------------------------------------------------------------------
inline constexpr UINT MF_ENABLED = 0x0000;
// MF_ENABLED and MF_BYCOMMAND are both 0 and can't be tested with &; they hold when the opposing
// bits, MF_GRAYED and MF_DISABLED or MF_BYPOSITION, are absent.
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;

// ---- Key messages ------------------------------------------------------------
// In lParam of key messages: bit 29 is set while Alt is held, bit 30 when
// the key was already down (auto-repeat), bit 31 on release.
inline constexpr LPARAM KF_ALTDOWN_BIT = 1L << 29;
inline constexpr LPARAM KF_REPEAT_BIT = 1L << 30;
inline constexpr LPARAM KF_UP_BIT = 1L << 31;

// ---- Dialogs -----------------------------------------------------------------
inline constexpr std::int16_t IDOK = 1;
// Also the command that Esc produces in a dialog, even if no such button exists. The message box
// therefore turns it into IDOK when it has no Cancel button, and swallows it in a Yes/No box. The
// help window gives this id to its Close button.
inline constexpr std::int16_t IDCANCEL = 2;
inline constexpr std::int16_t IDABORT = 3;
inline constexpr std::int16_t IDRETRY = 4;
inline constexpr std::int16_t IDIGNORE = 5;
// MessageBox returns the id of the chosen button, and since the ids start at 1, a result of 0 is
// left to mean failure.
inline constexpr std::int16_t IDYES = 6;
inline constexpr std::int16_t IDNO = 7;

// The DS_ bits lie in the low half of the style, whose meaning depends on the window's class: 0x40
// is DS_SETFONT for a dialog but ES_AUTOVSCROLL for an edit control.
inline constexpr DWORD DS_ABSALIGN = 0x01;
inline constexpr DWORD DS_SYSMODAL = 0x02;
inline constexpr DWORD DS_LOCALEDIT = 0x20;
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_NOIDLEMSG = 0x100;

inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// Comes in the high word of the DM_GETDEFID result, with the default button's id in the low word:
// for IDOK, 0x534B0001. It tells a real answer from the 0 of a window that doesn't know the
// message.
inline constexpr LRESULT DC_HASDEFID = 0x534B;

// WM_GETDLGCODE results.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// Deliberately the same bit as DLGC_WANTALLKEYS, so the two can't be told apart in a result.
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// ---- Buttons -----------------------------------------------------------------
inline constexpr DWORD BS_PUSHBUTTON = 0x00;
// The button kinds up to BS_OWNERDRAW are numbers, not bits: BS_AUTOCHECKBOX (3) would pass a bit
// test for BS_DEFPUSHBUTTON (1). Mask with 0x0F and compare; BS_LEFTTEXT is a true flag above
// them, so 0x23 & 0x0F = 3.
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
inline constexpr DWORD BS_CHECKBOX = 0x02;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x03;
inline constexpr DWORD BS_RADIOBUTTON = 0x04;
inline constexpr DWORD BS_3STATE = 0x05;
inline constexpr DWORD BS_AUTO3STATE = 0x06;
inline constexpr DWORD BS_GROUPBOX = 0x07;
inline constexpr DWORD BS_USERBUTTON = 0x08;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
inline constexpr DWORD BS_OWNERDRAW = 0x0B;
inline constexpr DWORD BS_LEFTTEXT = 0x20;

inline constexpr UINT BM_GETCHECK = WM_USER + 0;
inline constexpr UINT BM_SETCHECK = WM_USER + 1;
inline constexpr UINT BM_GETSTATE = WM_USER + 2;
inline constexpr UINT BM_SETSTATE = WM_USER + 3;
inline constexpr UINT BM_SETSTYLE = WM_USER + 4;

inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_DOUBLECLICKED = 5;

inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;

// ---- Edit controls -----------------------------------------------------------
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;

// These are the 16-bit numbers, counted from WM_USER; Win32 moved the edit messages below it, so
// its values can't be used here.
inline constexpr UINT EM_GETSEL = WM_USER + 0;
inline constexpr UINT EM_SETSEL = WM_USER + 1;
inline constexpr UINT EM_REPLACESEL = WM_USER + 18;
inline constexpr UINT EM_LIMITTEXT = WM_USER + 21;  // 0x0415
inline constexpr UINT EM_SETPASSWORDCHAR = WM_USER + 28;

inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
// Sent before the changed text is drawn, whereas EN_CHANGE follows the drawing, although its
// number is lower.
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// ---- Static controls ---------------------------------------------------------
inline constexpr DWORD SS_LEFT = 0x00;
inline constexpr DWORD SS_CENTER = 0x01;
inline constexpr DWORD SS_RIGHT = 0x02;
// A kind and not a pair of bits: it equals SS_CENTER | SS_RIGHT, so the low bits must be compared
// as a whole.
inline constexpr DWORD SS_ICON = 0x03;
// Makes '&' appear as itself instead of underlining the next letter. The message box sets it on
// its text, which comes from the caller and may hold any character.
inline constexpr DWORD SS_NOPREFIX = 0x80;

inline constexpr UINT STM_SETICON = WM_USER + 0;  // 0x0400
inline constexpr UINT STM_GETICON = WM_USER + 1;

// ---- Scroll bars -------------------------------------------------------------
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;

inline constexpr std::int16_t SB_HORZ = 0;
inline constexpr std::int16_t SB_VERT = 1;
// Says that the window handle passed along is itself a scroll bar control, not a window with bars
// in its frame.
inline constexpr std::int16_t SB_CTL = 2;

// The codes serve horizontal bars too, where up means left and down means right.
inline constexpr WPARAM SB_LINEUP = 0;
inline constexpr WPARAM SB_LINEDOWN = 1;
inline constexpr WPARAM SB_PAGEUP = 2;
inline constexpr WPARAM SB_PAGEDOWN = 3;
inline constexpr WPARAM SB_THUMBPOSITION = 4;
// Sent repeatedly while the thumb is dragged; SB_THUMBPOSITION comes once, when it is let go.
inline constexpr WPARAM SB_THUMBTRACK = 5;
inline constexpr WPARAM SB_TOP = 6;
inline constexpr WPARAM SB_BOTTOM = 7;
inline constexpr WPARAM SB_ENDSCROLL = 8;

// ---- Message boxes -----------------------------------------------------------
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
// The icon values are numbers within a field: 0x0030 holds the bits of both MB_ICONHAND and
// MB_ICONQUESTION, so they are compared only after masking.
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONMASK = 0x00F0;
// Splits the flags together with MB_ICONMASK: 0x0034 & 0x000F = 4 gives Yes and No, and 0x0034 &
// 0x00F0 = 0x0030 the exclamation icon. A type that ButtonsFor doesn't list gets a lone OK button.
inline constexpr UINT MB_TYPEMASK = 0x000F;

// ---- Help --------------------------------------------------------------------
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
// Takes no context number: WinHelp shows the first HELPTEXT resource it meets. HELP_CONTEXT needs
// a number from 1 to 0xFFFF.
inline constexpr UINT HELP_INDEX = 0x0003;

// ---- DrawText ----------------------------------------------------------------
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
// DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE.
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_NOCLIP = 0x0100;
// Measures instead of drawing: the rectangle is changed to fit the text and nothing is painted.
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;

// ---- Resource types ----------------------------------------------------------
inline constexpr WORD RT_CURSOR_ID = 1;
inline constexpr WORD RT_BITMAP_ID = 2;
inline constexpr WORD RT_ICON_ID = 3;
inline constexpr WORD RT_MENU_ID = 4;
inline constexpr WORD RT_DIALOG_ID = 5;
inline constexpr WORD RT_STRING_ID = 6;
// The pointer forms, for calls that take a type as LPCSTR; the _ID numbers above are for code that
// compares or looks up types as plain numbers.
inline LPCSTR RT_BITMAP = MAKEINTRESOURCE(RT_BITMAP_ID);
inline LPCSTR RT_ICON = MAKEINTRESOURCE(RT_ICON_ID);
inline LPCSTR RT_DIALOG = MAKEINTRESOURCE(RT_DIALOG_ID);
inline LPCSTR RT_STRING = MAKEINTRESOURCE(RT_STRING_ID);
