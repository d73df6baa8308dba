// EDIT: a single-line edit box.  It keeps the old behaviours a reader might
// "fix": without ES_AUTOHSCROLL typing stops at the right edge of the box
// (a character that would not fit is refused with a beep and EN_MAXTEXT,
// like one past the EM_LIMITTEXT limit); WM_SETTEXT sends EN_UPDATE and
// EN_CHANGE as a typed change does; ES_PASSWORD shows one '*' per character
// and never lets its text be copied or cut to the clipboard.
#include <algorithm>
#include <map>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/gdi/fonts.h"
#include "platform/user/controls/controls.h"
#include "platform/user/controls/edit_buffer.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

// Started in OnFocus when the box gains the focus and killed when it loses it; WM_TIMER compares
// against this id before it flips the caret.
constexpr UINT kCaretTimer = 1;
constexpr UINT kCaretBlinkMs = 530;
constexpr int kMargin = 2;  // between the frame and the text, on each side
constexpr COLORREF kHighlight = RGB(0, 0, 128);

// One per edit window, reset at WM_CREATE and erased at WM_NCDESTROY. The flags affect only
// painting and mouse handling; the text and selection live in the buffer.
struct EditState {
  EditBuffer buffer;
  HFONT font = 0;
  bool focused = false;
  bool caretOn = false;
  bool selecting = false;  // the mouse is dragging a selection
};

// Indexing this map with an unknown handle creates a default entry. Adding or erasing other
// windows leaves references into a std::map valid, so a handler may hold its EditState& until its
// own entry is erased.
std::map<HWND, EditState>& States() {
  static std::map<HWND, EditState> states;
  return states;
}

DWORD Style(HWND edit) { return static_cast<DWORD>(GetWindowLong(edit, GWL_STYLE)); }
bool IsPassword(HWND edit) { return (Style(edit) & ES_PASSWORD) != 0; }

// Measures with the same ControlFont choice that OnPaint selects into the DC; if the two differed,
// the caret, highlight and clicks would drift from the drawn letters.
platform::gdi::FontFace& Face(const EditState& state) { return platform::gdi::FaceOf(ControlFont(state.font)); }

// What is shown: the text, or one '*' per character of a password.
std::string Shown(HWND edit, const EditState& state) {
  return IsPassword(edit) ? std::string(state.buffer.Text().size(), '*') : std::string(state.buffer.Text());
}

// The width of the character shown for `c`: itself, or '*' in a password.
int ShownAdvance(platform::gdi::FontFace& face, bool password, char c) {
  return face.Advance(static_cast<std::uint8_t>(password ? '*' : c));
}

// Client x of the left edge of the character at `position`: the margin plus the advances before
// it. With advances 6, 4 and 8, position 2 gives 2 + 6 + 4 = 12. A position past the end counts as
// the end.
int XOf(HWND edit, const EditState& state, int position) {
  platform::gdi::FontFace& face = Face(state);
  const bool password = IsPassword(edit);
  const std::string_view text = state.buffer.Text();
  const int end = std::min(position, state.buffer.Length());
  int x = kMargin;
  for (int i = 0; i < end; ++i) x += ShownAdvance(face, password, text[static_cast<std::size_t>(i)]);
  return x;
}

// The inverse of XOf, rounding to the nearer side of a character. With advances 6 and 4, the first
// midpoint is 2 + 3 = 5, so x = 4 gives position 0 and x = 5 gives 1. Anything beyond the last
// midpoint gives the text's length.
int PositionAt(HWND edit, const EditState& state, int x) {
  platform::gdi::FontFace& face = Face(state);
  const bool password = IsPassword(edit);
  const std::string_view text = state.buffer.Text();
  int left = kMargin;
  for (int i = 0; i < state.buffer.Length(); ++i) {
    const int advance = ShownAdvance(face, password, text[static_cast<std::size_t>(i)]);
    if (x < left + advance / 2) return i;
    left += advance;
  }
  return state.buffer.Length();
}

void Redraw(HWND edit) { InvalidateRect(edit, nullptr, FALSE); }

// The window keeps a copy of what the box shows, so that a password is not
// copied out of the box that wipes it.
void Changed(HWND edit) {
  // Calls DefWindowProc directly: sending WM_SETTEXT to the window would come back through
  // EditWindowProc into Changed and never end.
  DefWindowProc(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Shown(edit, States()[edit]).c_str()));
  Redraw(edit);
  // Both notifications go out through SendMessage after the buffer has changed, so a parent that
  // reads the text while handling them gets the new one.
  NotifyParent(edit, EN_UPDATE);
  NotifyParent(edit, EN_CHANGE);
}

