/*
 * Shows the data pages as cards of a slider and answers the page's events. OnCommand looks an
 * event up in kEvents and calls its handler; Send puts the page's own events on the same path.
 * Load has to find the elements before the other handlers can use them, then builds the pages and
 * starts the timer whose ticks refresh the current page's items. The slider's card index is the
 * shared state: Slide moves it, RefreshButtons brings it back into range, and StoreIndex copies it
 * to the configuration.
 */
#include "PagePolivalentData.h"

#include <vector>

#include "CamposGlobal.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "DataPagesSetting.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "Comandas.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "pages/dialogs/PageContextMenu.h"
#include "pages/menu/PageMenu.h"
#include "pages/menu/PageMenu3.h"
#include "pages/menu/PageToolsMenu.h"
#include "skin/PDAUIEngineSkinNames.h"
#include "widgets/GadgetPolivalentDataItem.h"

namespace {

// The context menu of a data field.
constexpr int kFieldMenuFlags = 1;
// A field's place on the pages: page number * 256 + its box on the page.
constexpr int kPagePlaces = 256;

}  // namespace

// A handler is reached by name only through its row here; an event without a row ends in OnCommand
// with handled at 0.
const TPDAUIEngineEventRow<TPagePolivalentData> TPagePolivalentData::kEvents[] = {
    {"load", &TPagePolivalentData::Load},
    {"previous", &TPagePolivalentData::Previous},
    {"next", &TPagePolivalentData::Next},
    {"previousPressed", &TPagePolivalentData::PreviousPressed},
    {"nextPressed", &TPagePolivalentData::NextPressed},
    {"changeView", &TPagePolivalentData::ChangeView},
    {"refreshButtons", &TPagePolivalentData::RefreshButtons},
    {"showMenu", &TPagePolivalentData::ShowMenu},
    {"returnToMap", &TPagePolivalentData::ReturnToMap},
    {"showToolsMenu", &TPagePolivalentData::ShowToolsMenu},
    {"showContextMenu", &TPagePolivalentData::ShowContextMenu},
    {"menuItemClicked", &TPagePolivalentData::MenuItemClicked},
    {"menuItemClickedEnd", &TPagePolivalentData::MenuItemClickedEnd},
    {"zunteEngine_datosModificados", &TPagePolivalentData::DataModified},
    {"zoomIn", &TPagePolivalentData::ZoomIn},
    {"zoomOut", &TPagePolivalentData::ZoomOut},
    {"zunteEngine_loadGraphData", &TPagePolivalentData::LoadGraphData},
    {"cancel", &TPagePolivalentData::Cancel},
};

TPagePolivalentData::TPagePolivalentData(TWayfenApp* appIn)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pagePolivalentData")), app(appIn) {}

TPagePolivalentData::~TPagePolivalentData() = default;

void TPagePolivalentData::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                 TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
  LoadPage(engineIn, this, parentIn, DString(Darkness() ? "pagePolivalentData3" : "pagePolivalentData"));
}

void TPagePolivalentData::OnContextMenu(int, int, bool& handled) {
  handled = true;
  Send("showContextMenu");
}

void TPagePolivalentData::OnTimer(uint32_t, uint32_t) {
  RefreshShownItems();
}

// Only the items whose value changed are painted again (and those that
// draw their field themselves): the rest of the page stays as it is.
void TPagePolivalentData::RefreshShownItems() {
  TPDAUIEngineElement* shown = CurrentPage();
  if (shown == nullptr) return;
  VectorP<TPDAUIEngineElement> elements(16, 16, false);
  shown->CollectElements(elements, false);
  // The items are gathered first: a refresh may lay the page out again.
  std::vector<TGadgetPolivalentDataItem*> items;
  for (int i = 0; i < elements.Count(); ++i) {
    if (auto* item = dynamic_cast<TGadgetPolivalentDataItem*>(elements.At(i))) items.push_back(item);
  }
  for (TGadgetPolivalentDataItem* item : items) item->RefreshShown();
}

void TPagePolivalentData::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

bool TPagePolivalentData::Darkness() const {
  return engine != nullptr && skin_names::IsSkinOfKind(engine->skinSettings.skinName, skin_names::kDarkness);
}

