// A point picked on a map that fills part of the page. The engine's map view
// keeps the point; the page shows its address and, on "ok", goes there,
// makes it home, hands it back, or hands back the bearing to it (Mode).
#pragma once

#include "GeoCode.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TGadgetVisor2D;

class TPageMenuChooseWithMap : public TAppPage {
 public:
  enum Mode : int { kGoThere = 0, kSetHome = 1, kHandBack = 2, kBearing = 3 };
  // The map view's pointer modes: a tap picks a point; a tap picks a bearing.
  static constexpr int kPointerPick = 19;
  static constexpr int kPointerBearing = 24;

  TPageMenuChooseWithMap(TWayfenApp* app, const char* title, int mode);
  ~TPageMenuChooseWithMap() override;

  void Paint(IDC& dc, int x, int y) override;
  void OnMouseWheel(int x, int y, int delta) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  void Detach() override;
  void SetCPU100Mode(bool on) override { cpu100Mode = on; }

  // The picked place (kind 2 once confirmed) and, in bearing mode, the bearing.
  const TGeoCode& Place() const { return place; }
  int Bearing() const { return bearing; }

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageMenuChooseWithMap> kEvents[];

  void ZoomIn(TPDAUIEngineCommand& event);
  void ZoomOut(TPDAUIEngineCommand& event);
  void SwitchAutoCentre(TPDAUIEngineCommand&);
  void Zoom(const TPDAUIEngineCommand& event, int command);
  void CreateMap();
  void CoordSelected();
  void CoordSelected(TPDAUIEngineCommand&) { CoordSelected(); }
  void Accept(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  bool MapCommandChecked(int commandId, bool* shownOut = nullptr, bool* usableOut = nullptr) const;
  void RunMapCommand(int commandId);
  void SetPointerMode(int mode);
  bool ButtonsHidden() const;
  void UpdateButtons();

  DString title;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* boxGadgetVisor2D = nullptr;
  // Owned by boxGadgetVisor2D.
  TGadgetVisor2D* gadgetVisor2D = nullptr;
  TPDAUIEngineElement* lblPosition = nullptr;
  TPDAUIEngineElement* btnZoomIn = nullptr;
  TPDAUIEngineElement* btnZoomOut = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElement* btnAutoCenter = nullptr;
  int mode;
  TGeoCode place;
  int bearing = 0;
  bool cpu100Mode = false;
};
