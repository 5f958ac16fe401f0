// Building the data pages: a clone of the entry's page template per data
// page, one field box (a clone of the field template holding a data item)
// per field, placed in the template's field containers in order.
#include "CamposGlobal.h"
#include "DataFieldBox.h"
#include "DataPagesSetting.h"
#include "PDAUIEngine.h"
#include "PagePolivalentData.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "widgets/GadgetPolivalentDataItem.h"

namespace {


// The field ids of a page, padded with empty boxes to the template's count
// as the raw list counts its entries (a skipped 0 takes no box of the padding).
void PageFields(const DString& list, int count, VectorS<int32_t>& ids) {
  TDataPagesText::FieldIds(list, ids);
  VectorS<DString> words(8, 8);
  if (list.Strcmp("-") != 0 && !list.IsEmpty()) list.Separa_En_Palabras(",", words, -1, true);
  for (int n = words.Count(); n < count; ++n) ids.Insert(TDataPagesText::kEmptyBox);
}

}  // namespace

void TPagePolivalentData::BuildDataPages() {
  if (boxSlider == nullptr) return;
  VectorS<TDataPagesText::Entry> entries(8, 8);
  TDataPagesSetting(*app).ReadShown(entries, true);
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
  // The pages' refresh paints only the values that change: new pages are
  // painted whole.
  Invalidate();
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
  if (boxFieldTemplate == nullptr) return;
  VectorS<int32_t> fields(8, 8);
  PageFields(entry.fields, TDataPagesText::FieldCount(entry.layout), fields);
  // The pages' timer refreshes the values (OnTimer): a paint shows them as
  // they were read then.
  FillFieldContainers(app, dataPage, *boxFieldTemplate, fields, Darkness(), false);
}
