/*
 * Wraps a TGraficas_2011B chart as a control: it picks the track to show, hands the chart its
 * fonts, colours and slider position, and turns events and pointer moves into zoom, pan and
 * selection calls. Paint stores the control's rectangle, lets UpdateTrack check or switch the
 * track, then draws either the chart or a text for no track. The pointer handlers rely on that
 * stored rectangle to convert positions. The chart may be the control's own or a shared one, and
 * view mode 0 hides the buttons and ignores presses and drags.
 */
#include "UserControlGraficas_2011B.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CamposGlobal.h"
#include "CamposGrafica.h"
#include "Config.h"
#include "DatosZuntemap.h"
#include "ElementoGPS.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCommand.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineSkinSettings.h"
#include "Temps.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementPage.h"
#include "skin/PDAUIEngineSkinNames.h"
#include "wintime.h"

namespace {

constexpr const char* kChartName = "usercontrolGraficas_2011B";
constexpr const char* kZoomAxisSetting = "GraficasZoomAxisMode";
constexpr const char* kBackgroundColour = "chart.background";
constexpr const char* kNoTrackText = "{H865}";
constexpr int kMinimumHeight = 18;
constexpr int kFontSize = 12;
constexpr int kBoldFontSize = 14;
constexpr float kZoomStep = 5.0f;
constexpr int kAdditionalWidth = 24;
constexpr uint32_t kAdditionalColour = 0x00FF00;
constexpr uint32_t kButtonRefreshMs = 20;
constexpr int kQueltMargin = -16;
constexpr int kTextCentred = 5;

bool Valid(const TElementoGPS* track) {
  return track != nullptr && ElementoGPS_EsValido(track);
}

TElementoGPS* FieldObject(const TWayfenApp* app, int32_t field) {
  const TValCampo value = widgets::ReadField(app, field);
  auto* object = static_cast<TElementoGPS*>(value.TieneValor() ? value.objeto : nullptr);
  return Valid(object) ? object : nullptr;
}

// "Altitude(m)/Distance(km)": the magnitude and unit names of the axes.
DString AxisLegend() {
  DString legend;
  const int32_t axes[] = {kCampoAltitudGrafica, kCampoDistanciaGrafica};
  for (int i = 0; i < 2; ++i) {
    const int32_t magnitude = Magnitud_Campo(axes[i]);
    if (i > 0) legend << "/";
    legend << TUnidades::Nombre_Mag(magnitude) << "(" << TUnidades::Nombre_Unidad_Mag(magnitude) << ")";
  }
  return legend;
}

}  // namespace

TUserControlGraficas_2011B::TUserControlGraficas_2011B(TWayfenApp* appIn, TElementoGPS* track, int viewMode,
                                                       int32_t legendLabelId, TGraficas_2011B* chart)
    : TAppUserControl(appIn, kChartName), m_legendLabelId(legendLabelId), m_track(track), m_viewMode(viewMode) {
  minimumHeight = kMinimumHeight;
  catchMouseEventsAlways = true;
  isClickable = true;
  const TvarConfig axis(kZoomAxisSetting, 0);
  m_zoomAxisMode = axis.GetValor();
  if (m_zoomAxisMode < 0 || m_zoomAxisMode > 2) m_zoomAxisMode = 0;
  // A track given at construction stays: UpdateTrack drops it once it is no longer valid, but does
  // not replace it by that of the replay or the fields.
  m_trackFixed = track != nullptr;
  if (chart != nullptr) {
    // A chart passed in stays the caller's: it is not deleted here and must outlive this control,
    // whose destructor may still call it.
    m_chart = chart;
    m_chartShared = true;
  } else {
    m_chart = new TGraficas_2011B();
    m_chart->setViewMode(viewMode);
  }
}

TUserControlGraficas_2011B::~TUserControlGraficas_2011B() {
  // A shared chart lives on, so the zoom made here in view mode 1 is not left in it.
  if (!m_chartShared) delete m_chart;
  else if (m_viewMode == 1) m_chart->resetZoom(false);
}

