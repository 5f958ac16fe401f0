// A live map inside a page that shows one place: the map view centres on
// the control's object when the control loads and after "refresh", offers
// zoom buttons, the map's context menu and the engine's follow mode
// (command 130), and ends the engine's show-on-map interaction with "ok",
// "cancel" or "gotoMap", which the host page hears as "showInMapEnd". The map gadget belongs to the "boxGadgetVisor2D"
// box; the object, the application and its map view outlive the control.
#pragma once

#include <cstdint>

#include "AppWidget.h"
#include "Comandas.h"
#include "PDAUIEngineEventName.h"

class TElementoGPS;
class TGadgetVisor2D;
class TWayfenApp;

class TUserControlShowInMap : public TAppUserControl {
 public:
  TUserControlShowInMap(TWayfenApp* app, TElementoGPS* data);

  void Paint(IDC& dc, int x, int y) override;
  void OnMouseWheel(int x, int y, int delta) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // Whether the map view's follow mode (command 130) is on.
  bool IsCommand130Checked() const;

  // The place or object shown; may be null (the map stays where it is).
  TElementoGPS* data;
  TPDAUIEngineElement* mapBox = nullptr;
  TGadgetVisor2D* map = nullptr;
  TPDAUIEngineElement* btnZoomIn = nullptr;
  TPDAUIEngineElement* btnZoomOut = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  // Optional: centres the place again.
  TPDAUIEngineElement* btnAutoCenter = nullptr;
  TPDAUIEngineElement* contextMenu = nullptr;
  TVectorComandas commands;
  // The next paint centres the map on data.
  uint8_t centrePending = 1;
  // The next centring moves the map there instead of jumping.
  uint8_t centreAnimated = 0;

 protected:
  void OnContentLoaded() override;

 private:
  static const TPDAUIEngineEventRow<TUserControlShowInMap> kEvents[];

  // The event handlers.
  void Absorb(TPDAUIEngineCommand&);
  void ZoomMapIn(TPDAUIEngineCommand& event);
  void ZoomMapOut(TPDAUIEngineCommand& event);
  void ZoomMap(int command, int steps);
  void ShowContextMenu(TPDAUIEngineCommand&);
  void ResumeCentering(TPDAUIEngineCommand&);
  void RepaintIfRun(TPDAUIEngineCommand& event);
  void GotoMap(TPDAUIEngineCommand&);
  void Accept(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void CentreAnimated(TPDAUIEngineCommand&);
  void Recentre(TPDAUIEngineCommand&);

  // The engine library hears the end of the interaction once.
  bool m_answered = false;
  // Runs a map command on the view; false without a view.
  bool RunMapCommand(int commandId, TElementoGPS* object = nullptr, const char* argument = nullptr);
  // The centring button shows while the map has the place in its centre.
  void RefreshAutoCenter();
  void SetMapMode(int mode, bool on);
  void CreateMap();
  void ShowContextMenu();
  void MenuItemClicked(TPDAUIEngineCommand& event);
  void GotoMap();
  // Tells the host page ("showInMapEnd", x the result) that the interaction ended.
  void Ended(int result);
  void Cancel();
};
