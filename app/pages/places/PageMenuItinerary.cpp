/*
 * Shows the engine's list of stops as rows and lets the user add, delete, reorder and view them or
 * start the drive. The page keeps no copy: a change is made directly in the engine's list, saved
 * by SaveSequence, and shown by Fill, which rebuilds the rows. Each row and its buttons carry the
 * stop's index in numericTag, which is how an event finds its stop, while currentIndex holds the
 * selected stop or -1. Adding and deleting take two steps: another page opens first, and its
 * answer comes back as addEnd or deleteEnd. A timer refills the rows as well, keeping the
 * selection.
 */
#include "PageMenuItinerary.h"

#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PlaceChooser.h"
#include "PlaceTexts.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementVScrollBar.h"
#include "pages/dialogs/PageMessageBox.h"

namespace {

// Accepts null, so a button that the layout lacks needs no test at the call.
void Enable(TPDAUIEngineElement* element, bool on) {
  if (element != nullptr) element->SetEnabled(on);
}

// Takes the text by value, so trimming leaves the caller's string, such as a stop's own name,
// unchanged.
DString Trimmed(DString text) {
  text.Saca_EspaciosTabs_AntesDespues();
  return text;
}

}  // namespace

TPageMenuItinerary::TPageMenuItinerary(TWayfenApp* appIn)
    : TAppPage(appIn, "pageMenuItinerary") {}

void TPageMenuItinerary::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  btnAdd = FindElementById(DString("btnAdd"));
  btnGo = FindElementById(DString("btnGo"));
  btnCancel = FindElementById(DString("btnCancel"));
  btnZoom = FindElementById(DString("btnZoom"));
  btnRemove = FindElementById(DString("btnRemove"));
  rptRepeater = dynamic_cast<TPDAUIEngineElementBox*>(FindElementById(DString("rptRepeater")));
  rpiRepeaterItem = FindElementById(DString("rpiRepeaterItem"));
  Fill(-1);
  timerInterval = kRefreshMs;
  StartTimer();
}

void TPageMenuItinerary::OnTimer(uint32_t interval, uint32_t now) {
  TPDAUIEngineElementPage::OnTimer(interval, now);
  // A refill under a finger would take away the button it holds and the
  // tap with it: the rows wait for the next tick.
  if (pressedElement != nullptr) return;
  Fill(currentIndex);
}

const TPDAUIEngineEventRow<TPageMenuItinerary> TPageMenuItinerary::kEvents[] = {
    {"refreshButtons", &TPageMenuItinerary::RefreshButtons},
    {"refresh", &TPageMenuItinerary::Refill},
    {"zunteEngine_datosModificados", &TPageMenuItinerary::Refill},
    {"select", &TPageMenuItinerary::Select},
    {"add", &TPageMenuItinerary::Add},
    {"addEnd", &TPageMenuItinerary::AddEnd},
    {"delete", &TPageMenuItinerary::AskDelete},
    {"deleteEnd", &TPageMenuItinerary::DeleteEnd},
    {"moveUp", &TPageMenuItinerary::MoveUp},
    {"moveDown", &TPageMenuItinerary::MoveDown},
    {"zoom", &TPageMenuItinerary::Zoom},
    {"go", &TPageMenuItinerary::Go},
    {"cancel", &TPageMenuItinerary::Cancel},
};

void TPageMenuItinerary::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageMenuItinerary::Refill(TPDAUIEngineCommand&) {
  // Drops the selection, unlike the timer's refill: after a change of data the old index may mean
  // another stop.
  Fill(-1);
}

void TPageMenuItinerary::Select(TPDAUIEngineCommand& event) {
  // The tag is the stop's index, set by AddRow on the row, its title and its move buttons.
  if (event.sender != nullptr) Fill(event.sender->numericTag);
}

void TPageMenuItinerary::Add(TPDAUIEngineCommand&) {
  auto chooser = place_chooser::NewChooser(app, true);
  if (chooser == nullptr) return;
  chooser->returnEvent = TPDAUIEngineCommand(nullptr, "addEnd");
  engine->OpenPage(std::move(chooser));
}

void TPageMenuItinerary::AskDelete(TPDAUIEngineCommand&) {
  // Only the question is asked here. The index is not sent along: DeleteEnd uses currentIndex as
  // it stands when the answer arrives.
  if (currentIndex < 0 || currentIndex >= Count()) return;
  const DString text = place_texts::Translated(*engine, "{R150}");
  app->ShowMessageBox(text.Get_str(), Caption().Get_str(), TMessageBoxOptions::kAskYesNo, 0, nullptr, "deleteEnd");
}

