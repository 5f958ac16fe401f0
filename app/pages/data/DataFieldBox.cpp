#include "DataFieldBox.h"

#include "CamposGlobal.h"
#include "DataPagesText.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "widgets/GadgetPolivalentDataItem.h"

namespace {

constexpr int32_t kFieldHeading = 47;
constexpr int32_t kFieldNoUnits = 346;
// The heading box's own background: the colour value 0xFFFF, barely there.
constexpr int32_t kHeadingBackground = 0xFFFF;
constexpr int32_t kHeadingAlpha = 1;

// The value box's look handed to the data item that replaces it.
void TakeLook(TGadgetPolivalentDataItem& item, const TPDAUIEngineElement& value) {
  item.font = value.font;
  item.TakeLookOf(value);
  item.flex = value.flex;
}

// The units by the data-page rules: the dark skins' in the title, the
// others' in the units label, hidden when it is left empty.
void ShowUnits(const TDataFieldBoxParts& parts, int32_t field, bool darkness) {
  TPDAUIEngineElement* title = parts.title;
  TPDAUIEngineElement* units = parts.units;
  const DString unitText = Str_Unidad_Campo(field);
  if (darkness) {
    // The title carries the units: the units label, which the value fills
    // as it refreshes, would say them a second time.
    if (!unitText.IsEmpty() && title != nullptr) {
      title->SetText(DString(title->label) << " (" << unitText << ")");
      if (units != nullptr) units->SetVisible(false);
    }
  } else if (units != nullptr) {
    if (!unitText.IsEmpty()) units->SetText(unitText);
    if (units->label.IsEmpty()) units->SetVisible(false);
  }
}

// Empty boxes and the heading without title and units (the heading on its
// own faint background); field 346 without units.
void HideLabelsOfSpecialFields(const TDataFieldBoxParts& parts, int32_t field) {
  TPDAUIEngineElement* title = parts.title;
  TPDAUIEngineElement* units = parts.units;
  TPDAUIEngineElementBox* box = parts.box;
  if (field == TDataPagesText::kEmptyBox || field == kFieldHeading) {
    if (title != nullptr) title->SetVisible(false);
    if (units != nullptr) units->SetVisible(false);
  }
  if (field == kFieldHeading) {
    box->style.backgrounds[TPDAUIEngineElement::kStateNormal].kind = TPDAUIEngineBackground::kColor;
    box->style.backgrounds[TPDAUIEngineElement::kStateNormal].color = TColorIG(static_cast<uint32_t>(kHeadingBackground));
    box->style.backgrounds[TPDAUIEngineElement::kStateNormal].alpha = kHeadingAlpha;
  }
  if (field == kFieldNoUnits && units != nullptr) units->SetVisible(false);
}

const char kTitleId[] = "lblTitle";
const char kUnitsId[] = "lblUnits";
const char kValueId[] = "boxValue";

// Takes the element as a part when its id names one not found yet.
void TakePart(TPDAUIEngineElement& element, TDataFieldBoxParts& parts) {
  if (parts.title == nullptr && element.id.Strcmp(kTitleId) == 0) parts.title = &element;
  if (parts.units == nullptr && element.id.Strcmp(kUnitsId) == 0) parts.units = &element;
  if (parts.value == nullptr && element.id.Strcmp(kValueId) == 0) parts.value = &element;
}

// The first element of each part's id, in the order a search by id takes:
// a box before its children, each child box searched through in turn.
void FindParts(TPDAUIEngineElementBox& box, TDataFieldBoxParts& parts) {
  TakePart(box, parts);
  for (int i = 0; i < box.ChildCount(); ++i) {
    TPDAUIEngineElement* child = box.ChildAt(i);
    if (auto* inner = dynamic_cast<TPDAUIEngineElementBox*>(child)) {
      FindParts(*inner, parts);
    } else {
      TakePart(*child, parts);
    }
  }
}

}  // namespace

TDataFieldBoxParts CloneDataFieldBox(TPDAUIEngineElementBox& fieldTemplate, int32_t field) {
  TDataFieldBoxParts parts;
  parts.box = dynamic_cast<TPDAUIEngineElementBox*>(fieldTemplate.Clone());
  if (parts.box == nullptr) return parts;
  parts.box->SetVisible(true);
  // One walk through the clone finds the three parts.
  FindParts(*parts.box, parts);
  if (parts.title != nullptr) parts.title->SetText(Abreviacion_Campo(field));
  return parts;
}

void PlaceDataItem(const TDataFieldBoxParts& parts, TGadgetPolivalentDataItem* item, int32_t field,
                   TDataItemLookTaker takeLook) {
  item->onContextMenuCommand = "showContextMenu";
  item->numericTag = field;
  parts.box->numericTag = field;
  parts.box->onCommand = "showContextMenu";
  auto* holder =
      parts.value != nullptr ? dynamic_cast<TPDAUIEngineElementBox*>(parts.value->parent) : nullptr;
  if (holder == nullptr) {
    parts.box->AddChild(item);
    return;
  }
  takeLook(*item, *parts.value);
  const int at = holder->IndexOfChild(parts.value);
  holder->RemoveChild(parts.value);
  holder->InsertChild(item, at < 0 ? holder->ChildCount() : at);
}

TPDAUIEngineElementBox* NewDataFieldBox(TWayfenApp* app, TPDAUIEngineElementBox& fieldTemplate, int32_t field,
                                        bool darkness, bool refreshAtPaint) {
  const TDataFieldBoxParts parts = CloneDataFieldBox(fieldTemplate, field);
  if (parts.box == nullptr) return nullptr;
  auto* item =
      new TGadgetPolivalentDataItem(app, field, false, parts.title != nullptr ? parts.title->numericId : 0);
  item->refreshAtPaint = refreshAtPaint ? 1 : 0;
  PlaceDataItem(parts, item, field, TakeLook);
  ShowUnits(parts, field, darkness);
  HideLabelsOfSpecialFields(parts, field);
  return parts.box;
}

bool FillFieldContainers(TWayfenApp* app, TPDAUIEngineElementBox& dataPage,
                         TPDAUIEngineElementBox& fieldTemplate, VectorS<int32_t>& fields, bool darkness,
                         bool refreshAtPaint) {
  VectorP<TPDAUIEngineElement> elements(16, 16, false);
  dataPage.CollectElements(elements, false);
  VectorP<TPDAUIEngineElementBox> containers(8, 8, false);
  for (int i = 0; i < elements.Count(); ++i) {
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(elements.At(i));
    if (box != nullptr && box->className.Strcmp("fieldContainer") == 0) containers.Insert(box);
  }
  for (int i = 0; i < fields.Count() && i < containers.Count(); ++i) {
    TPDAUIEngineElementBox* fieldBox =
        NewDataFieldBox(app, fieldTemplate, *fields.At(i), darkness, refreshAtPaint);
    if (fieldBox == nullptr) return false;
    containers.At(i)->AddChild(fieldBox);
  }
  return true;
}
