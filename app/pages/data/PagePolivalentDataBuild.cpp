// Building the data pages: a clone of the entry's page template per data
// page, one field box (a clone of the field template holding a data item)
// per field, placed in the template's field containers in order.
#include "CamposGlobal.h"
#include "DataPagesSetting.h"
#include "PDAUIEngine.h"
#include "PagePolivalentData.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "widgets/GadgetPolivalentDataItem.h"

namespace {

constexpr int32_t kFieldHeading = 47;
constexpr int32_t kFieldNoUnits = 346;
// The heading box's own background: the colour value 0xFFFF, barely there.
constexpr int32_t kHeadingBackground = 0xFFFF;
constexpr int32_t kHeadingAlpha = 1;

// The field ids of a page, padded with empty boxes to the template's count
// as the raw list counts its entries (a skipped 0 takes no box of the padding).
void PageFields(const DString& list, int count, VectorS<int32_t>& ids) {
  TDataPagesText::FieldIds(list, ids);
  VectorS<DString> words(8, 8);
  if (list.Strcmp("-") != 0 && !list.IsEmpty()) list.Separa_En_Palabras(",", words, -1, true);
  for (int n = words.Count(); n < count; ++n) ids.Insert(TDataPagesText::kEmptyBox);
}

// The value box's look handed to the data item that replaces it.
void TakeLook(TPDAUIEngineElement& item, const TPDAUIEngineElement& value) {
  item.font = value.font;
  for (int state = 0; state < TPDAUIEngineElement::kStateCount; ++state) item.style.borders[state] = value.style.borders[state];
  const int normal = TPDAUIEngineElement::kStateNormal;
  item.style.backgrounds[normal] = value.style.backgrounds[normal];
  item.style.foregrounds[normal] = value.style.foregrounds[normal];
  item.SetMinimumSize(value.minimumWidth, value.minimumHeight);
  item.style.padding = value.style.padding;
  item.flex = value.flex;
}

}  // namespace

void TPagePolivalentData::BuildDataPages() {
  if (boxSlider == nullptr) return;
  VectorS<TDataPagesText::Entry> entries(8, 8);
  TDataPagesSetting(*app).Read(entries, true);
  const int current = boxSlider->cardIndex;
  const bool keptChart = KeepChartState();
  boxSlider->RemoveAllChildren();
  text = "";
  for (int i = 1; i < entries.Count(); ++i) BuildPage(*entries.At(i));
  boxSlider->cardIndex = current;
  if (focusToFirstVisibleElementOnLoad && btnNext != nullptr) SetFocus(btnNext);
  if (keptChart) RestoreChartState();
  firstBuild = 0;
  UpdateLayout();
}

void TPagePolivalentData::BuildPage(const TDataPagesText::Entry& entry) {
  const int32_t layout = entry.layout >= 1 && entry.layout <= TDataPagesText::kLastTemplate ? entry.layout : 0;
  TPDAUIEngineElementBox* pageTemplate = templates[layout];
  if (pageTemplate == nullptr) return;
  auto* dataPage = dynamic_cast<TPDAUIEngineElementBox*>(pageTemplate->Clone());
  if (dataPage == nullptr) return;
  dataPage->SetVisible(true);
  boxSlider->AddChild(dataPage);
  FillPage(*dataPage, entry);
}

void TPagePolivalentData::FillPage(TPDAUIEngineElementBox& dataPage, const TDataPagesText::Entry& entry) {
  VectorP<TPDAUIEngineElement> elements(16, 16, false);
  dataPage.CollectElements(elements, false);
  VectorP<TPDAUIEngineElementBox> containers(8, 8, false);
  for (int i = 0; i < elements.Count(); ++i) {
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(elements.At(i));
    if (box != nullptr && box->className.Strcmp("fieldContainer") == 0) containers.Insert(box);
  }
  VectorS<int32_t> fields(8, 8);
  PageFields(entry.fields, TDataPagesText::FieldCount(entry.layout), fields);
  for (int i = 0, filled = 0; i < fields.Count() && filled < containers.Count(); ++i) {
    TPDAUIEngineElementBox* fieldBox = NewFieldBox(*fields.At(i));
    if (fieldBox == nullptr) return;
    containers.At(filled++)->AddChild(fieldBox);
  }
}

TPDAUIEngineElementBox* TPagePolivalentData::NewFieldBox(int32_t field) {
  if (boxFieldTemplate == nullptr) return nullptr;
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(boxFieldTemplate->Clone());
  if (box == nullptr) return nullptr;
  box->SetVisible(true);
  TPDAUIEngineElement* title = box->FindElementById(DString("lblTitle"));
  TPDAUIEngineElement* units = box->FindElementById(DString("lblUnits"));
  TPDAUIEngineElement* value = box->FindElementById(DString("boxValue"));
  if (title != nullptr) title->SetText(Abreviacion_Campo(field));
  auto* item = new TGadgetPolivalentDataItem(app, field, false, title != nullptr ? title->numericId : 0);
  item->onContextMenuCommand = "showContextMenu";
  item->numericTag = field;
  box->numericTag = field;
  box->onCommand = "showContextMenu";
  if (value != nullptr) {
    TakeLook(*item, *value);
    TPDAUIEngineElementBox* holder = dynamic_cast<TPDAUIEngineElementBox*>(value->parent);
    if (holder == nullptr) holder = box;
    const int at = holder->IndexOfChild(value);
    holder->RemoveChild(value);
    holder->InsertChild(item, at < 0 ? holder->ChildCount() : at);
  } else {
    box->AddChild(item);
  }
  const DString unitText = Str_Unidad_Campo(field);
  if (Darkness()) {
    if (!unitText.IsEmpty() && title != nullptr) title->SetText(DString(title->label) << " (" << unitText << ")");
  } else if (units != nullptr) {
    if (!unitText.IsEmpty()) units->SetText(unitText);
    if (units->label.IsEmpty()) units->SetVisible(false);
  }
  if (field == TDataPagesText::kEmptyBox || field == kFieldHeading) {
    if (title != nullptr) title->SetVisible(false);
    if (units != nullptr) units->SetVisible(false);
  }
  if (field == kFieldHeading) {
    box->style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kColor;
    box->style.backgrounds[kStateNormal].color = TColorIG(static_cast<uint32_t>(kHeadingBackground));
    box->style.backgrounds[kStateNormal].alpha = kHeadingAlpha;
  }
  if (field == kFieldNoUnits && units != nullptr) units->SetVisible(false);
  return box;
}