void TUserControlGraficas_2011B::OnContentLoaded() {
  uint32_t ground = 0;
  // A theme colour replaces the skin's own background. It goes into the style, because HandFonts
  // and PaintNoTrack read the ground from there.
  if (g_skinSettings != nullptr && g_skinSettings->theme.GetStockColor(kBackgroundColour, ground)) {
    style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kColor;
    style.backgrounds[kStateNormal].color = TColorIG(ground);
  }
  m_chart->setBGColor(style.backgrounds[kStateNormal].color);
  m_zoomIn = RequiredChild("btnGraficasZoomIn");
  m_zoomOut = RequiredChild("btnGraficasZoomOut");
  m_zoomReset = RequiredChild("btnGraficasZoomReset");
  const char* fontName = g_skinSettings != nullptr ? g_skinSettings->fontName.Get_str() : "";
  m_font.Create(fontName, kFontSize, 0, 1.0);
  m_boldFont.Create(fontName, kBoldFontSize, TFontIG::kBold, 1.0);
  // Comes after both Create calls, as it passes the chart the addresses of these fonts.
  HandFonts();
  if (Valid(m_track) && !m_chartShared) m_chart->addVuelo(m_track, nullptr, nullptr, false);
  ShowButtons(false);
  bool byField = false;
  double time = -1.0, value = -1.0;
  UpdateTrack(byField, time, value);
  const bool quelt = skin_names::SkinInForceIsOfKind(skin_names::kQuelt);
  if (widgets::PageIs(page, "pagepolivalentdata") && quelt && g_skinSettings->landscape != 0) {
    if (m_zoomIn != nullptr) m_zoomIn->style.margin.top = kQueltMargin;
    if (m_zoomOut != nullptr) m_zoomOut->style.margin.top = kQueltMargin;
    if (m_zoomOut != nullptr && m_zoomOut->parent != nullptr)
      m_zoomOut->parent->style.margin.bottom = kQueltMargin;
  }
  for (TPDAUIEngineElement* button : {m_zoomIn, m_zoomOut}) {
    if (button != nullptr) button->timerInterval = kButtonRefreshMs;
  }
}

void TUserControlGraficas_2011B::HandFonts() {
  // Repeated after each change of track, so that fonts, ground and view mode hold for the new one
  // too.
  m_chart->setFont(&m_font, &m_boldFont);
  m_chart->setBGColor(style.backgrounds[kStateNormal].color);
  m_chart->setViewMode(m_viewMode);
}

void TUserControlGraficas_2011B::ShowButtons(bool zoomReset) {
  const bool buttons = m_viewMode != 0;
  if (m_zoomIn != nullptr) m_zoomIn->SetVisible(buttons);
  if (m_zoomOut != nullptr) m_zoomOut->SetVisible(buttons);
  if (m_zoomReset != nullptr) m_zoomReset->SetVisible(buttons && zoomReset);
}

void TUserControlGraficas_2011B::UpdateTrack(bool& byField, double& time, double& value) {
  // Without a replay, time and byField keep what the caller put in, so callers start them at -1
  // and false.
  if (app == nullptr) return;
  TDatos_Zuntemap& data = app->EngineDoor().Datos();
  TElementoGPS* animation = data.GetAnimationTrack();
  if (animation != nullptr) {
    // The replay's clock runs in UTC; the chart shows local time.
    time = static_cast<double>(data.GetAnimationTime()) + LocalClockLead();
    byField = false;
  }
  value = -1.0;
  const TValCampo along = widgets::ReadField(app, kCampoRecorridoTrack);
  // A finite position from the field wins over the replay's clock: byField ends true even when
  // both exist.
  if (along.TieneValor() && std::isfinite(along.numero)) {
    value = along.numero;
    byField = true;
  }
  // The track may have been deleted since the last call. This comes before the early return so
  // that a fixed track is checked too.
  if (!Valid(m_track)) m_track = nullptr;
  // No switch of track in the middle of a paint: there only the slider values and the check above
  // count.
  if ((engine != nullptr && engine->Painting()) || m_trackFixed) return;
  // The replayed track comes first, then kCampoElementoGrafica, then kCampoTrackGrafica.
  TElementoGPS* next = animation;
  if (next == nullptr) next = FieldObject(app, kCampoElementoGrafica);
  if (next == nullptr) next = FieldObject(app, kCampoTrackGrafica);
  // The same track only has its data refreshed and is not set anew at each call; two nulls need
  // nothing.
  if (next == m_track) {
    if (next != nullptr) m_chart->updateTrackData(next);
    return;
  }
  m_track = next;
  m_chart->setActualTrack(m_track);
  HandFonts();
}

