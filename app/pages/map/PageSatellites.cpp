/*
 * Shows the state of the GPS receiver: signal bars, a sky map, the fix state, precision, position,
 * altitude, time and battery. Loading the layout resolves the elements by id, puts the sky gadget
 * into its box, fills the page once and starts a timer. From then on one refresh routine, run by
 * the timer and after the connect button, reads the engine's fields again and writes them to the
 * elements. The satellite data is parsed into one member object that the bars, the sky map and the
 * precision text share, so it has to be read before they are updated.
 */
#include "PageSatellites.h"

#include <cmath>
#include <cstdio>

#include "Campos.h"
#include "CamposGlobal.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "DatosZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementImageList.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "skin/PDAUIEngineSkinNames.h"
#include "widgets/GadgetMapaSatelites.h"
#include "widgets/WidgetSupport.h"

namespace {

// Entry i is looked up into m_elements[i], and the rest of the page indexes that array with the
// kBox..., kLbl... and similar constants. The order here must therefore match those constants: an
// id inserted in only one place shifts the elements after it.
const char* const kElementIds[TPageSatellites::kElementCount] = {
    "boxBattery", "pgbBatteryProgressBar", "lblBattery", "imgBatteryAC", "boxRds", "lblRdsStatus",
    "lblSatellitePercentage", "boxSkyContainer", "boxSky", "imgStatusSatellite", "imlSatelliteStatus1",
    "imlSatelliteStatus2", "lblStatusConnected", "lblStatusPrecision", "lblStatusPrecisionValue",
    "lblPositionVariable1Name", "lblPositionVariable1Value", "lblPositionVariable2Name",
    "lblPositionVariable2Value", "lblDateHour", "lblDateDay", "lblAltitudeValue", "lblAltitudeUnits",
    "btnConnectGPS", "btnSettingsGPS", "btnCancel"};

// The fix state that gives a precision figure.
constexpr int kStatePrecise = 5;
// Pictures of the first status image list: precise fix, any other state.
constexpr int kImagePrecise = 5;
constexpr int kImageOther = 7;
// Under the half-scale setting a signal from here on shows as full.
constexpr float kHalfScaleLimit = 99.0f;
constexpr int kHalfScaleFull = 50;
// The precision figure is a third of the metres shown.
constexpr double kPrecisionMetres = 3.0;
// The cells of the fix-state strip, before the UI scale.
constexpr int kStatusCell = 32;
// The plus-minus sign, as the 1252 code page holds it.
constexpr char kPlusMinus1252[] = "\xB1";
constexpr int kCodePage1252 = 1252;

// What one fix state shows: the caption, as a key for translation, and whether the connect button
// is drawn pressed.
struct StateText {
  int state;
  const char* text;
  bool connected;
};
// States 0 and 1 share a caption and release the button; 2 to 6 press it. A state without a row
// leaves caption and button as they were.
const StateText kStateTexts[] = {{0, "{E225}", false}, {1, "{E225}", false}, {2, "{E221}", true},
                                 {3, "{E219}", true},  {4, "{R61}", true},   {5, "{Q3}", true},
                                 {6, "{R193}", true}};

DString NumberText(int value) {
  DString text;
  text << value;
  return text;
}

}  // namespace

TPageSatellites::TPageSatellites(TWayfenApp* appIn)
    : TAppPage(appIn, "pageSatellites") {}

TPageSatellites::~TPageSatellites() {
  StopTimer();
}

// The elements must be found first, since the steps after it work through m_elements. The page is
// filled once before the timer starts, so it doesn't wait a whole interval for its first values.
void TPageSatellites::OnLayoutLoaded() {
  FindElements();
  AddSky();
  TConfig& config = app->EngineDoor().Config();
  widgets::Show(m_elements[kBoxRds], false);
  widgets::Show(m_elements[kBoxBattery], !config.hideBattery.IsOn());
  widgets::Show(m_elements[kBtnSettingsGPS], !config.hideGPSSettings.IsOn());
  if (focusToFirstVisibleElementOnLoad && m_elements[kBtnCancel] != nullptr) SetFocus(m_elements[kBtnCancel]);
  Refresh();
  timerInterval = kRefreshMs;
  StartTimer();
}