void TPagePolivalentData::Send(const char* name) {
  TPDAUIEngineCommand event(nullptr, name);
  OnCommand(event);
}

void TPagePolivalentData::FindElements() {
  lblTitle = FindElementById(DString("lblTitle"), true);
  // The casts give null when the skin has no such element or one of another type, which is why the
  // handlers test these pointers before use.
  boxSlider = dynamic_cast<TPDAUIEngineElementSliderBox*>(FindElementById(DString("boxSlider"), true));
  for (int32_t n = 0; n <= TDataPagesText::kLastTemplate; ++n) {
    templates[n] = dynamic_cast<TPDAUIEngineElementBox*>(FindElementById(TDataPagesText::TemplateBoxId(n), true));
  }
  boxFieldTemplate = dynamic_cast<TPDAUIEngineElementBox*>(FindElementById(DString("boxFieldTemplate"), true));
  btnPrevious = FindElementById(DString("btnPrevious"), true);
  btnNext = FindElementById(DString("btnNext"), true);
  btnMap = FindElementById(DString("btnMap"), true);
  btnCancel = FindElementById(DString("btnCancel"), true);
}

void TPagePolivalentData::Load(TPDAUIEngineCommand&) {
  FindElements();
  if (btnMap != nullptr) btnMap->SetVisible(false);
  for (TPDAUIEngineElementBox* box : templates) {
    if (box != nullptr) box->SetVisible(false);
  }
  if (boxFieldTemplate != nullptr) boxFieldTemplate->SetVisible(false);
  // The stored index is set before the pages are built; the two overrides below come after,
  // because the last card's index needs the child count as it stands then. With both flags set the
  // last page wins.
  if (boxSlider != nullptr) boxSlider->SetCurrent(app->EngineDoor().Config().dataPageIndex.GetValor());
  BuildDataPages();
  if (boxSlider != nullptr && openAtFirstPage) boxSlider->SetCurrent(0);
  if (boxSlider != nullptr && openAtLastPage) boxSlider->SetCurrent(boxSlider->ChildCount() - 1);
  timerInterval = kRefreshMs;
  StartTimer();
  Send("refreshButtons");
}

int TPagePolivalentData::CurrentIndex() const {
  return boxSlider != nullptr ? boxSlider->cardIndex : 0;
}

int TPagePolivalentData::PageCount() const {
  return boxSlider != nullptr ? boxSlider->ChildCount() : 0;
}

DString TPagePolivalentData::Title() const {
  return lblTitle != nullptr ? lblTitle->label : DString();
}

void TPagePolivalentData::StoreIndex() {
  // Changes the setting's value and calls no Save, so sliding does not ask for a file write at
  // each step.
  app->EngineDoor().Config().dataPageIndex.SetValor(CurrentIndex());
}

void TPagePolivalentData::Slide(bool forward) {
  if (boxSlider == nullptr) return;
  if (forward) {
    boxSlider->SlideNext();
  } else {
    boxSlider->SlidePrevious();
  }
  // The page coming in shows the values of now, not of when it was last shown.
  RefreshShownItems();
  StoreIndex();
  // Comes last because RefreshButtons may find the new index past either end, and then corrects
  // and stores it again.
  Send("refreshButtons");
}

void TPagePolivalentData::Previous(TPDAUIEngineCommand&) {
  // On the dark skins, stepping back from the first card leaves the data pages: this page closes
  // and the first open page is told to show its control page. Next does the same from the last
  // card with the tool view. PreviousPressed and NextPressed call Slide directly and so stay among
  // the cards.
  if (Darkness() && CurrentIndex() == 0 && engine->PageCount() > 0) {
    TPDAUIEngineCommand control(this, "showControlPage");
    Close(1);
    engine->PageAt(0)->OnCommand(control);
    return;
  }
  Slide(false);
}

void TPagePolivalentData::Next(TPDAUIEngineCommand&) {
  if (Darkness() && CurrentIndex() == PageCount() - 1 && engine->PageCount() > 0) {
    TPDAUIEngineCommand toolView(this, "switchMapView");
    toolView.argument = "forceToolMode";
    Close(1);
    engine->PageAt(0)->OnCommand(toolView);
    return;
  }
  Slide(true);
}

