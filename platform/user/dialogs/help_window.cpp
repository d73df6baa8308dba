// WinHelp: shows the program's own help text for a context number in a
// plain window of its own ("Gourdlight Help"), with the text word-wrapped
// and a Close button; Esc or Enter close it too, and the arrow and page keys
// scroll a text taller than the window.  The texts are the HELPTEXT
// resources, numbered by context; only the help file "control.hlp" is
// known.  HELP_QUIT closes the window.  A context with no text, or another
// help file, gives 0 and shows nothing, so the caller can say help failed.
#include <algorithm>
#include <string>

#include "platform/gdi/fonts.h"
#include "platform/gdi/text_layout.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

constexpr const char* kHelpClass = "GourdlightHelp";
constexpr const char* kHelpCaption = "Gourdlight Help";
constexpr const char* kHelpFile = "control.hlp";
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kReadingWidth = 480;  // about 80 characters; longer lines are wrapped

struct HelpState {
  HWND window = 0;
  std::string text;
  int scroll = 0;       // pixels of text scrolled off the top
  int textHeight = 0;
};

HelpState& Help() {
  static HelpState state;
  return state;
}

bool IsOurHelpFile(LPCSTR file) {
  if (file == nullptr) return false;
  const char* name = file;
  for (const char* p = file; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\' || *p == ':') name = p + 1;
  return lstrcmpi(name, kHelpFile) == 0;
}

const platform::EmbeddedResource* TextFor(UINT command, DWORD data) {
  if (command == HELP_INDEX) {
    for (const platform::EmbeddedResource& resource : platform::ModuleResources())
      if (resource.type == platform::RT_HELPTEXT_ID) return &resource;
    return nullptr;
  }
  if (command != HELP_CONTEXT || data == 0 || data > 0xFFFF) return nullptr;
  return platform::FindModuleResource(platform::RT_HELPTEXT_ID, MAKEINTRESOURCE(static_cast<WORD>(data)));
}

RECT TextArea(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return Rect(kMargin, kMargin, client.right - kMargin, client.bottom - 2 * kMargin - kButtonHeight);
}

void ScrollBy(HWND window, int delta) {
  HelpState& help = Help();
  const RECT area = TextArea(window);
  const int most = std::max(0, help.textHeight - (area.bottom - area.top - 8));
  const int scroll = std::clamp(help.scroll + delta, 0, most);
  if (scroll == help.scroll) return;
  help.scroll = scroll;
  InvalidateRect(window, nullptr, TRUE);
}

void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, SolidBrush(kFaceColour));
  const RECT area = TextArea(window);
  FillRect(dc, &area, SolidBrush(kWindowColour));
  SelectObject(dc, platform::gdi::DefaultFontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTextColour);
  // Only the lines wholly inside the text area are drawn, moved up by the scroll.
  RECT text = area;
  InflateRect(&text, -4, -4);
  platform::gdi::FontFace& face = platform::gdi::FaceOf(0);
  const int lineHeight = face.Metrics().tmHeight;
  const auto prepared = platform::gdi::PrepareText(Help().text.c_str(), static_cast<int>(Help().text.size()), true);
  const auto lines = platform::gdi::BreakLines(face, prepared.chars, text.right - text.left, true, false);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int y = text.top + static_cast<int>(i) * lineHeight - Help().scroll;
    if (y < text.top || y + lineHeight > text.bottom || lines[i].length == 0) continue;
    TextOut(dc, text.left, static_cast<std::int16_t>(y), prepared.chars.data() + lines[i].start,
            static_cast<std::int16_t>(lines[i].length));
  }
  FrameEdges(dc, area, kShadowColour, kLightColour);
  EndPaint(window, &paint);
}

void OnKeyDown(HWND window, WPARAM key) {
  const int line = platform::gdi::FaceOf(0).Metrics().tmHeight;
  const RECT area = TextArea(window);
  const int page = std::max(line, area.bottom - area.top - line);
  switch (key) {
    case VK_ESCAPE:
    case VK_RETURN: DestroyWindow(window); break;
    case VK_UP: ScrollBy(window, -line); break;
    case VK_DOWN: ScrollBy(window, line); break;
    case VK_PRIOR: ScrollBy(window, -page); break;
    case VK_NEXT: ScrollBy(window, page); break;
    case VK_HOME: ScrollBy(window, -Help().textHeight); break;
    case VK_END: ScrollBy(window, Help().textHeight); break;
    default: break;
  }
}

