// The charts of the data pages: zoom on the page shown, the track taken
// again when the engine has new chart data, the zoom commands of a field's
// context menu, and each chart's window kept across a rebuild of the pages.
#include "ConfigEngine.h"
#include "PagePolivalentData.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "widgets/GadgetPolivalentDataItem.h"
#include "widgets/UserControlGraficas_2011B.h"

namespace {

// KeepChartState and RestoreChartState both look a chart up by this tag below the slider;
// FindElementByTag yields a single element, so one chart's window is carried over a rebuild.
const char kChartTag[] = "usercontrol/usercontrolGraficas_2011B";

// The context menu's chart commands.
enum : int {
  // RunChartCommand relies on these numbers: 3500 to 3502 are consecutive, so the offset from the
  // first is the axis choice 0, 1 or 2, and 3501 is accepted although it has no name here.
  kCmdChartZoomBoth = 3500,
  kCmdChartZoomAltitude = 3502,
  kCmdChartZoomWhole = 3504,
  kCmdChartMode4 = 3505,
  kCmdChartMode5 = 3506,
};
constexpr int kChartMode4 = 4;
constexpr int kChartMode5 = 5;

}  // namespace

// Null without a slider or when the index lies outside its children, as on a slider with no pages
// yet; callers test for it.
TPDAUIEngineElement* TPagePolivalentData::CurrentPage() const {
  if (boxSlider == nullptr || CurrentIndex() < 0 || CurrentIndex() >= boxSlider->ChildCount()) return nullptr;
  return boxSlider->ChildAt(CurrentIndex());
}

// Adds to the caller's vector and leaves it unchanged when no page is shown. The pointers belong
// to elements of the page, so fetch them again after BuildDataPages has replaced the pages.
void TPagePolivalentData::CurrentCharts(VectorP<TUserControlGraficas_2011B>& charts) const {
  TPDAUIEngineElement* shown = CurrentPage();
  if (shown == nullptr) return;
  VectorP<TPDAUIEngineElement> elements(16, 16, false);
  shown->CollectElements(elements, false);
  for (int i = 0; i < elements.Count(); ++i) {
    if (auto* chart = dynamic_cast<TUserControlGraficas_2011B*>(elements.At(i))) charts.Insert(chart);
  }
}

void TPagePolivalentData::ZoomIn(TPDAUIEngineCommand&) {
  VectorP<TUserControlGraficas_2011B> charts(4, 4, false);
  CurrentCharts(charts);
  for (int i = 0; i < charts.Count(); ++i) charts.At(i)->ZoomIn();
}

void TPagePolivalentData::ZoomOut(TPDAUIEngineCommand&) {
  VectorP<TUserControlGraficas_2011B> charts(4, 4, false);
  CurrentCharts(charts);
  for (int i = 0; i < charts.Count(); ++i) charts.At(i)->ZoomOut();
}

void TPagePolivalentData::LoadGraphData(TPDAUIEngineCommand&) {
  VectorP<TUserControlGraficas_2011B> charts(4, 4, false);
  CurrentCharts(charts);
  for (int i = 0; i < charts.Count(); ++i) {
    // Declared inside the loop so that each chart starts from false, -1 and -1, whatever the call
    // for the chart before did with them.
    bool byField = false;
    double time = -1.0;
    double value = -1.0;
    charts.At(i)->UpdateTrack(byField, time, value);
  }
}

// The chart shown in the data item of the field on the page shown: the
// item's first child.
TUserControlGraficas_2011B* TPagePolivalentData::FieldChart(int32_t field) const {
  TPDAUIEngineElement* shown = CurrentPage();
  if (shown == nullptr) return nullptr;
  VectorP<TPDAUIEngineElement> elements(16, 16, false);
  shown->CollectElements(elements, false);
  for (int i = 0; i < elements.Count(); ++i) {
    auto* item = dynamic_cast<TGadgetPolivalentDataItem*>(elements.At(i));
    // The child count is tested before ChildAt(0). An item of the right field whose first child is
    // no chart does not end the search either.
    if (item == nullptr || item->numericTag != field || item->ChildCount() == 0) continue;
    if (auto* chart = dynamic_cast<TUserControlGraficas_2011B*>(item->ChildAt(0))) return chart;
  }
  return nullptr;
}

// The result tells whether the command was a chart command, not whether a chart changed: it is
// also true when the field has no chart on the page shown.
bool TPagePolivalentData::RunChartCommand(int command, int32_t field) {
  const bool chartCommand = (command >= kCmdChartZoomBoth && command <= kCmdChartZoomAltitude) ||
                            (command >= kCmdChartZoomWhole && command <= kCmdChartMode5);
  if (!chartCommand) return false;
  TUserControlGraficas_2011B* chart = FieldChart(field);
  if (chart == nullptr) return true;
  if (command <= kCmdChartZoomAltitude) {
    // Command 3502 gives axes 2. This choice is also written to the configuration, while modes 4
    // and 5 below go to the chart alone.
    const int axes = command - kCmdChartZoomBoth;
    app->EngineDoor().Config().chartZoomAxis.SetValor(axes);
    chart->SetZoomMode(axes);
  } else if (command == kCmdChartZoomWhole) {
    chart->ZoomFull();
  } else if (command == kCmdChartMode4 || command == kCmdChartMode5) {
    chart->SetZoomMode(command == kCmdChartMode4 ? kChartMode4 : kChartMode5);
  }
  return true;
}

// Has to run before the slider's children are removed, since the state is read from the living
// chart. On the first build there is nothing to keep.
bool TPagePolivalentData::KeepChartState() {
  if (firstBuild != 0 || boxSlider == nullptr) return false;
  auto* chart = dynamic_cast<TUserControlGraficas_2011B*>(boxSlider->FindElementByTag(DString(kChartTag)));
  if (chart == nullptr) return false;
  m_chartState = chart->GetState();
  return true;
}

// Runs once the new pages are in the slider and looks the chart up again, because the one the
// state came from was removed. Without a chart in the new pages the state is simply not applied.
void TPagePolivalentData::RestoreChartState() {
  if (boxSlider == nullptr) return;
  auto* chart = dynamic_cast<TUserControlGraficas_2011B*>(boxSlider->FindElementByTag(DString(kChartTag)));
  if (chart != nullptr) chart->SetState(m_chartState);
}
