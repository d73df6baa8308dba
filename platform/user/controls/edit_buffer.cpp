// The edit box's text and selection.  The limit counts the whole text after
// an edit, as EM_LIMITTEXT did: replacing a selection frees its characters
// first.
#include "platform/user/controls/edit_buffer.h"

#include <algorithm>

namespace platform::user {

void EditBuffer::SetText(const std::string& text) {
  text_ = text;
  anchor_ = caret_ = 0;
}

void EditBuffer::Select(int anchor, int caret) {
  anchor_ = std::clamp(anchor, 0, Length());
  caret_ = std::clamp(caret, 0, Length());
}

void EditBuffer::MoveCaret(int caret, bool extend) {
  caret_ = std::clamp(caret, 0, Length());
  if (!extend) anchor_ = caret_;
}

int EditBuffer::RoomFor(int count) const {
  const int kept = Length() - (SelectionEnd() - SelectionStart());
  return std::clamp(limit_ - kept, 0, count);
}

void EditBuffer::ReplaceSelection(const std::string& insert) {
  const int start = SelectionStart();
  text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelectionEnd() - start), insert);
  anchor_ = caret_ = start + static_cast<int>(insert.size());
}

bool EditBuffer::Delete(bool backward) {
  if (HasSelection()) {
    ReplaceSelection("");
    return true;
  }
  if (backward ? caret_ == 0 : caret_ == Length()) return false;
  const int at = backward ? caret_ - 1 : caret_;
  text_.erase(static_cast<std::size_t>(at), 1);
  anchor_ = caret_ = at;
  return true;
}

std::string EditBuffer::SelectedText() const {
  return text_.substr(static_cast<std::size_t>(SelectionStart()), static_cast<std::size_t>(SelectionEnd() - SelectionStart()));
}

}  // namespace platform::user
