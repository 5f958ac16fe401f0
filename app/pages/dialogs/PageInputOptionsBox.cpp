/*
 * Asks the user to pick one text from a list of radio buttons and reports the pick to the engine
 * library. "load" finds the skin's elements, fills in the texts and adds a button for each option;
 * picking one enables OK. "ok" and "cancel" both report through Answer and then close the page.
 * Answer lets only the first report through, and the destructor calls it as well, so a page that
 * goes without a button press still reports.
 */
#include "PageInputOptionsBox.h"

#include "OptionBoxes.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"

namespace {

// The popup's place and margins on the screen.
constexpr int kPopupLeft = 13;
constexpr int kPopupTop = 10;
constexpr int kPopupWidthMargin = 5;
constexpr int kPopupHeightMargin = 20;

// A null title or message becomes an empty text.
DString Text(const char* text) {
  return DString(text != nullptr ? text : "");
}

DString Number(int n) {
  DString text;
  text << n;
  return text;
}

}  // namespace

TPageInputOptionsBox::TPageInputOptionsBox(TWayfenApp* appIn, const char* titleIn, const char* messageIn,
                                           const VectorS<DString>* optionsIn, int preselectedIn, int popupIn,
                                           int iconModeIn)
    : TAppPage(appIn, "pageInputOptionsBox"),
      title(Text(titleIn)),
      message(Text(messageIn)),
      preselected(preselectedIn),
      popup(popupIn != 0 ? 1 : 0),
      iconMode(iconModeIn),
      app(appIn) {
  if (optionsIn != nullptr) {
    for (int i = 0; i < optionsIn->Count(); ++i) options.Insert(*optionsIn->At(i));
  }
}

TPageInputOptionsBox::~TPageInputOptionsBox() {
  // Does nothing after "ok" or "cancel", as m_answered is set by then.
  Answer(0, 0);
}

const TPDAUIEngineEventRow<TPageInputOptionsBox> TPageInputOptionsBox::kEvents[] = {
    {"load", &TPageInputOptionsBox::Load},
    {"optionSelected", &TPageInputOptionsBox::EnableOk},
    {"ok", &TPageInputOptionsBox::AnswerChecked},
    {"cancel", &TPageInputOptionsBox::AnswerNothing},
};

void TPageInputOptionsBox::OnCommand(TPDAUIEngineCommand& event) {
  // A page that answered swallows what still comes.
  if ((closing || m_answered) && !Is(event, "load")) return;
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageInputOptionsBox::EnableOk(TPDAUIEngineCommand&) {
  if (btnOk != nullptr) btnOk->SetEnabled(true);
}

void TPageInputOptionsBox::AnswerChecked(TPDAUIEngineCommand&) {
  const int index = CheckedIndex();
  // The page is out of sight before the engine library gets the answer and acts on it.
  SetVisible(false);
  Answer(1, index);
  Close(1);
}

void TPageInputOptionsBox::AnswerNothing(TPDAUIEngineCommand&) {
  Answer(0, 0);
  Close(0);
}

void TPageInputOptionsBox::Load(TPDAUIEngineCommand&) {
  const char* const ids[] = {"imgIcon", "lblTitle", "lblMessage", "boxOptions", "rbtTemplate", "btnOk", "btnCancel"};
  // The slots stand in the same order as the ids and the loop counts only the ids, so an element
  // must be added to both lists at the same place.
  TPDAUIEngineElement** const slots[] = {&imgIcon,     &lblTitle, &lblMessage, &boxOptions,
                                         &rbtTemplate, &btnOk,    &btnCancel};
  for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) *slots[i] = FindElementById(DString(ids[i]));
  if (rbtTemplate != nullptr) rbtTemplate->SetVisible(false);
  if (lblTitle != nullptr) lblTitle->SetText(title);
  if (lblMessage != nullptr) lblMessage->SetText(message);
  if (popup) PlaceAsPopup();
  // OK must be disabled before AddOptions, which enables it again for a preselected option; the
  // other way round it would stay off.
  if (btnOk != nullptr) btnOk->SetEnabled(false);
  AddOptions();
  if (iconMode == 1) {
    if (imgIcon != nullptr) imgIcon->SetVisible(false);
    SetAttribute("paddingTop", "10");
    SetAttribute("paddingBottom", "10");
  }
  Relayout();
}

void TPageInputOptionsBox::PlaceAsPopup() {
  // The size is taken from the page at index 0, or from this page when the engine has none. A
  // height of 800 gives a popup 780 high, which from top 10 leaves 10 free below.
  const TPDAUIEngineElementPage* below = engine->PageCount() > 0 ? engine->PageAt(0) : nullptr;
  const int screenWidth = below != nullptr ? below->width : width;
  const int screenHeight = below != nullptr ? below->height : height;
  SetAttribute("left", Number(kPopupLeft).Get_str());
  SetAttribute("top", Number(kPopupTop).Get_str());
  SetAttribute("width", Number(screenWidth - kPopupWidthMargin).Get_str());
  SetAttribute("height", Number(screenHeight - kPopupHeightMargin).Get_str());
  // Lifts the maximum size, which could otherwise hold the popup below the size just set.
  SetAttribute("maximumWidth", "9999");
  SetAttribute("maximumHeight", "9999");
  Relayout();
}

void TPageInputOptionsBox::AddOptions() {
  m_buttons.Clear(false);
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(boxOptions);
  if (box == nullptr || rbtTemplate == nullptr) return;
  for (int i = 0; i < options.Count(); ++i) {
    TPDAUIEngineElement* option = option_boxes::Add(*box, *rbtTemplate, *options.At(i), "optionSelected", false);
    if (option == nullptr) continue;
    m_buttons.Insert(option);
    // A preselected value outside the list, such as -1, matches no option, and OK then waits for
    // the user's pick.
    if (i == preselected) {
      option->SetChecked(true);
      if (btnOk != nullptr) btnOk->SetEnabled(true);
    }
    if (i == 0 && engine->focusMode) SetFocus(option);
  }
}

// Looks through all buttons, so the last checked one would win. With only the second of three
// checked the result is 1.
int TPageInputOptionsBox::CheckedIndex() const {
  int index = -1;
  for (int i = 0; i < m_buttons.Count(); ++i) {
    if (m_buttons.At(i)->checked) index = i;
  }
  return index;
}

void TPageInputOptionsBox::Answer(int answer, int index) {
  if (m_answered) return;
  // Set before the call, so that an answer arriving while the engine library is still handling
  // this one is dropped.
  m_answered = true;
  app->EngineDoor().EndAskRadio(answer, index);
}
