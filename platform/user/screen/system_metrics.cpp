// System metrics of the classic look: the screen's size from the backend,
// 20-pixel captions, one-pixel borders, four-pixel dialog frames, 17-pixel
// scroll bars and 32-pixel icons.  No pen extension is ever installed.
#include "platform/backend/backend.h"
#include "platform/user/user.h"

std::int16_t GetSystemMetrics(std::int16_t index) {
  switch (index) {
    case SM_CXSCREEN:
      return platform::HasBackend() ? static_cast<std::int16_t>(platform::CurrentBackend().ScreenWidth()) : 0;
    case SM_CYSCREEN:
      return platform::HasBackend() ? static_cast<std::int16_t>(platform::CurrentBackend().ScreenHeight()) : 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXHTHUMB:
    case SM_CXHSCROLL: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_PENWINDOWS: return 0;
    default: return 0;
  }
}
