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

}  // namespace

TPDAUIEngineElementBox* NewDataFieldBox(TWayfenApp* app, TPDAUIEngineElementBox& fieldTemplate, int32_t field,
                                        bool darkness, bool refreshAtPaint) {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(fieldTemplate.Clone());
  if (box == nullptr) return nullptr;
  box->SetVisible(true);
  TPDAUIEngineElement* title = box->FindElementById(DString("lblTitle"));
  TPDAUIEngineElement* units = box->FindElementById(DString("lblUnits"));
  TPDAUIEngineElement* value = box->FindElementById(DString("boxValue"));
  if (title != nullptr) title->SetText(Abreviacion_Campo(field));
  auto* item = new TGadgetPolivalentDataItem(app, field, false, title != nullptr ? title->numericId : 0);
  item->refreshAtPaint = refreshAtPaint ? 1 : 0;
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
  return box;
}
