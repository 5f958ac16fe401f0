/*
 * Edits a coordinate as separate digit boxes plus a hemisphere choice. Load recognises the
 * notation of the given text, and that format then decides how many boxes show, their units,
 * widths and digit limits. The text is split into the boxes, and Refresh does the reverse: it
 * builds the result text from them and checks it. Accept returns that result only when the check
 * finds no error.
 */
#include "PageCoordinatesInputBox.h"

#include <algorithm>
#include <string>

#include "DialogNotices.h"
#include "KeyboardKeys.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineSkinSettings.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementTextBox.h"

namespace {

constexpr int kBoxes = TCoordinateText::kBoxes;
// The least width of a box, per digit and for its frame, so that the
// notation's own widths never hide a digit of a large font.
constexpr int kDigitWidth = 18;
constexpr int kFrameWidth = 26;

// Per notation: the unit after each box, whether the first (and second)
// unit is appended to the skin's text, and the boxes' widths in units of
// the interface scale (0: the skin's).
struct Look {
  const char* units[kBoxes];
  int appended;
  int widths[kBoxes];
};
// Indexed directly by the format number, so the rows must stay in the order of TCoordinateText's
// formats, and a new format needs a row here.
const Look kLooks[] = {
    {{".", "{E97}", "", ""}, 2, {0, 90, 0, 0}},
    {{"{E97}", ".", "'", ""}, 1, {0, 0, 50, 0}},
    {{"{E97}", "'", ".", "''"}, 1, {40, 35, 35, 0}},
    {{".", "gr", "", ""}, 1, {40, 70, 0, 0}},
    {{"", "", "", ""}, 0, {110, 0, 0, 0}},
};

DString Text(const char* text) {
  return DString(text != nullptr ? text : "");
}

}  // namespace

TPageCoordinatesInputBox::TPageCoordinatesInputBox(TWayfenApp* appIn, const char* titleIn, const char* textIn)
    : TDigitBoxesPage(appIn, "pageCoordinatesInputBox", titleIn),
      workingText(Text(textIn)),
      givenText(Text(textIn)),
      resultText(Text(textIn)) {}

const TPDAUIEngineEventRow<TPageCoordinatesInputBox> TPageCoordinatesInputBox::kEvents[] = {
    {"directionChanged", &TPageCoordinatesInputBox::ChangeHemisphere},
};

// Returns whether the event was found in this page's own table.
bool TPageCoordinatesInputBox::TakeOwnEvent(TPDAUIEngineCommand& event) {
  return DispatchEvent(*this, kEvents, event);
}

void TPageCoordinatesInputBox::ChangeHemisphere(TPDAUIEngineCommand&) {
  if (cbbDirection != nullptr) cbbDirection->SetSelectedIndex(cbbDirection->GetSelectedIndex());
  Refresh();
}

void TPageCoordinatesInputBox::Load() {
  FindCommonElements();
  for (int i = 0; i < kBoxes; ++i) {
    DString box("txtValue"), unit("lblUnit");
    box << (i + 1);
    unit << (i + 1);
    txtValue[i] = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementById(box));
    lblUnit[i] = FindElementById(unit);
  }
  cbbDirection = dynamic_cast<TPDAUIEngineElementComboBox*>(FindElementById(DString("cbbDirection")));
  format = TCoordinateText::Recognise(givenText.Get_str());
  // The axis comes from the letters of the given text: an N or S makes the choice N/S, and
  // anything else, a text without a letter included, makes it E/W.
  const bool northSouth = givenText.FindChar('N') >= 0 || givenText.FindChar('S') >= 0;
  if (cbbDirection != nullptr) {
    // Cleared before filling, so that a repeated load leaves just the two entries.
    cbbDirection->ClearItems();
    cbbDirection->AddItem(DString(northSouth ? "N" : "E"));
    cbbDirection->AddItem(DString(northSouth ? "S" : "W"));
    cbbDirection->SetSelectedIndex(0);
  }
  // The order matters: ShowFormat empties every box, so the given values can go in only after it.
  ShowFormat(northSouth);
  FillBoxes();
  keyboard_keys::SetUpDigits(kbbKeyboardBox, engine->IsSmallScreenDevice());
  Relayout();
}

