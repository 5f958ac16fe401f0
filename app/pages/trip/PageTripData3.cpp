/*
 * Clones one layout template into the slider box, fills it from the first entry of the data-pages
 * text and lays it out again on each tick. The base class does the loading, building and shared
 * events, while the derived pages supply the skin page, the template's id and their own events. An
 * event goes to OwnCommand first, then to the shared table, then to the base page. The field list
 * is read only when the layout loads, so a later change to the setting does not reach an open
 * page.
 */
#include "PageTripData3.h"

#include "pages/data/DataPagesSetting.h"
#include "pages/data/DataPagesText.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "pages/data/DataFieldBox.h"
#include "skin/PDAUIEngineSkinNames.h"

namespace {

// The longest field list read from the data bar's entry.
constexpr int kMaxFieldListChars = 999;

}  // namespace

// The template's id is only stored here; the element is looked up once the layout has loaded.
TPageTripData3::TPageTripData3(TWayfenApp* appIn, const char* skinPage, const char* templateId)
    : TAppPage(appIn, skinPage), m_templateId(templateId) {}

void TPageTripData3::OnLayoutLoaded() {
  boxSlider = dynamic_cast<TPDAUIEngineElementBox*>(FindElementById(DString("boxSlider")));
  boxTemplate = dynamic_cast<TPDAUIEngineElementBox*>(FindElementById(m_templateId));
  boxFieldTemplate = dynamic_cast<TPDAUIEngineElementBox*>(FindElementById(DString("boxFieldTemplate")));
  Build();
  UpdateLayout();
  Invalidate();
  timerInterval = kRefreshMs;
  StartTimer();
}

void TPageTripData3::OnTimer(uint32_t interval, uint32_t now) {
  TPDAUIEngineElementPage::OnTimer(interval, now);
  if (closing) return;
  UpdateLayout();
  Invalidate();
}

const TPDAUIEngineEventRow<TPageTripData3> TPageTripData3::kEvents[] = {
    {"goToTriplogPage", &TPageTripData3::Leave},
    {"goToDestinationPage", &TPageTripData3::Leave},
    {"returnToMap", &TPageTripData3::ReturnToMap},
    {"cancel", &TPageTripData3::Cancel},
};

void TPageTripData3::OnCommand(TPDAUIEngineCommand& event) {
  if (OwnCommand(event)) return;
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageTripData3::Leave(TPDAUIEngineCommand&) {
  // Both links only close the page with result 1; no other page is opened here.
  Close(1);
}

void TPageTripData3::ReturnToMap(TPDAUIEngineCommand&) {
  engine->ClosePagesUntilFirst();
}

void TPageTripData3::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

void TPageTripData3::PageFields(const DString& list, VectorS<int32_t>& ids) {
  VectorS<DString> words(kFieldCount, kFieldCount);
  if (!list.IsEmpty()) list.Separa_En_Palabras(",", words, -1, true);
  while (words.Count() < kFieldCount) words.Insert(DString("-1"));
  // Entries dropped here are not replaced, as the padding came before. "47,abc,0,21" is padded
  // with four -1 and yields 47, 21 and four -1, six ids in all.
  for (int i = 0; i < words.Count(); ++i) {
    int32_t field = 0;
    if (TDataPagesText::ParseNumber(*words.At(i), field) && field != 0) ids.Insert(field);
  }
}

DString TPageTripData3::DataBarFields() const {
  const DString text = TDataPagesSetting(*app).Text();
  VectorS<DString> entries(8, 8);
  if (!text.IsEmpty()) text.Separa_En_Palabras(";", entries, -1, true);
  if (entries.Count() == 0) return DString();
  const DString& entry = *entries.At(0);
  // Only what follows the first colon is the list: "bar:47,21" has it at 3 and gives "47,21". An
  // entry without a colon is taken whole, and an empty text becomes eight -1 in PageFields.
  const int colon = entry.strstr(":");
  DString fields = colon < 0 ? entry : entry.SubString(colon + 1);
  if (fields.Length() > kMaxFieldListChars) fields = fields.CopyChars(0, kMaxFieldListChars);
  return fields;
}

void TPageTripData3::Build() {
  // If any of the three is missing, nothing is built and Page() stays null.
  if (boxSlider == nullptr || boxTemplate == nullptr || boxFieldTemplate == nullptr) return;
  m_page = dynamic_cast<TPDAUIEngineElementBox*>(boxTemplate->Clone());
  if (m_page == nullptr) return;
  // The clone takes over the template's state, which may be hidden.
  m_page->SetVisible(true);
  // Added before it is filled, so the slider box already owns it if filling fails.
  boxSlider->AddChild(m_page);
  VectorS<int32_t> fields(kFieldCount, kFieldCount);
  PageFields(DataBarFields(), fields);
  const bool darkness = skin_names::IsSkinOfKind(engine->skinSettings.skinName, skin_names::kDarkness);
  if (!FillFieldContainers(app, *m_page, *boxFieldTemplate, fields, darkness)) return;
  UpdateLayout();
}

TPageDestination3::TPageDestination3(TWayfenApp* appIn)
    : TPageTripData3(appIn, "PageDestination3", "boxPageTemplate6") {}

void TPageDestination3::OnLayoutLoaded() {
  // The base has to build the page first; the event then comes back through OwnCommand and asks
  // for a repaint.
  TPageTripData3::OnLayoutLoaded();
  TPDAUIEngineCommand refresh(this, "refreshButtons");
  OnCommand(refresh);
}

bool TPageDestination3::OwnCommand(TPDAUIEngineCommand& event) {
  if (!Is(event, "refreshButtons")) return false;
  Invalidate();
  return true;
}

TPageTriplog3::TPageTriplog3(TWayfenApp* appIn) : TPageTripData3(appIn, "pageTriplog3", "boxPageTemplate9") {}

bool TPageTriplog3::OwnCommand(TPDAUIEngineCommand&) {
  // This page has no events of its own, so they all go on to the shared table.
  return false;
}
