/*
 * Makes an option row by cloning the template and changing only the clone, so one template serves
 * many rows.
 */
#include "OptionBoxes.h"

#include "elements/PDAUIEngineElementBox.h"

namespace option_boxes {

TPDAUIEngineElement* Add(TPDAUIEngineElementBox& box, TPDAUIEngineElement& optionTemplate, const DString& text,
                         const char* command, bool checked) {
  TPDAUIEngineElement* option = optionTemplate.Clone();
  if (option == nullptr) return nullptr;
  option->SetText(text);
  option->onCommand = command;
  option->SetVisible(true);
  // When checked is false the copy keeps the state Clone gave it.
  if (checked) option->SetChecked(true);
  box.AddChild(option);
  option->SnapFontSize();
  return option;
}

}  // namespace option_boxes
