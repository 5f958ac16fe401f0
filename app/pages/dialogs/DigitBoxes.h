// The row of fixed-width number boxes of the time and coordinate input
// pages: typing, back space and the cursor keys inside one box, and the
// focus passing on to the next or previous visible box at a box's ends.
#pragma once

#include <string>

class DString;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;
class TPDAUIEngineElementTextBox;

class TDigitBoxes {
 public:
  static constexpr int kMaxBoxes = 4;

  // The boxes belong to the page; missing ones may be null.
  void Set(TPDAUIEngineElementPage* page, TPDAUIEngineElementTextBox* const* boxes, int count);
  TPDAUIEngineElementTextBox* Box(int index) const;
  // The box's digits ("maxLength"); 0 for none.
  int MaxLength(int index) const;
  // The focused box's index, -1 when the focus is elsewhere.
  int Focused() const;
  void Focus(int index, int cursor);
  // The character into the focused box; from its last place the focus goes
  // on to the next visible box.
  void Type(int character);
  // Back space in the focused box; from an empty box after the first the
  // focus goes back to the previous visible box instead.
  void Back();
  void Left();
  void Right();
  // The cursor-left key as it reaches the page: to the previous box's last
  // place; false when the focus is in no box after the first.
  bool LeftToPreviousBox();
  bool AtFirstPlace() const;
  bool AtLastPlace() const;

  // The page's cursor-left key: true when it took the focus to the previous
  // box (the page then refreshes and stops the key).
  bool KeyDown(int keyCode);
  // The keyboard's editing commands: "key<code>" types the character,
  // "back", "left" and "right"; false for any other command.
  bool Command(const DString& name);
  // The first box focused at its start, nothing to take back yet.
  void Start(TPDAUIEngineElement* keyboard);
  // The keyboard's "left", "right" and "back" keys enabled where they can
  // act; last is the last box in use.
  void EnableKeys(TPDAUIEngineElement* keyboard, int last) const;

 private:
  bool Usable(int index) const;
  int Next(int index) const;
  int Previous(int index) const;
  int LastPlace(int index) const;

  TPDAUIEngineElementPage* m_page = nullptr;
  TPDAUIEngineElementTextBox* m_boxes[kMaxBoxes] = {};
  int m_count = 0;
};

namespace digit_boxes {

// A box's text without the blanks an overwritten field is padded with.
std::string Digits(const DString& text);
// The title with the check's error in brackets after it; OK enabled only
// without an error. Missing elements are passed over.
void ShowCheck(TPDAUIEngineElement* titleLabel, const DString& title, const DString& error,
               TPDAUIEngineElement* okButton);

}  // namespace digit_boxes