void TUserControlGraficas_2011B::SetLegend() {
  // An id of 0 means that there is no label to fill. The label is looked up and its text rebuilt
  // at each paint, so changed units show up at the next one.
  if (m_legendLabelId == 0 || page == nullptr) return;
  TPDAUIEngineElement* legend = page->FindElementByNumericId(m_legendLabelId);
  widgets::SetText(legend, AxisLegend());
}

void TUserControlGraficas_2011B::Paint(IDC& dc, int ox, int oy) {
  // Kept in the context's coordinates for ChartPoint, which is right only after a first paint.
  m_chartRect = TRectIG(ox + x, oy + y, ox + x + width, oy + y + height);
  const TRectIG area = ContentRectOf(m_chartRect);
  SetLegend();
  if (m_viewMode == 0) ShowButtons(false);
  // The chart, or the text saying there is none, fills the area with opaque
  // ground of its own: the frame's background goes only around it.
  const bool areaFilled = area.Width() > 0 && area.Height() > 0;
  if (areaFilled) PaintStateFrame(dc, m_chartRect, VisualState(), std::vector<TRectIG>{area});
  else PaintStateFrame(dc, m_chartRect, VisualState());
  bool byField = false;
  double time = -1.0, value = -1.0;
  UpdateTrack(byField, time, value);
  if (areaFilled) {
    if (m_track != nullptr) PaintChart(dc, ox, oy, area, byField, time, value);
    else PaintNoTrack(dc, area);
  }
  // A pending full zoom runs once, after the drawing; SetState clears the flag so that a restored
  // state is kept.
  if (m_zoomFullPending) {
    ZoomFull();
    m_zoomFullPending = false;
  }
}

void TUserControlGraficas_2011B::PaintChart(IDC& dc, int ox, int oy, const TRectIG& area, bool byField, double time,
                                            double value) {
  // The context belongs to the caller, so its font scale is put back after the chart has drawn.
  const double keptScale = dc.fontScale;
  dc.fontScale = UiScale();
  // The slider stands at a field value or at a time; the last argument says which, true for a
  // time.
  m_chart->setDeslizador(m_track, byField ? value : time, !byField);
  const TValCampo extra = widgets::ReadField(app, kCampoDeslizadorExtra);
  const bool hasExtra = extra.TieneValor() && std::isfinite(extra.numero);
  m_chart->updateAdditionalDeslizador(true, hasExtra ? extra.numero : -1.0, hasExtra ? kAdditionalWidth : -1,
                                      TColorIG(kAdditionalColour));
  m_chart->setViewMode(m_viewMode);
  m_lastPaintResult = m_chart->Pinta(dc, area);
  dc.fontScale = keptScale;
  if (m_lastPaintResult == TGraficas_2011B::kRepetir) Invalidate();
  // Children come last so that the buttons lie over the chart.
  if (m_viewMode == 1 || m_viewMode == 2) PaintChildren(dc, ox, oy);
}