bool TPagePolivalentData::AcceptPress() {
  const uint32_t now = engine->GetMilliseconds();
  // The unsigned difference stays right when the millisecond counter wraps: from 4294967290 to 10
  // it is 16. A refused press leaves lastPressTime alone, so a run of quick presses cannot put off
  // the next accepted one for good.
  if (now - lastPressTime <= kPressDebounceMs) return false;
  lastPressTime = now;
  return true;
}

void TPagePolivalentData::PreviousPressed(TPDAUIEngineCommand&) {
  if (AcceptPress()) Slide(false);
}

void TPagePolivalentData::NextPressed(TPDAUIEngineCommand&) {
  if (AcceptPress()) Slide(true);
}

void TPagePolivalentData::ChangeView(TPDAUIEngineCommand&) {
  Slide(true);
}

void TPagePolivalentData::ShowNextView() {
  Send("changeView");
  // Index 0 after a step forward means that the round of cards is over, since RefreshButtons has
  // by then turned an index past the end into 0.
  if (CurrentIndex() == 0) Close(0);
}

void TPagePolivalentData::RefreshButtons(TPDAUIEngineCommand&) {
  if (boxSlider == nullptr) return;
  VectorS<TDataPagesText::Entry> entries(8, 8);
  TDataPagesSetting(*app).ReadShown(entries, false);
  const int count = entries.Count();
  // The count includes the data bar's entry, so valid indexes run from 0 to count - 2. With 4
  // entries, index 3 goes back to 0 and index -1 goes to 2, the last of three pages.
  if (boxSlider->cardIndex + 1 >= count || boxSlider->cardIndex + 1 > boxSlider->ChildCount()) {
    boxSlider->cardIndex = 0;
    StoreIndex();
  } else if (boxSlider->cardIndex < 0) {
    boxSlider->cardIndex = count - 2;
    StoreIndex();
  }
  text = "";
  // The card at index n shows entry n + 1, because the data bar's entry has no card.
  const int entry = boxSlider->cardIndex + 1;
  if (entry < count && entries.At(entry)->hasHead) {
    DString name = entries.At(entry)->name;
    engine->TranslateText(name, 0);
    if (!name.IsEmpty()) text << name << " ";
  }
  if (btnPrevious != nullptr) btnPrevious->SetVisible(count > 1);
  if (btnNext != nullptr) btnNext->SetVisible(count > 1);
  if (text.IsEmpty()) text << engine->GetTranslatedText(DString("{H166}")) << " ";
  // With the name "Road", index 1 and three visible cards the title reads "Road 2/3"; a page
  // without a name gets the translated general text in its place.
  text << boxSlider->cardIndex + 1 << "/" << boxSlider->CountVisibleChildren();
  if (lblTitle != nullptr) lblTitle->SetText(text);
  Invalidate();
}

void TPagePolivalentData::ShowMenu(TPDAUIEngineCommand&) {
  std::unique_ptr<TPDAUIEngineElementPage> menu;
  // On the dark skins the menu opens on top of the data pages; on the others the pages above the
  // first are closed before it opens.
  if (Darkness()) {
    menu = std::make_unique<TPageMenu3>(app, -1);
  } else {
    engine->ClosePagesUntilFirst();
    menu = std::make_unique<TPageMenu>(app, -1);
  }
  menu->returnEvent = TPDAUIEngineCommand(nullptr, "refresh");
  engine->OpenPage(std::move(menu));
}

void TPagePolivalentData::ReturnToMap(TPDAUIEngineCommand&) {
  engine->ClosePagesUntilFirst();
}

void TPagePolivalentData::ShowToolsMenu(TPDAUIEngineCommand&) {
  engine->OpenPage(std::make_unique<TPageToolsMenu>(app, nullptr, TEngineDoor::kToolsDataPages));
}

