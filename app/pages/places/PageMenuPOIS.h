// The points of interest of one category around a reference place, nearest
// first. The user may change the reference (through the place chooser) and
// the category; "ok" acts on the chosen place by the page's mode.
#pragma once

#include <memory>

#include "GeoCode.h"
#include "Vectors.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"
#include "pages/search/PlaceRequest.h"

class TPDAUIEngineElementListBox;

class TPageMenuPOIS : public TAppPage {
 public:
  enum Mode : int { kGoThere = 0, kAnswerEngine = 1, kHandBack = 2, kSelectOnMap = 3, kGoThereCategories = 4 };
  // categoryIds: decimal ids joined by "," (mode 4). The texts are copied.
  TPageMenuPOIS(TWayfenApp* app, const char* title, int mode, const char* nameFilter, const char* categoryIds);
  ~TPageMenuPOIS() override;

  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The place chosen by "ok" (kind POI); read after the page closed with 1.
  const TGeoCode& ChosenPlace() const { return place; }
  const TGeoCode& Reference() const { return reference; }
  int ResultCount() const { return results.Count(); }

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageMenuPOIS> kEvents[];

  void FirstShow(TPDAUIEngineCommand&);
  void Fill();
  void FindPlaces();
  void WriteReferenceLabel();
  void RefreshButtons();
  void RefreshButtons(TPDAUIEngineCommand&) { RefreshButtons(); }
  void ChangeReference();
  void ChangeReference(TPDAUIEngineCommand&) { ChangeReference(); }
  void ChangeReferenceEnd(TPDAUIEngineCommand& event);
  void ChangeCategory();
  void ChangeCategory(TPDAUIEngineCommand&) { ChangeCategory(); }
  void ChangeCategoryEnd(TPDAUIEngineCommand& event);
  // The category becomes the current one, its name on the category button.
  void TakeCategory(TElementoGPS* category);
  void ShowDetails(TPDAUIEngineCommand&);
  void Ok(TPDAUIEngineCommand&);
  void Cancel();
  void Cancel(TPDAUIEngineCommand&) { Cancel(); }
  // The first load: the title, the reference from the position.
  void FirstLoad();
  // The first "load" event: what the page asks first.
  void FirstLoadEvent();

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* boxBodyHeader = nullptr;
  TPDAUIEngineElement* btnReference = nullptr;
  TPDAUIEngineElement* btnCategory = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* lblFooter = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnDetails = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TGeoCode place;
  DString title;
  int mode;
  DString categoryIds;
  DString nameFilter;
  // The engine's category tree, owned through categoryTree.
  TElementoGPS* rootCategory = nullptr;
  VectorS<TGeoCode> results{10, 10};
  VectorP<TElementoGPS> categoryTree{10, 10, true};
  bool waitingForReference = false;
  TGeoCode reference;
  // A category of the tree (not owned), or null.
  TElementoGPS* currentCategory = nullptr;
  bool shownOnce = false;
  // The copy of the place that the map shows selected.
  std::unique_ptr<TGeoCode> shownOnMap;
  // The engine's request, in mode kAnswerEngine.
  TPlaceRequest request;
};
