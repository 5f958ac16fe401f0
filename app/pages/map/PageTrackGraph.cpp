/*
 * Hosts one chart for a GPS object in a full page and ties named events to it. The load handler
 * looks up the skin's elements, puts the chart in its container and writes the title. Later events
 * are matched by name against one table, and those without a row go to the base page. Both menus
 * are opened with this page as their event target, so a zoom choice comes back here and changes
 * the chart and the stored zoom setting. Handlers test the chart pointer, which stays null without
 * a suitable container.
 */
#include "PageTrackGraph.h"

#include "CamposGlobal.h"
#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "pages/dialogs/PageContextMenu.h"
#include "pages/menu/PageToolsMenu.h"
#include "widgets/UserControlGraficas_2011B.h"
#include "widgets/WidgetSupport.h"

namespace {

// The chart shows the object's profile and lets the user pan and zoom it.
constexpr int kChartViewMode = 2;
// The fields whose magnitudes the chart draws: altitude over distance.
constexpr int32_t kFieldVertical = 14;
constexpr int32_t kFieldHorizontal = 6;
// The tools flags of a chart's tools menu.
constexpr int kChartToolsFlags = 8192;
// The map menu without a selected object.
constexpr int kChartContextFlags = 2048;

// Maps the field to its magnitude first, because the name and unit lookups both take a magnitude
// and not a field number.
DString MagnitudeText(int32_t field) {
  const int32_t magnitude = Magnitud_Campo(field);
  DString text(TUnidades::Nombre_Mag(magnitude));
  text << "(" << TUnidades::Nombre_Unidad_Mag(magnitude) << ")";
  return text;
}

}  // namespace

// The object is kept as a bare pointer and handed to the chart at load, so it must outlive the
// page.
TPageTrackGraph::TPageTrackGraph(TWayfenApp* appIn, TElementoGPS* object)
    : TAppPage(appIn, "pageTrackGraph"), m_object(object) {
  onContextMenuCommand = "showContextMenu";
}

TPageTrackGraph::~TPageTrackGraph() {
  m_commands.Vacia();
}

void TPageTrackGraph::OnLayoutLoaded() {
  onContextMenuCommand = "showContextMenu";
  lblTitle = FindElementById(DString("lblTitle"));
  boxContainer = FindElementById(DString("boxContainer"));
  ctmContextMenu = FindElementById(DString("ctmContextMenu"));
  // The cast gives null both for a missing element and for one of another type; the page then has
  // no chart but still gets its title.
  if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(boxContainer)) {
    m_chart = new TUserControlGraficas_2011B(app, m_object, kChartViewMode, 0, nullptr);
    m_chart->flex = 1;
    box->AddChild(m_chart);
  }
  widgets::SetText(lblTitle, Title(engine->GetTranslatedText(DString("{I41}"))));
}

// Uses only the caption and the two field constants, so it can be called without a page.
DString TPageTrackGraph::Title(const DString& caption) {
  TUnidades::Unidad_Por_Defecto(Magnitud_Campo(kFieldVertical));
  TUnidades::Unidad_Por_Defecto(Magnitud_Campo(kFieldHorizontal));
  DString title(caption);
  title << " " << MagnitudeText(kFieldVertical) << "/" << MagnitudeText(kFieldHorizontal);
  return title;
}

// Items of both menus share one handler because the command id, not the event name, tells them
// apart.
const TPDAUIEngineEventRow<TPageTrackGraph> TPageTrackGraph::kEvents[] = {
    {"showToolsMenu", &TPageTrackGraph::ShowToolsMenu},
    {"showContextMenu", &TPageTrackGraph::ShowContextMenu},
    {"menuItemClicked", &TPageTrackGraph::RunMenuCommand},
    {"toolsMenuItemClicked", &TPageTrackGraph::RunMenuCommand},
    {"cancel", &TPageTrackGraph::Cancel},
    {"zunteEngine_loadGraphData", &TPageTrackGraph::RepaintChart},
};

// Clears the flag first, so the outcome of an earlier menu command does not linger into this
// event.
void TPageTrackGraph::OnCommand(TPDAUIEngineCommand& event) {
  m_handled = 0;
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageTrackGraph::RunMenuCommand(TPDAUIEngineCommand& event) {
  // A command other than the chart's own is left to the menu to run.
  m_handled = MenuCommand(event) ? 1 : 0;
  event.handled = m_handled;
}

void TPageTrackGraph::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

void TPageTrackGraph::RepaintChart(TPDAUIEngineCommand&) {
  if (m_chart != nullptr) m_chart->Invalidate();
}

void TPageTrackGraph::ShowToolsMenu(TPDAUIEngineCommand&) {
  auto menu = std::make_unique<TPageToolsMenu>(app, nullptr, kChartToolsFlags);
  // Must be set before the move below, which leaves the local pointer empty.
  menu->eventTarget = this;
  engine->OpenPage(std::move(menu));
}

void TPageTrackGraph::ShowContextMenu(TPDAUIEngineCommand&) {
  if (!app->EngineDoor().CanShowContextMenu()) return;
  auto menu = std::make_unique<TPageContextMenu>(app, kChartContextFlags, TPageContextMenu::kMapMenu, 0);
  menu->returnEvent = TPDAUIEngineCommand(nullptr, "showToolsMenuEnd");
  // The chart's own commands come back to this page.
  menu->eventTarget = this;
  engine->OpenPage(std::move(menu));
}

// Ids 3500 to 3502 become modes 0 to 2, so 3501 gives mode 1; 3504 zooms to the whole track. An id
// between them, 3503, matches neither test and answers false, as does any event whose sender is
// not a menu item with a command.
bool TPageTrackGraph::MenuCommand(const TPDAUIEngineCommand& event) {
  const auto* item = dynamic_cast<const TPDAUIEngineElementMenuItem*>(event.sender);
  if (item == nullptr || item->command == nullptr || m_chart == nullptr) return false;
  const int command = item->command->idComanda;
  if (command >= kCmdZoomBoth && command <= kCmdZoomAltitude) {
    const int mode = command - kCmdZoomBoth;
    // The same number goes to the settings and to the chart, which keeps the two in step.
    app->EngineDoor().Config().chartZoomAxis.SetValor(mode);
    m_chart->SetZoomMode(mode);
    return true;
  }
  if (command != kCmdZoomWhole) return false;
  m_chart->ZoomFull();
  return true;
}