void TPageCoordinatesInputBox::ShowFormat(bool northSouth) {
  const Look& look = kLooks[format];
  const int used = TCoordinateText::BoxCount(format);
  TPDAUIEngineElementTextBox* boxes[kBoxes] = {};
  for (int i = 0; i < kBoxes; ++i) {
    TPDAUIEngineElementTextBox* box = txtValue[i];
    const bool shown = i < used;
    if (box != nullptr) {
      DString digits;
      digits << TCoordinateText::MaxDigits(format, i, northSouth);
      box->SetAttribute("maxLength", shown ? digits.Get_str() : "0");
      box->SetAttribute("value", "");
      box->SetAttribute("showVirtualKeyboardOnlyOnClick", "false");
      box->SetVisible(shown);
      // The larger of the notation's width and the digits' need wins. At scale 1 two digits need 2
      // * 18 + 26 = 62, so a table width of 35 gives way to 62, while a width of 90 stays. A table
      // width of 0 leaves the digits' need as the minimum.
      const int least = TCoordinateText::MaxDigits(format, i, northSouth) * kDigitWidth + kFrameWidth;
      const int given = static_cast<int>(look.widths[i] * zw_skin::UiScale());
      if (shown) box->SetMinimumSize(std::max(given, static_cast<int>(least * zw_skin::UiScale())), box->minimumHeight);
      boxes[i] = box;
    }
    if (lblUnit[i] == nullptr) continue;
    DString unit(look.units[i]);
    app->EngineDoor().Sustituye_Id_Idioma(unit);
    // The first units are added to the label's present text, the others replace it. The id in the
    // table's unit is resolved beforehand, so the skin's part is not touched by that substitution.
    DString shownUnit = i < look.appended ? lblUnit[i]->label : DString();
    shownUnit << unit;
    lblUnit[i]->SetText(shown ? shownUnit : DString());
    lblUnit[i]->SetVisible(shown && shownUnit.Length() > 0);
  }
  // Only the boxes in use are handed over; an entry is null where the skin lacks that box.
  m_boxes.Set(this, boxes, used);
  if (cbbDirection != nullptr) cbbDirection->SetVisible(format != TCoordinateText::kFreeText);
}

void TPageCoordinatesInputBox::FillBoxes() {
  const TCoordinateText::Fields fields = TCoordinateText::Split(givenText.Get_str());
  if (lblTitle != nullptr) lblTitle->SetText(title);
  // A text that yields no fields leaves the boxes empty and the hemisphere at the first entry set
  // by Load.
  if (!fields.filled) return;
  for (int i = 0; i < TCoordinateText::BoxCount(format); ++i) {
    if (txtValue[i] != nullptr) txtValue[i]->SetAttribute("value", fields.boxes[i].c_str());
  }
  // The hemisphere is an index into the two entries made in Load: 0 is N or E, 1 is S or W.
  if (cbbDirection != nullptr) cbbDirection->SetSelectedIndex(fields.hemisphere);
}

DString TPageCoordinatesInputBox::Hemisphere() const {
  return cbbDirection != nullptr ? cbbDirection->value : DString();
}

void TPageCoordinatesInputBox::Refresh() {
  std::string boxes[kBoxes];
  for (int i = 0; i < kBoxes; ++i) {
    // Boxes that are hidden by the format or missing from the skin count as empty strings.
    if (txtValue[i] != nullptr && i < TCoordinateText::BoxCount(format)) boxes[i] = digit_boxes::Digits(txtValue[i]->value);
  }
  DString degree("{E97}");
  app->EngineDoor().Sustituye_Id_Idioma(degree);
  // Copied into a string because Hemisphere returns a temporary, whose text would be gone after
  // this line.
  const std::string hemisphere = Hemisphere().Get_str();
  resultText = TCoordinateText::Build(format, boxes, hemisphere, degree.Get_str()).c_str();
  // An empty error text means the coordinate is valid; Accept relies on this.
  errorText = TCoordinateText::Check(format, boxes, hemisphere).c_str();
  digit_boxes::ShowCheck(lblTitle, title, errorText, btnOk);
  RefreshKeys();
  Invalidate();
}

void TPageCoordinatesInputBox::RefreshKeys() {
  // The second argument is the index of the last box in use, not the count: three boxes give 2.
  m_boxes.EnableKeys(kbbKeyboardBox, TCoordinateText::BoxCount(format) - 1);
}

void TPageCoordinatesInputBox::Accept() {
  // Rebuilt here so that the result and the error match what the boxes hold at this moment.
  Refresh();
  if (errorText.Length() > 0) {
    dialog_notices::ShowInformation(*app, errorText);
    return;
  }
  // Set before Close, and only on this path: a rejected or cancelled input leaves the return
  // event's argument as it was.
  returnEvent.argument = resultText;
  Close(1);
}

void TPageCoordinatesInputBox::Cancel() {
  Close(0);
}
