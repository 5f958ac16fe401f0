/*
 * Chooses and builds what a data item shows for its field. BuildDataItemChild looks the field up
 * in a table, which has separate makers for the box gadget and the user control, and falls back to
 * a plain value label. A maker creates its elements, adds them to the item and records them in the
 * parts, whose show value tells the item whether to fill a label, a coordinate or a bar, or to
 * leave the drawing to the child. The pointers in the parts are borrowed, as the item owns its
 * children.
 */
#include "DataItemChildren.h"

#include <memory>

#include "DString.h"
#include "GadgetArrowGoto.h"
#include "GadgetNextManuobre.h"
#include "UserControlBattery.h"
#include "UserControlCompass.h"
#include "UserControlDistNextRadar.h"
#include "UserControlMapInfoNext.h"
#include "UserControlMapScale.h"
#include "UserControlGraficas_2011B.h"
#include "UserControlMaxVelocity.h"
#include "UserControlSatellites.h"
#include "UserControlVelocity.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementAutoFitLabel.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "pages/map/PageMap.h"

namespace {

constexpr int kProgressMinimumFont = 12;
constexpr int kProgressPadding = 2;
constexpr int kProgressBarValue = 50;
constexpr int kProgressBarHeight = 16;
constexpr int kProgressBarMargin = 5;
constexpr int kCoordinateLines = 2;
constexpr int kSignpostFontSize = 16;
// The chart's view modes: 0 only shows, 1 takes the pointer and its buttons.
constexpr int kChartShowOnly = 0;
constexpr int kChartInteractive = 1;

// Only the normal state's foreground is copied; the child's other states keep their own.
void Foreground(const TDataItemRequest& request, TPDAUIEngineElement& child) {
  child.style.foregrounds[TPDAUIEngineElement::kStateNormal] =
      request.item->style.foregrounds[TPDAUIEngineElement::kStateNormal];
}

// Common path of the widgets that draw their own value: the child takes the item's free space, and
// the item is told not to fill in any text.
void SelfDrawn(const TDataItemRequest& request, TDataItemParts& parts, TPDAUIEngineElement* child, bool foreground) {
  AddFlexChild(request, parts, child, foreground);
  parts.show = TDataItemShow::kSelfDrawn;
}

void Compass(const TDataItemRequest& r, TDataItemParts& p) {
  SelfDrawn(r, p, new TUserControlCompass(r.app), true);
  p.pictureOnly = true;
}

void Arrow(const TDataItemRequest& r, TDataItemParts& p) {
  SelfDrawn(r, p, new TGadgetArrowGoto(r.app), true);
}

void Manoeuvre(const TDataItemRequest& r, TDataItemParts& p) {
  SelfDrawn(r, p, new TGadgetNextManuobre(r.app, r.field), true);
}

void MaxVelocity(const TDataItemRequest& r, TDataItemParts& p) {
  auto* limit = new TUserControlMaxVelocity(r.app);
  // Only the gadget passes its field on, which lets fields 99 and 352 share this maker; in the
  // user control the widget keeps its default.
  if (!r.userControl) limit->limitField = r.field;
  SelfDrawn(r, p, limit, false);
}

void Radar(const TDataItemRequest& r, TDataItemParts& p) {
  SelfDrawn(r, p, new TUserControlDistNextRadar(r.app), true);
}

void Scale(const TDataItemRequest& r, TDataItemParts& p) {
  auto* scale = new TUserControlMapScale(r.app);
  // Added directly instead of through AddFlexChild, so the scale keeps its own minimum size and,
  // with flex 0, takes no share of the free space.
  r.item->AddChild(scale);
  scale->flex = 0;
  p.child = scale;
  p.show = TDataItemShow::kSelfDrawn;
}

void Battery(const TDataItemRequest& r, TDataItemParts& p) {
  // A small item shows the battery as text, so show stays kLabel and pictureOnly stays false, and
  // a units label still makes sense beside it.
  if (!r.big) {
    AddValueLabel(r, p);
    return;
  }
  auto* battery = new TUserControlBattery(r.app);
  r.item->AddChild(battery);
  // The widget's own size limits are lifted so that the battery can follow the size of a large
  // item.
  battery->minimumWidth = battery->minimumHeight = 0;
  battery->maximumHeight = 99999;
  battery->maximumWidth = 9999;
  p.child = battery;
  p.show = TDataItemShow::kSelfDrawn;
  p.pictureOnly = true;
}

void Speed(const TDataItemRequest& r, TDataItemParts& p) {
  if (r.big) {
    SelfDrawn(r, p, new TUserControlVelocityBig(r.app), false);
    return;
  }
  auto* speed = new TUserControlVelocity(r.app);
  SelfDrawn(r, p, speed, false);
  // Only the small speed widget follows the item's font; the big one keeps its own.
  speed->TakeFontOf(*r.item);
}

void Satellites(const TDataItemRequest& r, TDataItemParts& p) {
  auto* sky = new TUserControlSatellites(r.app);
  r.item->AddChild(sky);
  p.child = sky;
  p.show = TDataItemShow::kSelfDrawn;
}

// The shared end of the three chart makers. A null track means that no particular object is given
// to the chart.
void AddChart(const TDataItemRequest& r, TDataItemParts& p, TElementoGPS* track, int viewMode, int32_t data) {
  auto* chart = new TUserControlGraficas_2011B(r.app, track, viewMode, data, nullptr);
  r.item->AddChild(chart);
  p.child = chart;
  p.show = TDataItemShow::kSelfDrawn;
}

void TrackChart(const TDataItemRequest& r, TDataItemParts& p) {
  AddChart(r, p, nullptr, kChartInteractive, r.chartData);
}

void Chart(const TDataItemRequest& r, TDataItemParts& p) {
  AddChart(r, p, nullptr, kChartShowOnly, 0);
}

// The map's selected object when it is a track or a route the chart can draw.
TElementoGPS* ChartableSelection(const TWayfenApp* app) {
  const TVisor_ZuntemapPocket* view = app != nullptr ? app->EngineDoor().MapView() : nullptr;
  TElementoGPS* object = view != nullptr ? view->GetObjetoSeleccionado() : nullptr;
  // The validity test comes before GetTipo because the selection may point to an object that no
  // longer exists; until then only its address is used.
  if (object == nullptr || !view->IsValidObject(object)) return nullptr;
  const TTipoObjetoGPS kind = object->GetTipo();
  return kind == kTipoTrack || kind == kTipoRuta ? object : nullptr;
}

void SelectionChart(const TDataItemRequest& r, TDataItemParts& p) {
  // Without a chartable selection the item paints only its box.
  p.show = TDataItemShow::kSelfDrawn;
  TElementoGPS* track = ChartableSelection(r.app);
  if (track == nullptr) return;
  // The kind of page decides: on the map page the chart only shows, while on other pages it also
  // takes the pointer.
  const bool onMap = dynamic_cast<TPageMap*>(r.item->GetPage()) != nullptr;
  AddChart(r, p, track, onMap ? kChartShowOnly : kChartInteractive, r.chartData);
}

void Signpost(const TDataItemRequest& r, TDataItemParts& p) {
  TPDAUIEngineElementBox* host = r.item;
  // The gadget gets a scrolling box between the item and the signpost, while the user control
  // holds the signpost directly.
  if (!r.userControl) {
    host = new TPDAUIEngineElementBox();
    host->layoutKind = TPDAUIEngineElementBox::kVerticalScroll;
    r.item->AddChild(host);
    host->flex = 1;
    p.child = host;
  }
  auto* next = new TUserControlMapInfoNext(r.app);
  next->font.size = kSignpostFontSize;
  next->font.bold = true;
  next->embedded = true;
  TPDAUIEngineBackground& back = next->style.backgrounds[TPDAUIEngineElement::kStateNormal];
  back.kind = TPDAUIEngineBackground::kColor;
  back.alpha = 1;
  Foreground(r, *next);
  host->AddChild(next);
  next->flex = 1;
  // In the gadget p.child is already the scrolling box, the item's direct child, and must stay so;
  // only the user control records the signpost itself.
  if (p.child == nullptr) p.child = next;
  p.show = TDataItemShow::kSelfDrawn;
}

void Coordinate(const TDataItemRequest& r, TDataItemParts& p) {
  TPDAUIEngineElementAutoFitLabel* label = AddValueLabel(r, p);
  if (label == nullptr) return;
  if (!r.userControl) {
    label->maxLines = kCoordinateLines;
    // Turned off so that the two lines set above stand and are not worked out again from the
    // space.
    label->autoCalculateMaxLines = false;
  }
  p.show = TDataItemShow::kCoordinate;
}

void Progress(const TDataItemRequest& r, TDataItemParts& p) {
  // Cleared before the pair is built, so the item's own margin does not add to the padding and
  // margins set below.
  r.item->style.margin.Clear();
  TPDAUIEngineElementAutoFitLabel* label = AddValueLabel(r, p);
  if (label == nullptr) return;
  label->textAlign = TPDAUIEngineElement::kCenter;
  label->minimumFontSize = kProgressMinimumFont;
  label->style.padding.pixels[TPDAUIEnginePadding::kLeft] = kProgressPadding;
  label->style.padding.pixels[TPDAUIEnginePadding::kRight] = kProgressPadding;
  auto* bar = new TPDAUIEngineElementProgressBar();
  bar->value = kProgressBarValue;
  bar->image = "commonProgressBarFull";
  const float s = widgets::SkinScale();
  // Pixel sizes follow the skin's scale with fractions dropped: at 1.5 the height is 24 and the
  // margin 7, from 7.5.
  bar->maximumHeight = static_cast<int>(kProgressBarHeight * s);
  const int m = static_cast<int>(kProgressBarMargin * s);
  bar->style.margin.left = bar->style.margin.top = bar->style.margin.right = bar->style.margin.bottom = m;
  TPDAUIEngineBackground& back = bar->style.backgrounds[TPDAUIEngineElement::kStateNormal];
  back.kind = TPDAUIEngineBackground::kStretch;
  back.imageName = "commonProgressBar";
  back.bitmap = widgets::SkinBitmap(*r.item, "commonProgressBar");
  r.item->AddChild(bar);
  bar->flex = 1;
  // One column and two rows, one cell each for the label and the bar added above.
  r.item->layoutKind = TPDAUIEngineElementBox::kTable;
  r.item->layoutColumns = 1;
  r.item->layoutRows = 2;
  // The bar has a field of its own because p.child already holds the label, the first child built.
  p.bar = bar;
  p.show = TDataItemShow::kProgress;
}

// One row per field id; rows of other widgets go in as lines of their own.
const TDataItemChildRow kDataItemChildren[] = {
    {19, &Coordinate, &Coordinate},
    {21, &Speed, nullptr},
    {47, &Compass, &Compass},
    {66, &TrackChart, nullptr},
    {98, &Battery, &Progress},
    {99, &MaxVelocity, &MaxVelocity},
    {313, &Arrow, &Arrow},
    {314, &Manoeuvre, &Manoeuvre},
    {318, &Signpost, &Signpost},
    {319, &Manoeuvre, &Manoeuvre},
    {339, &Chart, nullptr},
    {351, &Radar, nullptr},
    {352, &MaxVelocity, nullptr},
    {372, &Manoeuvre, &Manoeuvre},
    {373, &SelectionChart, nullptr},
    {379, &Satellites, nullptr},
    {805, &Scale, &Scale},
    {1502, &Scale, &Scale},
    {1503, &Scale, &Scale},
    {2103, &Progress, &Progress},
};

// The first row with the field wins. Null has two sources, no row at all or a row without a maker
// for this kind of item, and both lead to the default label: field 21 builds a speed widget in the
// gadget but a label in the user control.
TDataItemMaker FindMaker(const TDataItemRequest& request) {
  for (const TDataItemChildRow& row : kDataItemChildren) {
    if (row.field == request.field) return request.userControl ? row.userControl : row.gadget;
  }
  return nullptr;
}

}  // namespace