void TPageMenuItinerary::MoveUp(TPDAUIEngineCommand& event) {
  Move(event, -1);
}

void TPageMenuItinerary::MoveDown(TPDAUIEngineCommand& event) {
  Move(event, 1);
}

void TPageMenuItinerary::Cancel(TPDAUIEngineCommand&) {
  DString message;
  app->EngineDoor().RefreshItinerary(type, message, true);
  // The page closes whatever message the refresh left.
  Close(0);
}

TListaGeoCodes* TPageMenuItinerary::List() {
  return app->EngineDoor().GetMyDestinations(type);
}

int TPageMenuItinerary::Count() {
  TListaGeoCodes* list = List();
  return list != nullptr ? list->Count() : 0;
}

// Selects the stop at current; a negative value selects none, and one past the end falls back to
// the last stop. With an empty list the result is -1 in each case. Rows are rebuilt from nothing,
// so no pointer to a row may be kept across this call.
void TPageMenuItinerary::Fill(int current) {
  if (rptRepeater == nullptr) return;
  const float scroll = rptRepeater->scrollBar != nullptr ? rptRepeater->scrollBar->position : 0.0f;
  // Runs backwards because a removal shifts the children after it. The template stays, since
  // AddRow clones it.
  for (int i = rptRepeater->ChildCount() - 1; i >= 0; --i) {
    if (rptRepeater->ChildAt(i) != rpiRepeaterItem) rptRepeater->RemoveChild(rptRepeater->ChildAt(i));
  }
  TListaGeoCodes* list = List();
  // Count gives 0 for a null list, so the loop below never follows a null pointer.
  const int count = Count();
  for (int i = 0; i < count; ++i) AddRow(*list->At(i), i);
  currentIndex = current < count ? current : count - 1;
  if (current < 0) currentIndex = -1;
  RefreshButtons();
  UpdateLayout();
  // The position read before the rows were removed is put back after the layout, so that a timer
  // refill does not make the list jump.
  if (rptRepeater->scrollBar != nullptr) rptRepeater->scrollBar->position = scroll;
  Invalidate();
}

void TPageMenuItinerary::AddRow(const TGeoCode& place, int index) {
  auto* row = dynamic_cast<TPDAUIEngineElementBox*>(rpiRepeaterItem != nullptr ? rpiRepeaterItem->Clone() : nullptr);
  if (row == nullptr) return;
  rptRepeater->AddChild(row);
  row->SetVisible(true);
  row->numericTag = index;
  DString title;
  // Numbers start at 1 for the user: index 0 with the name "Museo" and the locality "Madrid" gives
  // "1 Museo Madrid". A stop of type kGeoCasa loses all of this, number included, to the
  // translated text below.
  title << index + 1 << " " << Trimmed(place.nombre);
  if (!place.localidad.IsEmpty()) title << " " << place.localidad;
  if (place.tipo == kGeoCasa) title = place_texts::Translated(*engine, "{R109}");
  DString description;
  // Street and number are shown only with a locality, and a number of 0 or less is left out;
  // without a locality the point's own text is used if there is one.
  if (!place.localidad.IsEmpty()) {
    description << " " << place.calle;
    if (place.numero > 0) description << ", " << place.numero;
  } else if (!place.textoPunto.IsEmpty()) {
    description << " " << place.textoPunto;
  }
  // Not tested for null: AddRow is called only from Fill's loop, which does not run without a
  // list.
  TListaGeoCodes* list = List();
  const DString distance = list->FormateaDistancia(index);
  DString shown(" ");
  // State -1 shows a text with the distance and -2 a text alone; any other state shows distance
  // and time.
  if (place.estadoItinerario == -1) {
    shown << place_texts::Translated(*engine, "{H344}") << " " << distance;
  } else if (place.estadoItinerario == -2) {
    shown << place_texts::Translated(*engine, "{H345}") << " ";
  } else {
    shown << distance << ", " << list->FormateaTiempo(index);
  }
  const struct {
    const char* name;
    DString text;
  } texts[] = {{"lblElementTitle", Trimmed(title)},
                {"lblElementDescription", Trimmed(description)},
                {"lblElementDistance", Trimmed(shown)}};
  for (const auto& text : texts) {
    if (TPDAUIEngineElement* element = row->FindElementById(DString(text.name))) element->SetText(text.text);
  }
  // Move and Select read the index from the event's sender, so the tag on the row alone would not
  // be enough.
  for (const char* name : {"lblElementTitle", "btnMoveUp", "btnMoveDown"}) {
    if (TPDAUIEngineElement* button = row->FindElementById(DString(name))) button->numericTag = index;
  }
}

