// Inside USER: a dialog template as the dialog manager reads it from the
// module's RT_DIALOG resources.  The resources are small text files:
//
//   # comment
//   DIALOG x y width height                       (dialog units)
//   STYLE WS_POPUP|WS_CAPTION|DS_SETFONT          (names or 0x numbers, '|')
//   CAPTION "text"
//   FONT points "face"
//   CONTROL id class "text" style x y width height
//
// Texts take the escapes \n \t \" and \\.  Anything else is a malformed
// template, which the parser rejects rather than guess at.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::user {

struct DialogItemTemplate {
  std::int16_t id = 0;
  std::string className;
  std::string text;
  DWORD style = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  DWORD style = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  std::string faceName;
  std::int16_t pointSize = 0;  // 0 when the template names no font
  std::vector<DialogItemTemplate> items;
};

// The old dialog manager kept at most 255 controls per dialog.
inline constexpr std::size_t kMaxDialogItems = 255;

// Parses `text` into `result`.  False, with a line number and reason in
// `error` when one is given, for anything malformed.
bool ParseDialogTemplate(std::string_view text, DialogTemplate& result, std::string* error = nullptr);

// The template named `name` in `instance`'s RT_DIALOG resources, parsed.
// False when there is none or it is malformed.
bool LoadDialogTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate& result);

}  // namespace platform::user
