// Edits the engine's itinerary: a row per place with its distance and
// time, rebuilt every two seconds; add through the place chooser, delete
// after a question, move up and down, show on the map, go.
#pragma once

#include <memory>

#include "GeoCode.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementBox;

class TPageMenuItinerary : public TAppPage {
 public:
  // How often the rows are rebuilt, so that distances and times follow the drive.
  static constexpr uint32_t kRefreshMs = 2000;

  explicit TPageMenuItinerary(TWayfenApp* app);

  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The favourites type edited: 1 the itinerary (set by the opener).
  int type = 0;
  int CurrentIndex() const { return currentIndex; }

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageMenuItinerary> kEvents[];

  void Refill(TPDAUIEngineCommand&);
  void Select(TPDAUIEngineCommand& event);
  void Add(TPDAUIEngineCommand&);
  void AskDelete(TPDAUIEngineCommand&);
  void MoveUp(TPDAUIEngineCommand& event);
  void MoveDown(TPDAUIEngineCommand& event);
  void Cancel(TPDAUIEngineCommand&);
  TListaGeoCodes* List();
  int Count();
  // Rebuilds the rows from the engine's list with current as the current row.
  void Fill(int current);
  void AddRow(const TGeoCode& place, int index);
  void RefreshButtons();
  void RefreshButtons(TPDAUIEngineCommand&) { RefreshButtons(); }
  void AddEnd(TPDAUIEngineCommand& event);
  void DeleteEnd(TPDAUIEngineCommand& event);
  // Exchanges the places at index and index + step, saves, refills.
  void Move(const TPDAUIEngineCommand& event, int step);
  void Zoom(TPDAUIEngineCommand&);
  void Go(TPDAUIEngineCommand&);
  // Saves and refreshes; false when the engine reported a failure, which
  // the user was then told.
  bool SaveSequence();
  void Tell(const DString& message);
  DString Caption() const;

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* btnAdd = nullptr;
  TPDAUIEngineElement* btnGo = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElement* btnZoom = nullptr;
  TPDAUIEngineElement* btnRemove = nullptr;
  TPDAUIEngineElementBox* rptRepeater = nullptr;
  TPDAUIEngineElement* rpiRepeaterItem = nullptr;
  int currentIndex = -1;
  std::unique_ptr<TGeoCode> shownOnMap;
};