void TPageMenuItinerary::RefreshButtons() {
  const int count = Count();
  Enable(btnAdd, true);
  Enable(btnGo, count > 0);
  Enable(btnRemove, count > 0 && currentIndex >= 0);
  Enable(btnZoom, count > 0 && currentIndex >= 0);
  for (int i = 0; rptRepeater != nullptr && i < rptRepeater->ChildCount(); ++i) {
    auto* row = dynamic_cast<TPDAUIEngineElementBox*>(rptRepeater->ChildAt(i));
    // The template is a child of the repeater but stands for no stop, so it is passed over.
    if (row == nullptr || row == rpiRepeaterItem) continue;
    const int index = row->numericTag;
    row->SetChecked(index == currentIndex);
    // The ends of the list cannot move outwards: of three stops, row 0 can only go down and row 2
    // only up; a single stop can do neither.
    Enable(row->FindElementById(DString("btnMoveUp")), index > 0);
    Enable(row->FindElementById(DString("btnMoveDown")), index < count - 1);
  }
  Invalidate();
}

void TPageMenuItinerary::AddEnd(TPDAUIEngineCommand& event) {
  TGeoCode place;
  TListaGeoCodes* list = List();
  if (!event.result || !place_chooser::ChosenPlace(event.sender, place) || list == nullptr) return;
  // Comes before Insert so that the list receives the place as this call leaves it.
  app->EngineDoor().ReCalcula_Coord_Geocode(place);
  list->Insert(place);
  // Kept at once, as a move or a delete is: the stop is there at the next
  // start whether or not the itinerary is driven.
  if (SaveSequence()) Fill(Count() - 1);
}

void TPageMenuItinerary::DeleteEnd(TPDAUIEngineCommand& event) {
  const auto* box = dynamic_cast<const TPageMessageBox*>(event.sender);
  TListaGeoCodes* list = List();
  if (box == nullptr || box->resultCode != TPageMessageBox::kYes || list == nullptr) return;
  // Checked again, as the list may have changed while the question was open.
  if (currentIndex < 0 || currentIndex >= list->Count()) return;
  list->RemoveAt(currentIndex);
  // The same index now means the stop that followed. Deleting index 1 of three selects the former
  // index 2; deleting index 2 leaves a count of 2, and Fill falls back to index 1.
  if (SaveSequence()) Fill(currentIndex);
}

void TPageMenuItinerary::Move(const TPDAUIEngineCommand& event, int step) {
  TListaGeoCodes* list = List();
  if (event.sender == nullptr || list == nullptr) return;
  const int from = event.sender->numericTag;
  const int to = from + step;
  // Both ends are checked, so moving index 0 up, which gives -1, changes nothing.
  if (from < 0 || to < 0 || from >= list->Count() || to >= list->Count()) return;
  list->Swap(from, to);
  // The selection follows the moved stop to its new index.
  if (SaveSequence()) Fill(to);
}

void TPageMenuItinerary::Zoom(TPDAUIEngineCommand&) {
  TListaGeoCodes* list = List();
  if (list == nullptr || currentIndex < 0 || currentIndex >= list->Count()) return;
  place_chooser::SelectOnMap(*app, *list->At(currentIndex), shownOnMap);
}

void TPageMenuItinerary::Go(TPDAUIEngineCommand&) {
  // What an earlier failed write left unsaved is kept before the drive.
  DString message;
  app->EngineDoor().SaveMyDestinations(type, message);
  // An empty message means success. The refresh runs only after a successful save, and a message
  // from either step is shown and keeps the page open.
  if (message.IsEmpty()) app->EngineDoor().RefreshItinerary(type, message, true);
  if (!message.IsEmpty()) {
    Tell(message);
    return;
  }
  app->EngineDoor().Moving_Map_Goto_Itinerary();
  engine->ClosePagesUntilFirst();
}

// Returns true only when both calls leave the message empty; otherwise the message is shown and
// the caller skips its Fill. The change itself is not undone: it stays in the engine's list, and
// Go tries to save it again.
bool TPageMenuItinerary::SaveSequence() {
  DString message;
  app->EngineDoor().SaveMyDestinations(type, message);
  if (message.IsEmpty()) app->EngineDoor().RefreshItinerary(type, message, false);
  if (message.IsEmpty()) return true;
  Tell(message);
  return false;
}

void TPageMenuItinerary::Tell(const DString& message) {
  app->ShowMessageBox(message.Get_str(), Caption().Get_str(), kMessageBoxNoWait, 0, nullptr, "");
}

DString TPageMenuItinerary::Caption() const {
  return lblTitle != nullptr ? lblTitle->GetAttribute("label") : DString();
}