void TUserControlGraficas_2011B::PaintNoTrack(IDC& dc, const TRectIG& area) {
  // Paint left this area out of the frame, so it has to be filled before the text.
  dc.SetBrush(style.backgrounds[kStateNormal].color);
  dc.Rectangle(area);
  if (engine == nullptr) return;
  TRectIG box = area;
  const DString text = engine->GetTranslatedText(DString(kNoTrackText));
  engine->DrawText(&dc, text, &box, font, style.foregrounds[kStateNormal], nullptr, kTextCentred, 0);
}

// --- Zoom ------------------------------------------------------------------------

void TUserControlGraficas_2011B::Zoom(float step) {
  const float w = static_cast<float>(m_chart->getWidth());
  const float h = static_cast<float>(m_chart->getHeight());
  // Fits the vertical step to the chart's shape: at 400 by 200 the ratio is 2, so a step of -5
  // gives -5 across and -2.5 down. A height of 0 gives a ratio of 1.
  const float ratio = h > 0 ? w / h : 1.0f;
  switch (m_zoomAxisMode) {
    case 1: m_chart->setZoom(step, 0, false, -1, -1); break;
    case 2: m_chart->setZoom(0, step, false, -1, -1); break;
    default: m_chart->setZoom(step, step / ratio, false, -1, -1); break;
  }
  if (m_zoomReset != nullptr && m_viewMode != 0) m_zoomReset->SetVisible(true);
  Relayout();
}

void TUserControlGraficas_2011B::ZoomIn() {
  Zoom(-kZoomStep);
}

void TUserControlGraficas_2011B::ZoomOut() {
  Zoom(kZoomStep);
}

void TUserControlGraficas_2011B::ZoomReset() {
  m_chart->resetZoom(false);
  if (m_zoomReset != nullptr) m_zoomReset->SetVisible(false);
  Relayout();
}

void TUserControlGraficas_2011B::ZoomFull() {
  m_chart->resetZoom(true);
  if (m_zoomReset != nullptr) m_zoomReset->SetVisible(false);
  Relayout();
}

void TUserControlGraficas_2011B::SetZoomMode(int mode) {
  // Modes 0 to 2 stay in the control and steer only Zoom; 3 to 5 go to the chart, 3 after a full
  // zoom. Other numbers change nothing.
  if (mode >= 0 && mode <= 2) {
    m_zoomAxisMode = mode;
  } else if (mode == 3) {
    ZoomFull();
    m_chart->setZoomMode(3);
  } else if (mode == 4 || mode == 5) {
    m_chart->setZoomMode(mode);
  }
}

bool TUserControlGraficas_2011B::IsEmpty() const {
  // Judged by the last paint: kRepetir itself still counts as content, and only results above it
  // as empty.
  return m_track == nullptr || m_lastPaintResult > TGraficas_2011B::kRepetir;
}

GraficasState TUserControlGraficas_2011B::GetState() const {
  return m_chart->getState();
}

void TUserControlGraficas_2011B::SetState(const GraficasState& state) {
  m_chart->setState(state);
  m_zoomFullPending = false;
}

const TPDAUIEngineEventRow<TUserControlGraficas_2011B> TUserControlGraficas_2011B::kEvents[] = {
    {"zoomIn", &TUserControlGraficas_2011B::OnZoomIn},
    {"zoomOut", &TUserControlGraficas_2011B::OnZoomOut},
    {"zoomReset", &TUserControlGraficas_2011B::OnZoomReset},
    {"zoomFull", &TUserControlGraficas_2011B::OnZoomFull},
};

void TUserControlGraficas_2011B::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TAppUserControl::OnCommand(event);
}

void TUserControlGraficas_2011B::OnZoomIn(TPDAUIEngineCommand&) {
  ZoomIn();
}

void TUserControlGraficas_2011B::OnZoomOut(TPDAUIEngineCommand&) {
  ZoomOut();
}

void TUserControlGraficas_2011B::OnZoomReset(TPDAUIEngineCommand&) {
  ZoomReset();
}

void TUserControlGraficas_2011B::OnZoomFull(TPDAUIEngineCommand&) {
  ZoomFull();
}

// --- Pointer -------------------------------------------------------------------

