// The profile chart of one track or route in a full page, titled with the
// two magnitudes it charts, with the chart's zoom modes in its menus.
#pragma once

#include "Comandas.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TElementoGPS;
class TUserControlGraficas_2011B;

class TPageTrackGraph : public TAppPage {
 public:
  // The menu commands of the chart's zoom: both axes, distance, altitude,
  // and the whole track.
  enum : int { kCmdZoomBoth = 3500, kCmdZoomDistance = 3501, kCmdZoomAltitude = 3502, kCmdZoomWhole = 3504 };

  // object: the engine's, charted for the page's life.
  TPageTrackGraph(TWayfenApp* app, TElementoGPS* object);
  ~TPageTrackGraph() override;

  void OnCommand(TPDAUIEngineCommand& event) override;

  // "{I41} altitude (m)/distance (km)" for the fields the chart draws.
  static DString Title(const DString& caption);

  TUserControlGraficas_2011B* Chart() const { return m_chart; }
  TElementoGPS* Object() const { return m_object; }

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageTrackGraph> kEvents[];

  void RunMenuCommand(TPDAUIEngineCommand& event);
  void Cancel(TPDAUIEngineCommand&);
  void RepaintChart(TPDAUIEngineCommand&);
  void ShowToolsMenu(TPDAUIEngineCommand&);
  void ShowContextMenu(TPDAUIEngineCommand&);
  // True when the event was one of the chart's zoom commands.
  bool MenuCommand(const TPDAUIEngineCommand& event);

  TElementoGPS* m_object;
  uint8_t m_handled = 0;
  TVectorComandas m_commands;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* boxContainer = nullptr;
  TPDAUIEngineElement* ctmContextMenu = nullptr;
  // Owned by boxContainer.
  TUserControlGraficas_2011B* m_chart = nullptr;
};