void Refuse(HWND edit) {
  MessageBeep(0);
  NotifyParent(edit, EN_MAXTEXT);
}

// Inserts what fits of `text` in place of the selection; true when all of it did.
bool Insert(HWND edit, std::string_view text) {
  EditState& state = States()[edit];
  int count = state.buffer.RoomFor(static_cast<int>(text.size()));
  if ((Style(edit) & ES_AUTOHSCROLL) == 0) {
    RECT client;
    GetClientRect(edit, &client);
    const int room = client.right - client.left - 2 * kMargin;
    // Width of the text that stays once the selection is replaced. Text 50 pixels wide with a
    // selection from x = 12 to x = 32 keeps 50 - 20 = 30. The margin is taken off once, since it
    // cancels out in the selection's difference.
    const int kept = XOf(edit, state, state.buffer.Length()) - kMargin -
                     (XOf(edit, state, state.buffer.SelectionEnd()) - XOf(edit, state, state.buffer.SelectionStart()));
    platform::gdi::FontFace& face = Face(state);
    const bool password = IsPassword(edit);
    int width = kept;
    int fits = 0;
    // Takes characters while the total still fits; filling the room exactly is allowed. With room
    // 40, 30 kept and advances of 6, the first reaches 36 and fits, the second would reach 42, so
    // one is inserted.
    for (; fits < count; ++fits) {
      width += ShownAdvance(face, password, text[static_cast<std::size_t>(fits)]);
      if (width > room) break;
    }
    count = fits;
  }
  if (count > 0) {
    state.buffer.ReplaceSelection(text.substr(0, static_cast<std::size_t>(count)));
    Changed(edit);
  }
  // A longer text may go in partly: its leading part is inserted and notified first, then the beep
  // and EN_MAXTEXT report the rest as refused.
  if (count < static_cast<int>(text.size())) {
    Refuse(edit);
    return false;
  }
  return true;
}

void Copy(HWND edit, bool cut) {
  EditState& state = States()[edit];
  // The keyboard shortcuts and WM_COPY and WM_CUT all come through here, so this one test covers
  // them.
  if (IsPassword(edit) || !state.buffer.HasSelection()) return;
  if (platform::HasBackend()) platform::CurrentBackend().SetClipboardText(state.buffer.SelectedText());
  // A selection is known to exist here, so Delete removes that and not the character before the
  // caret.
  if (cut && state.buffer.Delete(true)) Changed(edit);
}

void Paste(HWND edit) {
  if (!platform::HasBackend()) return;
  std::string text;
  for (char c : platform::CurrentBackend().ClipboardText()) {
    if (c == '\r' || c == '\n') break;  // one line only
    // Drops tabs and other control characters, so "ab\tc\r\nd" pastes as "abc". The unsigned cast
    // keeps characters from 0x80 up, which a signed char would make negative.
    if (static_cast<unsigned char>(c) >= 0x20) text.push_back(c);
  }
  if (!text.empty()) Insert(edit, text);
}

void OnChar(HWND edit, WPARAM ch) {
  EditState& state = States()[edit];
  // Must come before the range test below, which would discard backspace as a control character.
  if (ch == VK_BACK) {
    if (state.buffer.Delete(true)) Changed(edit);
    return;
  }
  // Without the upper bound the cast to char would keep only the low byte, turning 0x141 into 'A'
  // (0x41).
  if (ch < 0x20 || ch == 0x7F || ch > 0xFF) return;  // control keys arrive as WM_KEYDOWN
  char c = static_cast<char>(ch);
  if ((Style(edit) & ES_UPPERCASE) != 0) c = AnsiUpperChar(c);
  Insert(edit, std::string_view(&c, 1));
}

