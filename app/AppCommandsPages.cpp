// The commands that open the tool-bar editor, the receiver's page and the
// profile chart.
#include "AppCommands.h"

#include "Comandas.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/map/PageSatellites.h"
#include "pages/map/PageTrackGraph.h"
#include "pages/menu/PageToolbarButtonsSelector.h"

bool TWayfenAppCommands::OpenSatellitesPage(int& result) {
  auto* page = new TPageSatellites(&m_app);
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(page);
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenToolbarSelector(int& result) {
  auto* page = new TPageToolbarButtonsSelector(&m_app);
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(page);
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenTrackGraph(int& result) {
  // The record's object, else the one selected on the map; without either
  // the chart follows the track the engine records.
  TElementoGPS* object = m_record.objeto;
  if (object == nullptr && MapView() != nullptr) object = MapView()->GetObjetoSeleccionado();
  auto* page = new TPageTrackGraph(&m_app, object);
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(page);
  result = 1;
  return true;
}
