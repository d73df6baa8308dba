// Shared by the window-manager tests: a window class whose procedure records
// every message it gets before handing it to DefWindowProc, and a fixture
// that registers it on a clean headless platform.
#pragma once

#include <functional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/support/headless_fixture.h"

namespace user_test {

struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

// Lets one test answer a message itself; returning true means handled,
// with `result` as the answer.
using Override = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& result)>;
inline Override& CurrentOverride() {
  static Override handler;
  return handler;
}

inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Seen{window, message, wParam, lParam});
  if (CurrentOverride()) {
    LRESULT result = 0;
    if (CurrentOverride()(window, message, wParam, lParam, result)) return result;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

inline std::vector<UINT> MessagesTo(HWND window, const std::vector<UINT>& interesting) {
  std::vector<UINT> found;
  for (const Seen& seen : Log()) {
    if (seen.window != window) continue;
    for (UINT m : interesting) {
      if (seen.message == m) found.push_back(m);
    }
  }
  return found;
}

inline int CountOf(HWND window, UINT message) {
  int count = 0;
  for (const Seen& seen : Log()) count += (seen.window == window && seen.message == message) ? 1 : 0;
  return count;
}

class WindowTest : public HeadlessTest {
 protected:
  static constexpr const char* kClass = "RecorderClass";

  void SetUp() override {
    HeadlessTest::SetUp();
    Log().clear();
    CurrentOverride() = nullptr;
    RegisterRecorder();
  }

  // Registers the recording class again after UseScreenSize started over.
  void RegisterRecorder() {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.cbWndExtra = 8;
    windowClass.hInstance = kInstance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kClass;
    ASSERT_NE(RegisterClass(&windowClass), 0);
  }

  void TearDown() override {
    CurrentOverride() = nullptr;
    HeadlessTest::TearDown();
  }

  static constexpr HINSTANCE kInstance = 0x0100;

  HWND Popup(int x, int y, int width, int height, HWND owner = 0, DWORD style = WS_POPUP | WS_VISIBLE,
             DWORD exStyle = 0) {
    return CreateWindowEx(exStyle, kClass, "popup", style, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                          static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), owner, 0, kInstance,
                          nullptr);
  }

  HWND Child(HWND parent, WORD id, int x, int y, int width, int height, DWORD style = WS_CHILD | WS_VISIBLE) {
    return CreateWindowEx(0, kClass, "child", style, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                          static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), parent, id, kInstance,
                          nullptr);
  }
};

}  // namespace user_test