void TPagePolivalentData::ShowContextMenu(TPDAUIEngineCommand& event) {
  // The release of a long press also taps the field box: the menu the
  // press opened already covers the page.
  if (engine->TopPage() != this || !app->EngineDoor().CanShowContextMenu()) return;
  // The training's page is the engine's: its fields are not the user's to change.
  if (ShowingTraining()) return;
  // An event without a sender is taken to mean the focused element. Tag 0 marks an element without
  // a field, in line with field lists, where id 0 is skipped.
  TPDAUIEngineElement* sender = event.sender != nullptr ? event.sender : focusedElement.Get();
  if (sender == nullptr || sender->numericTag == 0) return;
  // The third item of the card at index 1 gives 3 + 256 * 2 = 515, which
  // TDataPagesText::ReplaceField takes apart again into entry 2, box 3. The + 1 steps over the
  // data bar's entry.
  const int position = RaisedItemPosition() + kPagePlaces * (CurrentIndex() + 1);
  auto menu = std::make_unique<TPageContextMenu>(app, kFieldMenuFlags, sender->numericTag, position);
  menu->returnEvent = TPDAUIEngineCommand(this, "showToolsMenuEnd");
  engine->OpenPage(std::move(menu));
}

bool TPagePolivalentData::ShowingTraining() const {
  if (boxSlider == nullptr || TDataPagesSetting(*app).Training() == nullptr) return false;
  // ReadShown puts the training's page after all others, so it is the last visible card; hidden
  // cards behind it are passed over.
  int last = boxSlider->ChildCount() - 1;
  while (last >= 0 && !boxSlider->ChildAt(last)->visible) --last;
  return last >= 0 && CurrentIndex() == last;
}

int TPagePolivalentData::RaisedItemPosition() {
  if (boxSlider == nullptr || CurrentIndex() < 0 || CurrentIndex() >= boxSlider->ChildCount()) return 0;
  VectorP<TPDAUIEngineElement> elements(16, 16, false);
  boxSlider->ChildAt(CurrentIndex())->CollectElements(elements, false);
  // Counts only data items, from 1, so that 0 is free to mean that no item raised the menu. In a
  // position, 0 makes ReplaceField search for the field instead of using a box.
  int ordinal = 0;
  for (int i = 0; i < elements.Count(); ++i) {
    auto* item = dynamic_cast<TGadgetPolivalentDataItem*>(elements.At(i));
    if (item == nullptr) continue;
    ++ordinal;
    if (!item->contextMenuRaised) continue;
    // Reading the mark clears it, so one raise is answered once; a second call gives 0 until an
    // item raises the menu again.
    item->contextMenuRaised = 0;
    return ordinal;
  }
  return 0;
}

void TPagePolivalentData::MenuItemClicked(TPDAUIEngineCommand& event) {
  // The context menu's item: its command, the field (its tag) and its own
  // integer argument.
  auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(event.sender);
  if (item == nullptr || item->command == nullptr) return;
  const int command = item->command->idComanda;
  // Chart commands are tried first; one that is handled there never reaches the application's
  // commands.
  if (RunChartCommand(command, item->numericTag)) return;
  int32_t number = item->callerValue1;
  // Most commands get the item's own integer. The data-fields command gets the page's entry number
  // instead, and the field selector the coded position, page * 256 + box.
  if (command == kCmdDataFields) number = CurrentIndex() + 1;
  if (command == kCmdFieldSelector) number = RaisedItemPosition() + kPagePlaces * (CurrentIndex() + 1);
  DString argument;
  argument << number;
  const int32_t field = item->numericTag;
  // The command's outcome comes back under this event name, and MenuItemClickedEnd rebuilds the
  // pages only for a result other than 0.
  TPDAUIEngineCommand reply(this, "menuItemClickedEnd");
  app->ExecuteAppCommand(command, &reply, -1, argument.Get_str(), {.first = number, .second = field});
}

void TPagePolivalentData::MenuItemClickedEnd(TPDAUIEngineCommand& event) {
  if (event.result == 0) return;
  Invalidate();
  BuildDataPages();
}

void TPagePolivalentData::DataModified(TPDAUIEngineCommand&) {
  BuildDataPages();
  // Needed after the rebuild because the number of pages may have changed: it brings the card
  // index back into range and renews the title.
  Send("refreshButtons");
}

void TPagePolivalentData::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}
