// The edit box's text and selection.  The limit counts the whole text after
// an edit, as EM_LIMITTEXT did: replacing a selection frees its characters
// first.
#include "platform/user/controls/edit_buffer.h"

#include <string.h>  // explicit_bzero

#include <algorithm>

namespace platform::user {

// Edits the characters in place and keeps the selection as two positions, the fixed anchor and the
// moving caret, in either order. An edit that can shorten the text notes the old size first and
// then has the bytes past the new end cleared, since a vector that shrinks keeps its storage and
// what lay there. After an edit both positions meet, so nothing stays selected.
void EditBuffer::WipeBeyondEnd(std::size_t oldSize) {
  if (oldSize > text_.size()) explicit_bzero(text_.data() + text_.size(), oldSize - text_.size());
}

void EditBuffer::SetText(std::string_view text) {
  const std::size_t oldSize = text_.size();
  text_.assign(text.begin(), text.end());
  WipeBeyondEnd(oldSize);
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
  // Counts the text as if the selection were gone: with a limit of 10, 10 characters and 3 of them
  // selected, 7 are kept, so 3 of 5 offered fit.
  const int kept = Length() - (SelectionEnd() - SelectionStart());
  return std::clamp(limit_ - kept, 0, count);
}

void EditBuffer::ReplaceSelection(std::string_view insert) {
  const int start = SelectionStart();
  const std::size_t oldSize = text_.size();
  text_.erase(text_.begin() + start, text_.begin() + SelectionEnd());
  text_.insert(text_.begin() + start, insert.begin(), insert.end());
  WipeBeyondEnd(oldSize);
  anchor_ = caret_ = start + static_cast<int>(insert.size());
}

bool EditBuffer::Delete(bool backward) {
  if (HasSelection()) {
    ReplaceSelection("");
    return true;
  }
  if (backward ? caret_ == 0 : caret_ == Length()) return false;
  const int at = backward ? caret_ - 1 : caret_;
  const std::size_t oldSize = text_.size();
  text_.erase(text_.begin() + at);
  WipeBeyondEnd(oldSize);
  anchor_ = caret_ = at;
  return true;
}

std::string EditBuffer::SelectedText() const {
  return std::string(Text().substr(static_cast<std::size_t>(SelectionStart()),
                                   static_cast<std::size_t>(SelectionEnd() - SelectionStart())));
}

}  // namespace platform::user
