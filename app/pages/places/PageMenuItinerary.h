// Edits the engine's itinerary: a row per place with its distance and
// time, rebuilt every two seconds; add through the place chooser, delete
// after a question, move up and down, show on the map, go.
#pragma once

#include <memory>

#include "GeoCode.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TPDAUIEngineElementBox;

class TPageMenuItinerary : public TPDAUIEngineElementPage {
 public:
  // How often the rows are rebuilt, so that distances and times follow the drive.
  static constexpr uint32_t kRefreshMs = 2000;

  explicit TPageMenuItinerary(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The favourites type edited: 1 the itinerary (set by the opener).
  int type = 0;
  int CurrentIndex() const { return currentIndex; }

 private:
  friend class TTestPeer;
  TListaGeoCodes* List();
  int Count();
  // Rebuilds the rows from the engine's list with current as the current row.
  void Fill(int current);
  void AddRow(const TGeoCode& place, int index);
  void RefreshButtons();
  void AddEnd(const TPDAUIEngineCommand& event);
  void DeleteEnd(const TPDAUIEngineCommand& event);
  // Exchanges the places at index and index + step, saves, refills.
  void Move(const TPDAUIEngineCommand& event, int step);
  void Zoom();
  void Go();
  // Saves and refreshes; false when the engine reported a failure, which
  // the user was then told.
  bool SaveSequence();
  void Tell(const DString& message);
  DString Caption() const;

  TWayfenApp* app;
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