// Level elements are numbered from 0, so the first pair is pgbLevel0 and lblLevel0. Both lists
// grow together, which lets ShowBar use one index for a bar and its caption. They are emptied
// first so that a repeated load doesn't append a second set.
void TPageSatellites::FindElements() {
  for (int i = 0; i < kElementCount; ++i) m_elements[i] = FindElementById(DString(kElementIds[i]));
  m_bars.Clear(false);
  m_labels.Clear(false);
  const bool wide = skin_names::IsKindWord(engine->skinSettings.skinName, skin_names::kQuelt);
  const int count = wide ? kBarsWideSkin : kBars;
  for (int i = 0; i < count; ++i) {
    DString bar("pgbLevel");
    bar << i;
    DString number("lblLevel");
    number << i;
    m_bars.Insert(FindElementById(bar));
    m_labels.Insert(FindElementById(number));
  }
}

// Does nothing when the layout has no sky box; m_sky is then not set here.
void TPageSatellites::AddSky() {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(m_elements[kBoxSky]);
  if (box == nullptr) return;
  m_sky = new TGadgetMapaSatelites(app);
  m_sky->className = box->className;
  m_sky->image = box->image;
  m_sky->flex = 1;
  box->AddChild(m_sky);
  // The gadget takes the box's look; the box keeps no frame of its own.
  m_sky->font = box->font;
  // The style is copied before the box's padding and borders are cleared below; the other way
  // round the gadget would lose them too.
  m_sky->style = box->style;
  m_sky->textAlign = box->textAlign;
  widgets::SetPadding(*box, 0);
  for (TPDAUIEngineBorder& border : box->style.borders) border = TPDAUIEngineBorder();
  box->align = TPDAUIEngineElement::kStretch;
  // The gadget keeps a pointer to this page's list. ReadSatellites refills the same object, so new
  // data reaches the sky map without being passed again.
  m_sky->satellites = &m_satellites.satelites;
}

void TPageSatellites::OnTimer(uint32_t, uint32_t) {
  if (!closing) Refresh();
}

const TPDAUIEngineEventRow<TPageSatellites> TPageSatellites::kEvents[] = {
    {"cancel", &TPageSatellites::Cancel},
    {"gotoMap", &TPageSatellites::ReturnToMap},
    {"connectGPS", &TPageSatellites::ConnectGps},
    {"settingsGPS", &TPageSatellites::ShowGpsSettings},
};

// Commands that have no row in the table go on to the base page.
void TPageSatellites::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageSatellites::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

void TPageSatellites::ReturnToMap(TPDAUIEngineCommand&) {
  engine->ClosePagesUntilFirst();
}

void TPageSatellites::ConnectGps(TPDAUIEngineCommand&) {
  Watch alive(this);
  // Pressed, the button stands for a receiver in use: a tap lets it go,
  // as a tap on the released button takes it up.
  app->ExecuteAppCommand(kCmdConnectGps, nullptr, -1, nullptr);
  // The command may have destroyed the page, so no member is touched until the watch confirms that
  // it still exists.
  if (alive.PageAlive()) Refresh();
}

void TPageSatellites::ShowGpsSettings(TPDAUIEngineCommand&) {
  app->ExecuteAppCommand(kCmdGpsSettings, nullptr, -1, nullptr);
}