void OnKeyDown(HWND edit, WPARAM key) {
  EditState& state = States()[edit];
  // GetKeyState sets the high bit of its 16-bit result while the key is down, which makes the
  // value negative.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  EditBuffer& buffer = state.buffer;
  switch (key) {
    case VK_LEFT:
      // Without Shift, an arrow first collapses a selection to its edge on that side: with 2 to 5
      // selected, Left puts the caret at 2 and Right at 5.
      if (!shift && buffer.HasSelection()) buffer.MoveCaret(buffer.SelectionStart(), false);
      else buffer.MoveCaret(buffer.Caret() - 1, shift);
      break;
    case VK_RIGHT:
      if (!shift && buffer.HasSelection()) buffer.MoveCaret(buffer.SelectionEnd(), false);
      else buffer.MoveCaret(buffer.Caret() + 1, shift);
      break;
    case VK_HOME: buffer.MoveCaret(0, shift); break;
    case VK_END: buffer.MoveCaret(buffer.Length(), shift); break;
    case VK_DELETE:
      if (shift) Copy(edit, true);
      else if (buffer.Delete(false)) Changed(edit);
      break;
    case VK_INSERT:
      if (shift) Paste(edit);
      else if (control) Copy(edit, false);
      break;
    case 'A': if (control) buffer.Select(0, buffer.Length()); break;
    case 'C': if (control) Copy(edit, false); break;
    case 'X': if (control) Copy(edit, true); break;
    case 'V': if (control) Paste(edit); break;
    default: return;
  }
  // Shows the caret at once after a key, even if the blink was in its hidden half.
  state.caretOn = true;
  Redraw(edit);
}

void OnFocus(HWND edit, bool focused) {
  EditState& state = States()[edit];
  state.focused = focused;
  state.caretOn = focused;
  // Any change of focus ends a drag, so later mouse moves no longer extend the selection.
  state.selecting = false;
  if (focused) SetTimer(edit, kCaretTimer, kCaretBlinkMs, nullptr);
  else KillTimer(edit, kCaretTimer);
  Redraw(edit);
  NotifyParent(edit, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

void OnMouse(HWND edit, UINT message, LPARAM lParam) {
  EditState& state = States()[edit];
  // The cast keeps the sign: while captured, the mouse can be left of the box, and 0xFFFB must
  // read as -5, which gives position 0, not as 65531, which would give the end.
  const int position = PositionAt(edit, state, static_cast<std::int16_t>(LOWORD(lParam)));
  switch (message) {
    case WM_LBUTTONDOWN:
      // Has to precede setting `selecting`, because gaining the focus runs OnFocus, which clears
      // that flag.
      if (!state.focused) SetFocus(edit);
      state.buffer.MoveCaret(position, GetKeyState(VK_SHIFT) < 0);
      state.selecting = true;
      // Keeps moves and the button release coming here when the mouse leaves the box during a
      // drag.
      SetCapture(edit);
      break;
    case WM_MOUSEMOVE:
      if (!state.selecting) return;
      state.buffer.MoveCaret(position, true);
      break;
    case WM_LBUTTONUP:
      if (!state.selecting) return;
      state.selecting = false;
      ReleaseCapture();
      break;
    case WM_LBUTTONDBLCLK: {
      // A word: the run of non-blanks around the click; a password is one word.
      const std::string_view text = state.buffer.Text();
      // In "one two", position 5 widens to 4 and 7, selecting "two".
      int start = position, end = position;
      // With the ends already at the limits, neither loop below runs, so the blanks inside a
      // password are not given away.
      if (IsPassword(edit)) start = 0, end = state.buffer.Length();
      while (start > 0 && text[static_cast<std::size_t>(start - 1)] != ' ') --start;
      while (end < state.buffer.Length() && text[static_cast<std::size_t>(end)] != ' ') ++end;
      state.buffer.Select(start, end);
      break;
    }
    default: return;
  }
  state.caretOn = true;
  Redraw(edit);
}

void OnPaint(HWND edit) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(edit, &paint);
  EditState& state = States()[edit];
  RECT client;
  GetClientRect(edit, &client);
  const bool enabled = IsWindowEnabled(edit) != FALSE;
  // Fills the whole client area, since WM_ERASEBKGND draws nothing and Redraw asks for no erasing.
  FillRect(dc, &client, SolidBrush(enabled ? kWindowColour : kFaceColour));
  SelectObject(dc, ControlFont(state.font));
  const std::string shown = Shown(edit, state);
  const int height = Face(state).Metrics().tmHeight;
  const int top = (client.bottom - height) / 2;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled ? kTextColour : kGrayTextColour);
  TextOut(dc, kMargin, static_cast<std::int16_t>(top), shown.c_str(), static_cast<std::int16_t>(shown.size()));
  // The whole text is already drawn in its normal colour; the selected part is covered with the
  // highlight and drawn again in white at the same x.
  if (state.focused && state.buffer.HasSelection()) {
    const int from = XOf(edit, state, state.buffer.SelectionStart());
    const int to = XOf(edit, state, state.buffer.SelectionEnd());
    FillSolid(dc, from, top, to, top + height, kHighlight);
    SetTextColor(dc, kWindowColour);
    const int start = state.buffer.SelectionStart();
    // `shown` has one character for each in the buffer, even for a password, so buffer positions
    // index it directly.
    TextOut(dc, static_cast<std::int16_t>(from), static_cast<std::int16_t>(top), shown.c_str() + start,
            static_cast<std::int16_t>(state.buffer.SelectionEnd() - start));
  }
  if (state.focused && state.caretOn) {
    const int x = XOf(edit, state, state.buffer.Caret());
    FillSolid(dc, x, top, x + 1, top + height, kDarkColour);
  }
  EndPaint(edit, &paint);
}

