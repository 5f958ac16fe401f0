/*
 * Splits the initial duration over three number boxes, joins and checks them again on each
 * refresh, and reports the result to the engine library. Accepting, cancelling and destruction all
 * end in Answer, whose m_answered flag lets just the first of them through.
 */
#include "PageTimeInputBox.h"

#include <string>

#include "DialogNotices.h"
#include "KeyboardKeys.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "TimeText.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementTextBox.h"

namespace {

const char* const kBoxIds[] = {"txtValue1", "txtValue2", "txtValue3"};

DString Text(const char* text) {
  return DString(text != nullptr ? text : "");
}

}  // namespace

TPageTimeInputBox::TPageTimeInputBox(TWayfenApp* appIn, const char*, const char* titleIn, const char* initialIn,
                                     int modeIn)
    : TDigitBoxesPage(appIn, "pageTimeInputBox", titleIn), initialValue(Text(initialIn)), inputMode(modeIn) {}

// The app must outlive this page, since the destructor may still call it.
TPageTimeInputBox::~TPageTimeInputBox() {
  // Closed without an answer (the program quits): the engine library still
  // hears, once, that nothing was entered.
  Answer(0, initialValue);
}

void TPageTimeInputBox::Load() {
  FindCommonElements();
  TPDAUIEngineElementTextBox* boxes[3] = {};
  for (int i = 0; i < 3; ++i) {
    txtValue[i] = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementById(DString(kBoxIds[i])));
    boxes[i] = txtValue[i];
  }
  m_boxes.Set(this, boxes, 3);
  lblMessage = FindElementById(DString("lblMessage"));
  FillBoxes();
  keyboard_keys::SetUpDigits(kbbKeyboardBox, engine->IsSmallScreenDevice());
  for (TPDAUIEngineElementTextBox* box : txtValue) {
    if (box != nullptr) box->SetAttribute("showVirtualKeyboardOnlyOnClick", "false");
  }
  if (lblMessage != nullptr) lblMessage->SetText(message);
  Relayout();
}

void TPageTimeInputBox::FillBoxes() {
  const TTimeText::Fields fields = TTimeText::Split(initialValue.Get_str());
  for (int i = 0; i < 3; ++i) {
    TPDAUIEngineElementTextBox* box = txtValue[i];
    if (box == nullptr) continue;
    // If the initial value did not split into fields, the digits already in the box are kept and
    // only padded.
    const std::string part = fields.filled ? fields.parts[i] : digit_boxes::Digits(box->value);
    const int length = m_boxes.MaxLength(i);
    const std::string shown = i == 0 ? TTimeText::PadHours(part, length) : TTimeText::PadField(part, length);
    box->SetAttribute("value", shown.c_str());
    box->Invalidate();
  }
}

// A box missing from the skin counts as "0", so joining and checking still work.
DString TPageTimeInputBox::BoxText(int index) const {
  return txtValue[index] != nullptr ? DString(digit_boxes::Digits(txtValue[index]->value).c_str()) : DString("0");
}

void TPageTimeInputBox::Refresh() {
  const std::string hours = BoxText(0).Get_str(), minutes = BoxText(1).Get_str(), seconds = BoxText(2).Get_str();
  currentValue = TTimeText::Join(hours, minutes, seconds).c_str();
  currentError = TTimeText::Check(hours, minutes, seconds).c_str();
  digit_boxes::ShowCheck(lblTitle, title, currentError, btnOk);
  RefreshKeys();
  Invalidate();
}

void TPageTimeInputBox::RefreshKeys() {
  m_boxes.EnableKeys(kbbKeyboardBox, 2);
}

// Refreshing first makes the check run on what the boxes hold now. An error shows a notice and
// leaves the page open, with nothing answered.
void TPageTimeInputBox::Accept() {
  Refresh();
  if (currentError.Length() > 0) {
    dialog_notices::ShowInformation(*app, currentError);
    return;
  }
  // Answered before closing, so that the destructor's own Answer finds the flag set and does not
  // send the initial value as well.
  Answer(1, currentValue);
  Close(1);
}

void TPageTimeInputBox::Cancel() {
  Answer(0, initialValue);
  Close(0);
}

void TPageTimeInputBox::Answer(int answer, const DString& text) {
  if (m_answered) return;
  // Set before the call, so that a nested Answer during EndInputText returns at once.
  m_answered = true;
  app->EngineDoor().EndInputText(answer, text.Get_str());
}