TPointIG TUserControlGraficas_2011B::ChartPoint(int px, int py) const {
  // Pointer positions are relative to the control, while the chart works in painted coordinates:
  // with the control at left 100, an x of 20 becomes 120.
  return TPointIG(px + m_chartRect.left, py + m_chartRect.top);
}

void TUserControlGraficas_2011B::Redraw() {
  Invalidate();
}

void TUserControlGraficas_2011B::OnMouseEnter(int, int, int) {
  hover = true;
}

void TUserControlGraficas_2011B::OnMouseLeave(int, int, int) {
  hover = false;
  m_chart->mouseLeave();
  Redraw();
}

void TUserControlGraficas_2011B::OnMouseDown(int px, int py, int button, int, int) {
  if (m_viewMode == 0) return;
  const TPointIG at = ChartPoint(px, py);
  if (button == kButtonLeft) {
    const TPuntoGraf point = m_chart->findPuntoCoords(at.x, at.y, true);
    m_chart->activaHint(TPointIG(static_cast<int>(point.x), static_cast<int>(point.y)), point.Valido());
  } else if (button == kButtonMiddle) {
    // Both corners start at the same point, an empty selection that OnMouseMove then stretches.
    m_chart->setSelIniPos(at.x, at.y);
    m_chart->setSelFinPos(at.x, at.y);
    m_chart->setPintaSelect(true);
  }
  m_dragging = false;
  m_lastX = m_downX = px;
  m_lastY = m_downY = py;
  m_button = button;
  Redraw();
}

void TUserControlGraficas_2011B::OnMouseMove(int px, int py, int button, bool& handled, int, int) {
  handled = true;
  if (m_viewMode == 0) return;
  const TPointIG at = ChartPoint(px, py);
  if (hover) {
    m_chart->setPintaBolita(true);
    m_chart->setActualCoords(at.x, at.y);
    m_chart->resaltaWP(true);
  }
  // Each move sends only the distance since the previous one, hence the update of m_lastX and
  // m_lastY. With the right button, going right or up gives negative steps, the sign ZoomIn uses:
  // from x 50 to 60 is -10.
  if (button == kButtonLeft || button == kButtonRight) {
    if (button == kButtonLeft) m_chart->setMove(px - m_lastX, py - m_lastY);
    else m_chart->setZoom(static_cast<float>(m_lastX - px), static_cast<float>(py - m_lastY), false, -1, -1);
    m_lastX = px;
    m_lastY = py;
    if (m_zoomReset != nullptr) m_zoomReset->SetVisible(true);
  } else if (button == kButtonMiddle) {
    m_chart->setSelFinPos(at.x, at.y);
  }
  m_dragging = true;
  Relayout();
  Redraw();
}

void TUserControlGraficas_2011B::OnMouseUp(int px, int py, int button, bool& handled) {
  handled = true;
  if (m_viewMode == 0) return;
  const TPointIG at = ChartPoint(px, py);
  // Measured from the press, not from the last move, and both directions must stay below kTapSlop;
  // a longer drag sets no pivot.
  const bool tap = std::abs(px - m_downX) < kTapSlop && std::abs(py - m_downY) < kTapSlop;
  if (button == kButtonLeft && m_button == kButtonLeft && tap) {
    const TPuntoGraf point = m_chart->findPuntoCoords(at.x, at.y, true);
    m_chart->activaPivot(TPointIG(static_cast<int>(point.x), static_cast<int>(point.y)), point.Valido());
  }
  m_chart->setPintaBolita(false);
  if (button == kButtonMiddle) {
    // Here the test is exact: a middle click without any shift resets the zoom, and one that ends
    // a single pixel away zooms to the selection.
    if (px == m_downX && py == m_downY) {
      m_chart->resetZoom(false);
    } else {
      m_chart->setSelFinPos(at.x, at.y);
      m_chart->setPintaSelect(false);
      m_chart->zoomToSelection();
    }
  }
  m_button = kButtonNone;
  m_dragging = false;
  Redraw();
}