LRESULT OnGetText(HWND edit, WPARAM size, LPSTR buffer) {
  // Also keeps `size - 1` below from wrapping round at zero.
  if (buffer == nullptr || size == 0) return 0;
  // Reads the buffer and not the window's own copy, which holds only asterisks for a password.
  const std::string_view text = States()[edit].buffer.Text();
  // `size` includes the terminator: "hello" with size 4 yields "hel" and returns 3.
  const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
  text.copy(buffer, count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

LRESULT EditWindowProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      States()[edit] = EditState{};  // nothing left from an earlier window of this handle
      // Fills the buffer without Changed, so creation sends the parent no EN_UPDATE or EN_CHANGE.
      States()[edit].buffer.SetText(create != nullptr && create->lpszName != nullptr ? create->lpszName : "");
      return 0;
    }
    case WM_NCDESTROY: States().erase(edit); return DefWindowProc(edit, message, wParam, lParam);
    case WM_PAINT: OnPaint(edit); return 0;
    case WM_ERASEBKGND: return 1;
    // Asks the dialog code to leave characters and arrow keys to the box; Tab and Enter are not
    // claimed.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFONT:
      States()[edit].font = static_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) Redraw(edit);
      return 0;
    case WM_GETFONT: return States()[edit].font;
    case WM_SETTEXT:
      States()[edit].buffer.SetText(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
      Changed(edit);
      return TRUE;
    case WM_GETTEXT: return OnGetText(edit, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: return States()[edit].buffer.Length();
    // Zero restores the default limit of 30000.
    case EM_LIMITTEXT: States()[edit].buffer.SetLimit(wParam); return 0;
    case EM_GETSEL:
      return MAKELPARAM(static_cast<WORD>(States()[edit].buffer.SelectionStart()),
                        static_cast<WORD>(States()[edit].buffer.SelectionEnd()));
    case EM_SETSEL: {
      // 0xFFFF (-1) as the end stands for the end of the text.
      const int start = LOWORD(lParam) == 0xFFFF ? States()[edit].buffer.Length() : LOWORD(lParam);
      // Low word 0 with high word 0xFFFF therefore selects everything, with the caret at the end.
      const int end = HIWORD(lParam) == 0xFFFF ? States()[edit].buffer.Length() : HIWORD(lParam);
      States()[edit].buffer.Select(start, end);
      Redraw(edit);
      return 0;
    }
    case EM_REPLACESEL:
      Insert(edit, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
      return 0;
    case WM_CHAR: OnChar(edit, wParam); return 0;
    case WM_KEYDOWN: OnKeyDown(edit, wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: OnMouse(edit, message, lParam); return 0;
    case WM_SETFOCUS: OnFocus(edit, true); return 0;
    case WM_KILLFOCUS: OnFocus(edit, false); return 0;
    case WM_TIMER:
      if (wParam == kCaretTimer) {
        States()[edit].caretOn = !States()[edit].caretOn;
        Redraw(edit);
      }
      return 0;
    case WM_COPY: Copy(edit, false); return 0;
    case WM_CUT: Copy(edit, true); return 0;
    case WM_PASTE: Paste(edit); return 0;
    // The background and text colours depend on the enabled state.
    case WM_ENABLE: Redraw(edit); return 0;
    default: return DefWindowProc(edit, message, wParam, lParam);
  }
}

}  // namespace

void RegisterEditClass() {
  WNDCLASS windowClass{};
  // Without this style the window would get no WM_LBUTTONDBLCLK, and selecting a word would not
  // work.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = EditWindowProc;
  windowClass.hCursor = LoadCursor(0, IDC_IBEAM);
  windowClass.lpszClassName = "EDIT";
  RegisterSystemClass(windowClass);
}

}  // namespace platform::user
