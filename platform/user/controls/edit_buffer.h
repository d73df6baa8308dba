// Inside USER: the text of a single-line edit box and its selection, kept
// apart from the window so that the editing rules read on their own.  The
// text may be a password, so no byte of it outlives its place: memory it
// leaves is cleared, whether the text shrinks, moves or goes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/wiping_allocator.h"

namespace platform::user {

class EditBuffer {
 public:
  static constexpr int kDefaultLimit = 30000;

  std::string_view Text() const { return {text_.data(), text_.size()}; }
  int Length() const { return static_cast<int>(text_.size()); }
  int Caret() const { return caret_; }
  int SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  int SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }

  void SetLimit(int limit) { limit_ = limit <= 0 ? kDefaultLimit : limit; }
  // Replaces the whole text; the caret goes to the start.
  void SetText(std::string_view text);
  // Positions are clamped to the text.
  void Select(int anchor, int caret);
  void MoveCaret(int caret, bool extend);

  // How many characters of `insert` may replace the selection without
  // passing the limit.
  int RoomFor(int count) const;
  // Replaces the selection with `insert` (the caller has checked the room);
  // the caret ends after it.
  void ReplaceSelection(std::string_view insert);
  // Deletes the selection, else the character before (backward) or after
  // the caret.  False when there was nothing to delete.
  bool Delete(bool backward);
  std::string SelectedText() const;

 private:
  // Clears what lay between the new end of the text and `oldSize`.
  void WipeBeyondEnd(std::size_t oldSize);

  // Not a std::string: its short texts live inside the object, where no
  // allocator sees them go.
  std::vector<char, WipingAllocator<char>> text_;
  int anchor_ = 0;
  int caret_ = 0;
  int limit_ = kDefaultLimit;
};

}  // namespace platform::user
