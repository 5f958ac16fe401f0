// The row of fixed-width number boxes of the time and coordinate input
// pages: typing, back space and the cursor keys inside one box, and the
// focus passing on to the next or previous visible box at a box's ends.
#pragma once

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

 private:
  bool Usable(int index) const;
  int Next(int index) const;
  int Previous(int index) const;
  int LastPlace(int index) const;

  TPDAUIEngineElementPage* m_page = nullptr;
  TPDAUIEngineElementTextBox* m_boxes[kMaxBoxes] = {};
  int m_count = 0;
};