void AddFlexChild(const TDataItemRequest& request, TDataItemParts& parts, TPDAUIEngineElement* child,
                  bool foreground) {
  if (foreground) Foreground(request, *child);
  request.item->AddChild(child);
  child->flex = 1;
  // With no minimum the child can shrink with its item instead of forcing it to stay large.
  child->SetMinimumSize(0, 0);
  // Keeps the first child when a maker adds several.
  if (parts.child == nullptr) parts.child = child;
}

TPDAUIEngineElementAutoFitLabel* AddValueLabel(const TDataItemRequest& request, TDataItemParts& parts) {
  auto* label = new TPDAUIEngineElementAutoFitLabel();
  // "--" paints nothing, as an empty text, but measures as one line of the
  // value: the item is laid out alike before and after its first value.
  label->label = "--";
  label->font = request.item->font;
  label->extraTextFlag = true;
  label->maxLines = 1;
  // With an item font of 20, a bar's label has minimum and maximum 20 and so a fixed size, while a
  // large item's label starts at 20 and may grow.
  label->minimumFontSize = request.item->font.size;
  // In a bar the value keeps the item's size: a fit that could also grow it
  // would depend on the order in which the bar was laid out. A large item
  // has a box of its own, which its value fills.
  if (!request.big) label->maximumFontSize = request.item->font.size;
  Foreground(request, *label);
  request.item->AddChild(label);
  // The size the first fit gives, from the start: the label measures the
  // same before and after its first paint.
  label->font.size = request.item->font.size;
  label->flex = 1;
  parts.label = label;
  if (parts.child == nullptr) parts.child = label;
  return label;
}

TDataItemParts BuildDataItemChild(const TDataItemRequest& request) {
  TDataItemParts parts;
  // Checked here once, because the makers use the item without testing it.
  if (request.item == nullptr) return parts;
  try {
    // The maker may leave parts.show alone, in which case the item treats the child as a label.
    TDataItemMaker make = FindMaker(request);
    if (make != nullptr) make(request, parts);
    else AddValueLabel(request, parts);
  } catch (const std::bad_alloc&) {
    // Drops whatever the maker had recorded, so the item never works with a half-filled set of
    // parts. Exceptions of other kinds pass through to the caller.
    parts = TDataItemParts();
  }
  return parts;
}
