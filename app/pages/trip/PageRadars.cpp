/*
 * Builds the data boxes once at load, by cloning hidden template boxes into the containers the
 * skin provides, and then repaints twice a second. A container names its template through its
 * class name, which equals the template's id, and the containers take the fields in the order of
 * kFields. The choice between the two alternative boxes is made while painting, so each repaint
 * also rechecks field 319. Button events and the status page's reply arrive through one event
 * table.
 */
#include "PageRadars.h"

#include "Campos.h"
#include "CamposGlobal.h"
#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "pages/data/DataFieldBox.h"
#include "pages/menu/PageMenu.h"
#include "widgets/GadgetPolivalentDataItem.h"

namespace {

constexpr int32_t kFieldManoeuvre = 319;
// Given to containers beyond the end of the field list. Unlike 0, which is skipped, it still gets
// a box.
constexpr int32_t kEmptyBox = -1;
const char* const kTemplateIds[TPageRadars::kTemplateCount] = {"boxFieldTemplate1", "boxFieldTemplate2",
                                                               "boxFieldTemplate3", "boxFieldTemplate4"};

// The value box's look handed to the large data item that replaces it
// (its font aside: the item sizes its own text).
void TakeLook(TGadgetPolivalentDataItem& item, const TPDAUIEngineElement& value) {
  item.TakeLookOf(value);
  item.style.margin = value.style.margin;
}

// The field's units in the units label; the label hidden when it has none,
// or when the item shows the field as a picture without a number.
void ShowUnits(TPDAUIEngineElement* units, const TGadgetPolivalentDataItem& item, int32_t field) {
  if (units == nullptr) return;
  const DString unitText = Str_Unidad_Campo(field);
  if (unitText.IsEmpty() || item.Parts().pictureOnly) {
    units->SetVisible(false);
  } else {
    // Visibility stays as it was in the clone; only the other branch changes it.
    units->SetText(unitText);
  }
}

// A box the skin lacks counts as hidden, so it never shows up as a change in ChooseAlternative.
bool Shown(const TPDAUIEngineElement* element) {
  return element != nullptr && element->visible;
}

}  // namespace

TPageRadars::TPageRadars(TWayfenApp* appIn) : TAppPage(appIn, "pageRadars") {}

void TPageRadars::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  boxBiestable1 = FindElementById(DString("boxBiestable1"));
  boxBiestable2 = FindElementById(DString("boxBiestable2"));
  for (int i = 0; i < kTemplateCount; ++i) {
    // An element with the right id that is not a box is treated as missing. The templates are only
    // patterns, so they are hidden themselves.
    boxFieldTemplates[i] = dynamic_cast<TPDAUIEngineElementBox*>(FindElementById(DString(kTemplateIds[i])));
    if (boxFieldTemplates[i] != nullptr) boxFieldTemplates[i]->SetVisible(false);
  }
  btnOptions = FindElementById(DString("btnOptions"));
  btnQuit = FindElementById(DString("btnQuit"));
  btnMap = FindElementById(DString("btnMap"));
  // Needs the templates found above, as TemplateFor picks from them.
  BuildFields();
  timerInterval = kRefreshMs;
  StartTimer();
}

void TPageRadars::BuildFields() {
  VectorP<TPDAUIEngineElement> elements(32, 16, false);
  // The containers are gathered before any field box is added, so the clones placed below are
  // never taken for containers.
  CollectElements(elements, false);
  VectorP<TPDAUIEngineElementBox> containers(16, 8, false);
  for (int i = 0; i < elements.Count(); ++i) {
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(elements.At(i));
    if (box == nullptr) continue;
    for (const char* templateId : kTemplateIds) {
      if (box->className.Strcmp(templateId) == 0) containers.Insert(box);
    }
  }
  const int fieldCount = static_cast<int>(sizeof kFields / sizeof kFields[0]);
  // The larger count lets surplus containers be filled too. With 12 containers the ten fields come
  // first and the last two get -1; with 6 the loop stops after field 98.
  const int count = containers.Count() > fieldCount ? containers.Count() : fieldCount;
  int next = 0;
  for (int i = 0; i < count && next < containers.Count(); ++i) {
    const int32_t field = i < fieldCount ? kFields[i] : kEmptyBox;
    // A zero entry would use up no container, and the next field would move into its place.
    if (field == 0) continue;
    TPDAUIEngineElementBox* container = containers.At(next++);
    TPDAUIEngineElementBox* fieldBox = NewFieldBox(container->className, field);
    // The container is already used up at this point: it stays without a field box and is not
    // counted in m_placed.
    if (fieldBox == nullptr) continue;
    container->AddChild(fieldBox);
    ++m_placed;
  }
  UpdateLayout();
}

