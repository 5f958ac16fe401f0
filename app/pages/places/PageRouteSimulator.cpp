/*
 * Lets the user pick the two ends of a route and has the engine simulate it. Each end is a
 * TGeoCode, from or to, with a combo of sources and a label. Choosing a source either sets the end
 * directly or opens a search page, whose closing event carries a name ending in "FromEnd" or
 * "ToEnd" and so finds its way back to the right end. RefreshButtons then redraws both ends from
 * the two places, which are the page's real state; the combos merely follow them.
 */
#include "PageRouteSimulator.h"

#include <string>

#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PlaceChooser.h"
#include "PlaceTexts.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"

namespace {

// The message box flags of a notice that does not wait.
constexpr int kNoticeNonModal = 4096;

// One line of the source combos. The code becomes the item's userValue, which ShowEnd compares
// with a place's tipo, so codes and place kinds must agree in number for the combo to follow the
// end.
struct SourceRow {
  int code;
  const char* text;
  const char* second;  // appended after ", " when set
  bool fullListOnly;
};
const SourceRow kSources[] = {
    {TPageRouteSimulator::kCurrentPosition, "{J41}", nullptr, false},
    {TPageRouteSimulator::kAddress, "{E274}", nullptr, true},
    {TPageRouteSimulator::kMap, "{R114}", nullptr, false},
    {TPageRouteSimulator::kPoi, "{R115}", nullptr, true},
    {TPageRouteSimulator::kPoiByName, "{R115}", "{Y10}", true},
    {TPageRouteSimulator::kHistory, "{R110}", nullptr, true},
    {TPageRouteSimulator::kHome, "{R109}", nullptr, true},
    {TPageRouteSimulator::kMyDestinations, "{R141}", nullptr, false},
    {TPageRouteSimulator::kWaypoint, "{D2}", nullptr, false},
};

// The code of the combo's selected source; -1 without a selection.
int SelectedCode(TPDAUIEngineElementComboBox* combo) {
  // The code is read from the item and not derived from the index, because FillSources may skip
  // rows and shift the positions.
  if (combo == nullptr || combo->list == nullptr) return -1;
  const int index = combo->GetSelectedIndex();
  return combo->list->items.IsValid(index) ? combo->list->items.At(index)->userValue : -1;
}

}  // namespace

TPageRouteSimulator::TPageRouteSimulator(TWayfenApp* appIn)
    : TAppPage(appIn, "pageRouteSimulator") {
  // Both ends start as the current position, the state in which "ok" stays disabled.
  from.tipo = kGeoActual;
  to.tipo = kGeoActual;
}

void TPageRouteSimulator::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  cbbFrom = dynamic_cast<TPDAUIEngineElementComboBox*>(FindElementById(DString("cbbFrom")));
  lblFrom = FindElementById(DString("lblFrom"));
  cbbTo = dynamic_cast<TPDAUIEngineElementComboBox*>(FindElementById(DString("cbbTo")));
  lblTo = FindElementById(DString("lblTo"));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
  FillSources(cbbFrom);
  FillSources(cbbTo);
  if (lblFrom != nullptr) lblFrom->SetVisible(false);
  if (lblTo != nullptr) lblTo->SetVisible(false);
  if (btnOk != nullptr) btnOk->SetEnabled(false);
}

void TPageRouteSimulator::FillSources(TPDAUIEngineElementComboBox* combo) {
  if (combo == nullptr || combo->list == nullptr) return;
  combo->ClearItems();
  // With any roadMode other than 1, the rows marked fullListOnly are left out, so at most four
  // sources remain. A source for which HasSourcePage says no is left out in both cases.
  const bool full = app->EngineDoor().Config().roadMode.GetValor() == 1;
  for (const SourceRow& row : kSources) {
    if (row.fullListOnly && !full) continue;
    if (!place_chooser::HasSourcePage(row.code)) continue;
    DString text = place_texts::Translated(*engine, row.text);
    if (row.second != nullptr) text << ", " << place_texts::Translated(*engine, row.second);
    combo->AddItem(text);
    // The code goes to the item just added, so this must follow AddItem directly.
    combo->list->items.Last()->userValue = row.code;
  }
  combo->SetSelectedIndex(0);
}

