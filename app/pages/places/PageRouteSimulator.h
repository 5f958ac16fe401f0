// Picks a start and an end from the place sources and has the engine drive
// the route between them with the simulated receiver.
#pragma once

#include "GeoCode.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementComboBox;

class TPageRouteSimulator : public TAppPage {
 public:
  // The place sources, by their codes.
  enum Source : int {
    kCurrentPosition = 0,
    kAddress = 1,
    kMap = 2,
    kPoi = 3,
    kHistory = 4,
    kHome = 5,
    kWaypoint = 7,
    kMyDestinations = 8,
    kPoiByName = 9,
  };

  explicit TPageRouteSimulator(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;

  const TGeoCode& From() const { return from; }
  const TGeoCode& To() const { return to; }

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageRouteSimulator> kEvents[];

  void FirstShow(TPDAUIEngineCommand&);
  void SearchEndedOrLeave(TPDAUIEngineCommand& event);
  void OpenFromList(TPDAUIEngineCommand&);
  void OpenToList(TPDAUIEngineCommand&);
  void FromChosen(TPDAUIEngineCommand& event);
  void ToChosen(TPDAUIEngineCommand& event);
  void Cancel(TPDAUIEngineCommand&);
  void FillSources(TPDAUIEngineElementComboBox* combo);
  // A source chosen in the combo of one end.
  void SourceChosen(TPDAUIEngineElementComboBox* combo, TGeoCode& end, const char* endName);
  // The answer of a search page for one end.
  void SearchEnded(const TPDAUIEngineCommand& event, TGeoCode& end);
  void RefreshButtons();
  void RefreshButtons(TPDAUIEngineCommand&) { RefreshButtons(); }
  void ShowEnd(TPDAUIEngineElementComboBox* combo, TPDAUIEngineElement* endLabel, const TGeoCode& end);
  DString EndLabel(const TGeoCode& end);
  void Ok(TPDAUIEngineCommand&);
  bool EndsWith(const TPDAUIEngineCommand& event, const char* suffix) const;

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementComboBox* cbbFrom = nullptr;
  TPDAUIEngineElement* lblFrom = nullptr;
  TPDAUIEngineElementComboBox* cbbTo = nullptr;
  TPDAUIEngineElement* lblTo = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TGeoCode from;
  TGeoCode to;
};
