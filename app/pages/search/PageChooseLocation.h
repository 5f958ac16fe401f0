// The ways to pick a place: the current position, the second position, an
// address, the map, coordinates, a waypoint, a bearing and distance, a point
// of interest or a saved destination. Each opens its own search page; the
// answer becomes the page's one place, handed back to the opener or given
// to the engine's pending place request (Mode).
#pragma once

#include "GeoCode.h"
#include "PlaceRequest.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TBaliza;
class TPDAUIEngineElementListBox;

class TPageChooseLocation : public TAppPage {
 public:
  enum Mode : int { kHandBack = 0, kAnswerEngine = 1 };
  // The row codes, in the list's order.
  enum Row : int {
    kRowPosition = 0, kRowSecondPosition = 1, kRowAddress = 2, kRowMap = 3, kRowCoordinates = 4,
    kRowWaypoint = 5, kRowBearing = 6, kRowPoi = 7, kRowFavourite = 8
  };

  // restricted leaves out the two position rows.
  TPageChooseLocation(TWayfenApp* app, const char* title, int mode, int restricted);
  ~TPageChooseLocation() override;

  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The last place chosen.
  const TGeoCode& Place() const { return place; }

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageChooseLocation> kEvents[];

  void FillList();
  void AddRow(const char* text, int code);
  void EnableOk(TPDAUIEngineCommand&);
  void RunSelectedRow();
  void RunSelectedRow(TPDAUIEngineCommand&) { RunSelectedRow(); }
  // The choosers: each answers with its own event when it closes.
  void OpenAddressSearch(TPDAUIEngineCommand&);
  void OpenMapChooser(TPDAUIEngineCommand&);
  void OpenBearingChooser(TPDAUIEngineCommand&);
  void OpenPoiSearch(TPDAUIEngineCommand&);
  void OpenSavedPlaces(TPDAUIEngineCommand&);
  void AddressChosen(TPDAUIEngineCommand& event);
  void MapPlaceChosen(TPDAUIEngineCommand& event);
  void BearingPlaceChosen(TPDAUIEngineCommand& event);
  void PoiChosen(TPDAUIEngineCommand& event);
  void SavedPlaceChosen(TPDAUIEngineCommand& event);
  void CoordinatesChosen(TPDAUIEngineCommand& event);
  void WaypointChosen(TPDAUIEngineCommand& event);
  // The place chosen; the page answers "okEnd".
  void TakePlace(const TGeoCode& chosen);
  void TakePosition(int kind);
  void Open(std::unique_ptr<TPDAUIEngineElementPage> chooser, const char* returnName);
  void TakeWaypoint(const TBaliza& chosen, int kind);
  void OpenWaypoints(TPDAUIEngineCommand&);
  // Typed coordinates: a waypoint of its own, edited in the properties page.
  void OpenCoordinates(TPDAUIEngineCommand&);
  void TakeCoordinates(bool ok);
  void OkEnd(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void MoveSelection(int step);

  DString title;
  TGeoCode place;
  // The waypoint whose coordinates the user types; owned, in no folder.
  TBaliza* typedWaypoint = nullptr;
  int mode;
  int restricted;
  // The engine's request, in mode kAnswerEngine.
  TPlaceRequest request;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
};