const TPDAUIEngineEventRow<TPageRouteSimulator> TPageRouteSimulator::kEvents[] = {
    {"load", &TPageRouteSimulator::FirstShow},
    {"fromChange", &TPageRouteSimulator::OpenFromList},
    {"toChange", &TPageRouteSimulator::OpenToList},
    {"fromChanged", &TPageRouteSimulator::FromChosen},
    {"toChanged", &TPageRouteSimulator::ToChosen},
    {"refreshButtons", &TPageRouteSimulator::RefreshButtons},
    {"ok", &TPageRouteSimulator::Ok},
    {"cancel", &TPageRouteSimulator::Cancel},
};

void TPageRouteSimulator::OnCommand(TPDAUIEngineCommand& event) {
  // The search pages' closing events have no fixed names, as these begin with the page's id, so
  // they cannot stand in the table and are matched by their ending.
  if (!DispatchEvent(*this, kEvents, event)) SearchEndedOrLeave(event);
}

// The searches of the two ends answer with events of their own.
void TPageRouteSimulator::SearchEndedOrLeave(TPDAUIEngineCommand& event) {
  if (EndsWith(event, "FromEnd")) {
    SearchEnded(event, from);
  } else if (EndsWith(event, "ToEnd")) {
    SearchEnded(event, to);
  } else {
    event.handled = 0;
  }
}

void TPageRouteSimulator::FirstShow(TPDAUIEngineCommand&) {
  // After the engine's own focus on opening, which takes the first combo.
  if (focusToFirstVisibleElementOnLoad && btnCancel != nullptr) SetFocus(btnCancel);
  // Without a remembered pair both ends go back to the current position, even if the call had
  // changed one of them.
  if (!app->EngineDoor().GetLastSimulateGeocodes(from, to)) from.tipo = to.tipo = kGeoActual;
  RefreshButtons();
}

void TPageRouteSimulator::OpenFromList(TPDAUIEngineCommand&) {
  if (cbbFrom != nullptr) cbbFrom->ShowList();
}

void TPageRouteSimulator::OpenToList(TPDAUIEngineCommand&) {
  if (cbbTo != nullptr) cbbTo->ShowList();
}

void TPageRouteSimulator::FromChosen(TPDAUIEngineCommand& event) {
  if (event.result) SourceChosen(cbbFrom, from, "FromEnd");
}

void TPageRouteSimulator::ToChosen(TPDAUIEngineCommand& event) {
  if (event.result) SourceChosen(cbbTo, to, "ToEnd");
}

void TPageRouteSimulator::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

bool TPageRouteSimulator::EndsWith(const TPDAUIEngineCommand& event, const char* suffix) const {
  // Takes names that begin with "page" and have something before the suffix. For
  // "pageMenuPOISFromEnd" and "FromEnd" the length is 19 and the tail 7, so the comparison starts
  // at offset 12. The length test comes before the comparison and keeps that offset from going
  // negative.
  const int length = event.name.Length();
  const int tail = static_cast<int>(std::char_traits<char>::length(suffix));
  return event.name.strncmp("page", 4) == 0 && length > tail &&
         std::char_traits<char>::compare(event.name.Get_str() + length - tail, suffix, size_t(tail)) == 0;
}