TPDAUIEngineElementBox* TPageRadars::TemplateFor(const DString& containerClass) const {
  TPDAUIEngineElementBox* fieldTemplate = boxFieldTemplates[0];
  for (int i = 0; i < kTemplateCount; ++i) {
    // A container whose own template is missing also falls back to the first one. That one can be
    // null as well, which NewFieldBox tests for.
    if (containerClass.Strcmp(kTemplateIds[i]) == 0 && boxFieldTemplates[i] != nullptr) fieldTemplate = boxFieldTemplates[i];
  }
  return fieldTemplate;
}

TPDAUIEngineElementBox* TPageRadars::NewFieldBox(const DString& containerClass, int32_t field) {
  TPDAUIEngineElementBox* fieldTemplate = TemplateFor(containerClass);
  if (fieldTemplate == nullptr) return nullptr;
  const TDataFieldBoxParts parts = CloneDataFieldBox(*fieldTemplate, field);
  if (parts.box == nullptr) return nullptr;
  // Created only once the cloned box exists, so neither early return leaves an item without an
  // owner.
  auto* item = new TGadgetPolivalentDataItem(app, field, true, 0);
  PlaceDataItem(parts, item, field, TakeLook);
  ShowUnits(parts.units, *item, field);
  return parts.box;
}

bool TPageRadars::ChooseAlternative() {
  TValCampo value;
  app->EngineDoor().Retorna_Val_Campo_Global(kFieldManoeuvre, value, false, false);
  const bool hasObject = value.objeto != nullptr;
  // Compared with the state afterwards, so only a real switch costs a new layout. When an object
  // appears, box 1 goes from shown to hidden and the result is true; the next paint with the
  // object still there gives false.
  const bool before1 = Shown(boxBiestable1), before2 = Shown(boxBiestable2);
  if (boxBiestable1 != nullptr) boxBiestable1->SetVisible(!hasObject);
  if (boxBiestable2 != nullptr) boxBiestable2->SetVisible(hasObject);
  return before1 != Shown(boxBiestable1) || before2 != Shown(boxBiestable2);
}

void TPageRadars::Paint(IDC& dc, int ox, int oy) {
  // The layout has to run before the base paints, so that a box just shown has its place in the
  // same frame.
  if (ChooseAlternative()) UpdateLayout();
  TPDAUIEngineElementPage::Paint(dc, ox, oy);
}

void TPageRadars::OnTimer(uint32_t interval, uint32_t now) {
  TPDAUIEngineElementPage::OnTimer(interval, now);
  // Requesting a repaint is enough, because Paint rechecks the alternative boxes itself.
  if (!closing) Invalidate();
}

const TPDAUIEngineEventRow<TPageRadars> TPageRadars::kEvents[] = {
    {"showStatusPage", &TPageRadars::ShowStatusPage},
    {"showStatusPageEnd", &TPageRadars::StatusPageClosed},
    {"options", &TPageRadars::ShowOptions},
    {"cancel", &TPageRadars::Cancel},
    {"returnToMap", &TPageRadars::ReturnToMap},
    {"quit", &TPageRadars::Quit},
};

void TPageRadars::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageRadars::ShowStatusPage(TPDAUIEngineCommand&) {
  TPDAUIEngineCommand reply(this, "showStatusPageEnd");
  app->ExecuteAppCommand(kCmdStatus, &reply, -1, nullptr);
}

void TPageRadars::StatusPageClosed(TPDAUIEngineCommand&) {
  // This name has no row in kEvents, so the event passes on to the base page's handler.
  TPDAUIEngineCommand refresh(this, "refresh");
  OnCommand(refresh);
}

void TPageRadars::ShowOptions(TPDAUIEngineCommand&) {
  engine->OpenPage(std::make_unique<TPageMenu>(app, kCmdRadars));
}

void TPageRadars::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

// Whatever page opened this one (the tools, a menu), the map is what the
// button names.
void TPageRadars::ReturnToMap(TPDAUIEngineCommand&) {
  engine->ClosePagesUntilFirst();
}

void TPageRadars::Quit(TPDAUIEngineCommand&) {
  // The page does not close itself here; what happens to it is left to the command.
  app->ExecuteAppCommand(kCmdQuit, nullptr, -1, nullptr);
}