// Satellites are read before the bars, the sky's visibility and the precision, which use the
// parsed result. Layout and repaint come once at the end, after the texts and visibilities have
// changed.
void TPageSatellites::Refresh() {
  ShowBattery();
  const int state = widgets::ReadField(app, kCampoEstadoFix).AsInteger();
  ReadSatellites();
  ShowBars();
  widgets::Show(m_elements[kBoxSkyContainer], m_satellites.cielo != 0);
  if (auto* images = dynamic_cast<TPDAUIEngineElementImageList*>(m_elements[kImlSatelliteStatus1])) {
    images->SetSelectedIndex(state == kStatePrecise ? kImagePrecise : kImageOther);
  }
  if (auto* images = dynamic_cast<TPDAUIEngineElementImageList*>(m_elements[kImlSatelliteStatus2])) {
    // The second list is indexed by the fix state itself, so its pictures have to stand in state
    // order.
    images->SetSelectedIndex(state);
  }
  ShowFixState(state);
  ShowPrecision(state);
  widgets::SetText(m_elements[kLblSatellitePercentage], widgets::ReadField(app, kCampoRecepcion).texto);
  ShowPlaceAndTime();
  UpdateLayout();
  Invalidate();
}

// The sign of the field carries the charging state and its magnitude the level: -80 means 80
// percent while charging. Charging shows the AC picture in place of the bar and the percentage.
void TPageSatellites::ShowBattery() {
  const TValCampo battery = widgets::ReadField(app, kCampoBateria);
  const int level = std::abs(battery.AsInteger());
  if (auto* bar = dynamic_cast<TPDAUIEngineElementProgressBar*>(m_elements[kPgbBatteryProgressBar])) {
    bar->value = level;
    bar->Invalidate();
  }
  DString text = NumberText(level);
  text << "%";
  widgets::SetText(m_elements[kLblBattery], text);
  const bool charging = battery.numero < 0;
  widgets::Show(m_elements[kImgBatteryAC], charging);
  widgets::Show(m_elements[kPgbBatteryProgressBar], !charging);
  widgets::Show(m_elements[kLblBattery], !charging);
}

// Without a map view or its data, the initial values are still parsed instead of the step being
// skipped. The two text pieces are joined before parsing.
void TPageSatellites::ReadSatellites() {
  DString first, second;
  uint8_t sky = 0, secondFlag = 0;
  float precision = 0;
  TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
  TDatos_Zuntemap* data = view != nullptr ? view->GetDatos() : nullptr;
  if (data != nullptr) data->GetSatelites(first, second, sky, secondFlag, precision);
  DString text(first);
  text << second;
  m_satellites.Lee_Satelites(text.Get_str(), sky, secondFlag != 0, precision);
}

// Walks the bars, not the satellites: bars beyond the list get a null satellite and are reset, and
// satellites beyond the last bar get none. The list may not start at 0, hence the offset by
// BaseIndex.
void TPageSatellites::ShowBars() {
  const VectorP<TInfoSatelite>& list = m_satellites.satelites;
  for (int i = 0; i < m_bars.Count(); ++i) {
    const bool has = i < list.Count() && list.IsValid(list.BaseIndex() + i);
    ShowBar(i, has ? list.At(list.BaseIndex() + i) : nullptr);
  }
}

// With the half-scale setting the caption repeats the halved signal; otherwise it is the
// satellite's number and the bar shows the full signal. A null satellite gives 0 and a blank
// caption.
void TPageSatellites::ShowBar(int index, const TInfoSatelite* satellite) {
  auto* bar = dynamic_cast<TPDAUIEngineElementProgressBar*>(m_bars.At(index));
  TPDAUIEngineElement* caption = m_labels.At(index);
  int value = 0;
  DString text;
  if (satellite != nullptr && app->EngineDoor().Config().halfScaleSignal.IsOn()) {
    // The fraction is cut off: a signal of 75 gives 37, and 98 gives 49. From 99 on it is held at
    // 50.
    value = satellite->senyal < kHalfScaleLimit ? static_cast<int>(satellite->senyal * 0.5f) : kHalfScaleFull;
    text = NumberText(value);
  } else if (satellite != nullptr) {
    value = static_cast<int>(satellite->senyal);
    if (bar != nullptr) {
      // The signal's colour, dimmed at night as the skin's own colours are.
      TColorIG colour(BarColour(*satellite));
      bar->ApplyThemeColour(colour);
      bar->style.foregrounds[TPDAUIEngineStyle::kNormal] = colour;
    }
    text = NumberText(satellite->numero);
  }
  // Only a changed value invalidates the bar itself; a change of colour alone is repainted by the
  // page's Invalidate at the end of Refresh.
  if (bar != nullptr && bar->value != value) {
    bar->value = value;
    bar->Invalidate();
  }
  widgets::SetText(caption, text);
}