void TPageRouteSimulator::SourceChosen(TPDAUIEngineElementComboBox* combo, TGeoCode& end, const char* endName) {
  const int code = SelectedCode(combo);
  // The current position needs no search: the end is emptied of its old texts and then given its
  // kind, in that order, so that emptying cannot undo the kind.
  if (code == kCurrentPosition) {
    end.Vacia();
    end.tipo = kGeoActual;
    RefreshButtons();
    return;
  }
  if (code == kHome) {
    TGeoCode home;
    // If the engine has no home, the end keeps its former place, and RefreshButtons puts the combo
    // back to that place's source when the list has it.
    if (app->EngineDoor().GetGeocode(home, kGeoCasa)) {
      end = home;
    } else {
      const DString text = place_texts::Translated(*engine, "{R120}");
      app->ShowMessageBox(text.Get_str(), "", kNoticeNonModal, 0, nullptr, "");
    }
    RefreshButtons();
    return;
  }
  const DString title = place_texts::Translated(*engine, "{R144}");
  auto search = place_chooser::NewSourcePage(app, code, title);
  if (search == nullptr) return;
  // The id must be read before the page is moved to the engine. The ending added here is what
  // SearchEndedOrLeave looks for, so the two must use the same words.
  DString eventName(search->id);
  eventName << endName;
  search->returnEvent = TPDAUIEngineCommand(nullptr, eventName.Get_str());
  engine->OpenPage(std::move(search));
}

void TPageRouteSimulator::SearchEnded(const TPDAUIEngineCommand& event, TGeoCode& end) {
  TGeoCode chosen;
  // A cancelled search leaves the end as it was. The refresh is needed even then, because the
  // combo still shows the source the user had picked.
  if (event.result != 0 && place_chooser::ChosenPlace(event.sender, chosen)) end = chosen;
  RefreshButtons();
}

void TPageRouteSimulator::RefreshButtons() {
  ShowEnd(cbbFrom, lblFrom, from);
  ShowEnd(cbbTo, lblTo, to);
  // One end away from the current position is enough: from here to home can be simulated, from
  // here to here cannot.
  if (btnOk != nullptr) btnOk->SetEnabled(from.tipo != kGeoActual || to.tipo != kGeoActual);
  Relayout();
  Invalidate();
}

void TPageRouteSimulator::ShowEnd(TPDAUIEngineElementComboBox* combo, TPDAUIEngineElement* endLabel,
                                  const TGeoCode& end) {
  if (combo != nullptr && combo->list != nullptr) {
    // If no item has the place's kind, for example because its source was left out of the list,
    // the combo keeps its selection and the label alone describes the end.
    for (int i = 0; i < combo->list->items.Count(); ++i) {
      if (combo->list->items.At(i)->userValue == end.tipo) combo->SetSelectedIndex(i);
    }
  }
  if (endLabel == nullptr) return;
  endLabel->SetVisible(end.tipo != kGeoActual);
  if (end.tipo != kGeoActual) endLabel->SetText(EndLabel(end));
}

DString TPageRouteSimulator::EndLabel(const TGeoCode& end) {
  DString text;
  // The leading text depends on the kind: favourites and waypoints use their own name, home a
  // fixed word, other places descripcion1. The remaining parts follow in a set order, each with
  // its own separator.
  if (end.tipo == kGeoFavorito || end.tipo == kGeoBaliza) {
    text = end.nombre;
  } else if (end.tipo == kGeoCasa) {
    text = place_texts::Translated(*engine, "{R109}");
  } else {
    text = end.descripcion1;
  }
  place_texts::AppendPart(text, "\n", end.descripcion2);
  place_texts::AppendPart(text, " / ", end.masTexto);
  // Zero or less counts as no number, so no "0" appears in the label.
  if (end.numero > 0) {
    DString number;
    number << end.numero;
    place_texts::AppendPart(text, ", ", number);
  }
  place_texts::AppendPart(text, "\n", end.masTexto2);
  place_texts::AppendPart(text, "\n", end.masLocalidad);
  return text;
}

void TPageRouteSimulator::Ok(TPDAUIEngineCommand&) {
  // The ends are handed over before the page may close. With a simulatorMode other than 0 the page
  // stays open, and another pair can be started from it.
  app->EngineDoor().Simulate(from, to);
  if (app->EngineDoor().Config().simulatorMode.GetValor() == 0) Close(1);
}
