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

void TPagePolivalentData::BuildDataPages() {
  if (boxSlider == nullptr) return;
  // Held here: a handler called during the build may read the pages again.
  const TDataPagesPlan::Pages plan = m_plan.Read(TDataPagesSetting(*app));
  const int current = boxSlider->cardIndex;
  const bool keptChart = KeepChartState();
  boxSlider->RemoveAllChildren();
  text = "";
  for (const TDataPagesPlan::Page& planned : *plan) BuildPage(planned);
  boxSlider->cardIndex = current;
  if (focusToFirstVisibleElementOnLoad && btnNext != nullptr) SetFocus(btnNext);
  if (keptChart) RestoreChartState();
  firstBuild = 0;
  UpdateLayout();
  // The pages' refresh paints only the values that change: new pages are
  // painted whole.
  Invalidate();
}

void TPagePolivalentData::BuildPage(const TDataPagesPlan::Page& planned) {
  const int32_t layout = planned.entry.layout;
  const bool known = layout >= 1 && layout <= TDataPagesText::kLastTemplate;
  TPDAUIEngineElementBox* pageTemplate = templates[known ? layout : 0];
  if (pageTemplate == nullptr) return;
  auto* dataPage = dynamic_cast<TPDAUIEngineElementBox*>(pageTemplate->Clone());
  if (dataPage == nullptr) return;
  dataPage->SetVisible(true);
  boxSlider->AddChild(dataPage);
  if (boxFieldTemplate == nullptr) return;
  VectorS<int32_t> fields(8, 8);
  for (const int32_t field : planned.fields) fields.Insert(field);
  // The pages' timer refreshes the values (OnTimer): a paint shows them as
  // they were read then.
  FillFieldContainers(app, *dataPage, *boxFieldTemplate, fields, Darkness(), false);
}