// Takes the box colour from the sky gadget's own label colouring, so both follow one rule; the
// text colour is not needed here.
uint32_t TPageSatellites::BarColour(const TInfoSatelite& satellite) {
  TColorIG box, text;
  TGadgetMapaSatelites::LabelColours(satellite, box, text);
  return box.GetRGB();
}

void TPageSatellites::ShowFixState(int state) {
  for (const StateText& row : kStateTexts) {
    if (row.state != state) continue;
    widgets::SetText(m_elements[kLblStatusConnected], engine->GetTranslatedText(DString(row.text)));
    if (m_elements[kBtnConnectGPS] != nullptr) m_elements[kBtnConnectGPS]->SetPressed(row.connected);
  }
  auto* picture = m_elements[kImgStatusSatellite];
  if (picture == nullptr) return;
  // The minimum size is divided by the UI scale to get back to the unscaled cell of the strip: 64
  // at scale 2 gives 32. A scale of zero or less counts as 1 to avoid a bad division.
  const float scale = UiScale() > 0 ? UiScale() : 1.0f;
  const int cellWidth = picture->minimumWidth > 0 ? static_cast<int>(picture->minimumWidth / scale) : kStatusCell;
  const int cellHeight = picture->minimumHeight > 0 ? static_cast<int>(picture->minimumHeight / scale) : kStatusCell;
  // The fix state picks the cell, so the strip must hold its pictures in state order.
  picture->imageBitmap = resources.GetSubBitmap("pageMainSatelliteImageList", state, cellWidth, cellHeight);
  picture->Invalidate();
}

// In states other than the precise one the text stays blank, which clears an earlier figure.
void TPageSatellites::ShowPrecision(int state) {
  DString text;
  if (state == kStatePrecise) {
    char number[32];
    std::snprintf(number, sizeof number, "%f", m_satellites.precision * kPrecisionMetres);
    DString figure(number);
    // Cutting at the point drops the decimals without rounding: a precision of 2.9 becomes 8.7
    // metres and shows as 8.
    const int point = figure.strstr(".");
    if (point >= 0) figure = figure.CopyChars(0, point);
    // The sign goes into the text in the text's own code page.
    DString sign(kPlusMinus1252);
    sign.SetCodepage(kCodePage1252);
    sign.ConvertCodepage(text.GetCodepage());
    text << sign << " " << figure << "m";
  }
  widgets::SetText(m_elements[kLblStatusPrecisionValue], text);
}

// The names come with the values from the engine, so the captions are rewritten at each refresh
// along with the figures.
void TPageSatellites::ShowPlaceAndTime() {
  DString name1, value1, name2, value2;
  app->EngineDoor().GetStringCoords(name1, value1, name2, value2);
  name1 << ":";
  name2 << ":";
  widgets::SetText(m_elements[kLblPositionVariable1Name], name1);
  widgets::SetText(m_elements[kLblPositionVariable1Value], value1);
  widgets::SetText(m_elements[kLblPositionVariable2Name], name2);
  widgets::SetText(m_elements[kLblPositionVariable2Value], value2);
  // Text and unit are taken from one reading, so the figure and its unit belong together.
  const TValCampo altitude = widgets::ReadField(app, kCampoAltitud);
  widgets::SetText(m_elements[kLblAltitudeValue], altitude.texto);
  widgets::SetText(m_elements[kLblAltitudeUnits], TUnidades::Nombre_Unidad(altitude.unidad, false));
  widgets::SetText(m_elements[kLblDateHour], widgets::ReadField(app, kCampoHoraSegundos).texto);
  widgets::SetText(m_elements[kLblDateDay], widgets::ReadField(app, kCampoFecha).texto);
}
