// Inside USER: the text of a single-line edit box and its selection, kept
// apart from the window so that the editing rules read on their own.
#pragma once

#include <string>

namespace platform::user {

class EditBuffer {
 public:
  static constexpr int kDefaultLimit = 30000;

  const std::string& Text() const { return text_; }
  int Length() const { return static_cast<int>(text_.size()); }
  int Caret() const { return caret_; }
  int SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  int SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }

  void SetLimit(int limit) { limit_ = limit <= 0 ? kDefaultLimit : limit; }
  // Replaces the whole text; the caret goes to the start.
  void SetText(const std::string& text);
  // Positions are clamped to the text.
  void Select(int anchor, int caret);
  void MoveCaret(int caret, bool extend);

  // How many characters of `insert` may replace the selection without
  // passing the limit.
  int RoomFor(int count) const;
  // Replaces the selection with `insert` (the caller has checked the room);
  // the caret ends after it.
  void ReplaceSelection(const std::string& insert);
  // Deletes the selection, else the character before (backward) or after
  // the caret.  False when there was nothing to delete.
  bool Delete(bool backward);
  std::string SelectedText() const;

 private:
  std::string text_;
  int anchor_ = 0;
  int caret_ = 0;
  int limit_ = kDefaultLimit;
};

}  // namespace platform::user