LRESULT HelpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: OnPaint(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_KEYDOWN: OnKeyDown(window, wParam); return 0;
    case WM_COMMAND:
      if (static_cast<std::int16_t>(wParam) == IDCANCEL) DestroyWindow(window);
      return 0;
    case WM_SETFOCUS: return 0;
    case WM_DESTROY:
      if (Help().window == window) Help().window = 0;
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

// The help window if it still stands.  The handle is checked against the
// window's procedure too, so that a handle reused by another window after
// the help window went without a WM_DESTROY is never taken for it.
HWND LiveHelpWindow() {
  const Window* record = LookupWindow(Help().window);
  if (record == nullptr || record->procedure != HelpWindowProc) Help().window = 0;
  return Help().window;
}

// Its WM_DESTROY forgets it.
void CloseHelpWindow() {
  if (const HWND shown = LiveHelpWindow()) DestroyWindow(shown);
}

void EnsureHelpClass() {
  if (FindClass(kHelpClass, 0) != nullptr) return;
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = HelpWindowProc;
  windowClass.hCursor = LoadCursor(0, IDC_ARROW);
  windowClass.lpszClassName = kHelpClass;
  RegisterSystemClass(windowClass);
}

// Client size for the text: as wide as its longest line up to a comfortable
// reading width, as high as the wrapped text, within the screen.
void SizeFor(const std::string& text, int& width, int& height, int& textHeight) {
  platform::gdi::FontFace& face = platform::gdi::FaceOf(0);
  const int screenWidth = std::max<int>(320, GetSystemMetrics(SM_CXSCREEN));
  const int screenHeight = std::max<int>(240, GetSystemMetrics(SM_CYSCREEN));
  const auto prepared = platform::gdi::PrepareText(text.c_str(), static_cast<int>(text.size()), true);
  int widest = 0;
  for (const auto& line : platform::gdi::BreakLines(face, prepared.chars, 1 << 20, false, false))
    widest = std::max(widest, line.width);
  const int textWidth = std::min({widest, kReadingWidth, screenWidth - 120});
  const auto lines = platform::gdi::BreakLines(face, prepared.chars, textWidth, true, false);
  textHeight = static_cast<int>(lines.size()) * face.Metrics().tmHeight;
  width = textWidth + 2 * kMargin + 8;
  height = std::min(textHeight + 8 + 3 * kMargin + kButtonHeight, screenHeight - 80);
}

HWND Show(const std::string& text) {
  HelpState& help = Help();
  CloseHelpWindow();
  help.text = text;
  help.scroll = 0;
  int width = 0, height = 0;
  SizeFor(text, width, height, help.textHeight);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  RECT rect{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
  AdjustWindowRectEx(&rect, style, FALSE, 0);
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  const int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2);
  const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - h) / 2);
  const HWND window = CreateWindowEx(0, kHelpClass, kHelpCaption, style, static_cast<std::int16_t>(x),
                                     static_cast<std::int16_t>(y), static_cast<std::int16_t>(w),
                                     static_cast<std::int16_t>(h), 0, 0, platform::kProgramInstance, nullptr);
  if (window == 0) return 0;
  const HWND close = CreateWindowEx(0, "BUTTON", "Close", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON,
                                    static_cast<std::int16_t>(width - kMargin - kButtonWidth),
                                    static_cast<std::int16_t>(height - kMargin - kButtonHeight), kButtonWidth,
                                    kButtonHeight, window, static_cast<HMENU>(static_cast<WORD>(IDCANCEL)),
                                    platform::kProgramInstance, nullptr);
  if (close == 0) {
    DestroyWindow(window);
    return 0;
  }
  SendMessage(close, WM_SETFONT, platform::gdi::DefaultFontHandle(), FALSE);
  help.window = window;
  ShowWindow(window, SW_SHOWNORMAL);
  SetActiveWindow(window);
  SetFocus(window);
  return window;
}

}  // namespace

HWND HelpWindowForTesting() { return LiveHelpWindow(); }

}  // namespace platform::user

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data) {
  using namespace platform::user;
  (void)window;
  if (!IsOurHelpFile(helpFile)) return FALSE;
  if (command == HELP_QUIT) {
    CloseHelpWindow();
    return TRUE;
  }
  const platform::EmbeddedResource* resource = TextFor(command, data);
  if (resource == nullptr || resource->data == nullptr) return FALSE;
  EnsureHelpClass();
  std::string text(reinterpret_cast<const char*>(resource->data), resource->size);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return Show(text) != 0 ? TRUE : FALSE;
}
