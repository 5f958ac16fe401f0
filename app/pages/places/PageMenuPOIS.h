// The points of interest of one category around a reference place, nearest
// first. The user may change the reference (through the place chooser) and
// the category; "ok" acts on the chosen place by the page's mode.
#pragma once

#include "PDAUIEngineEventName.h"
#include "PoiSearchPage.h"

class TPageMenuPOIS : public TPoiSearchPage {
 public:
  enum Mode : int { kGoThere = 0, kAnswerEngine = 1, kHandBack = 2, kSelectOnMap = 3, kGoThereCategories = 4 };
  // categoryIds: decimal ids joined by "," (mode 4). The texts are copied.
  TPageMenuPOIS(TWayfenApp* app, const char* title, int mode, const char* nameFilter, const char* categoryIds);

  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The place chosen by "ok" is of the kind POI.
  const TGeoCode& Reference() const { return reference; }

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

  TPDAUIEngineElement* boxBodyHeader = nullptr;
  TPDAUIEngineElement* btnReference = nullptr;
  DString categoryIds;
  DString nameFilter;
  bool waitingForReference = false;
  TGeoCode reference;
  bool shownOnce = false;
};
