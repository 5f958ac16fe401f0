// What the points-of-interest list and the name search keep alike: the
// engine's category tree they pick a category from, the results, the chosen
// place and its copy on the map, the engine's request, and the elements both
// lay out.
#pragma once

#include <memory>

#include "GeoCode.h"
#include "Vectors.h"
#include "pages/AppPage.h"
#include "pages/search/PlaceRequest.h"

class TElementoGPS;
class TPDAUIEngineElementListBox;

class TPoiSearchPage : public TAppPage {
 public:
  ~TPoiSearchPage() override;

  // The place chosen; the opener reads it after the page closed with 1.
  const TGeoCode& ChosenPlace() const { return place; }
  int ResultCount() const { return results.Count(); }

 protected:
  // treeKind and treeFilter: the engine's search for the category tree and
  // its text. The texts are copied.
  TPoiSearchPage(TWayfenApp* app, const char* name, const char* title, int mode, int treeKind,
                 const char* treeFilter);

  // Opens the chooser of the category tree, titled chooserTitle, which
  // answers "changeCategoryEnd"; false when there is no tree to choose from.
  bool OpenCategoryChooser(const DString& chooserTitle);

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* btnCategory = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* lblFooter = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnDetails = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TGeoCode place;
  DString title;
  int mode;
  // The engine's category tree, owned through categoryTree.
  TElementoGPS* rootCategory = nullptr;
  VectorS<TGeoCode> results{10, 10};
  VectorP<TElementoGPS> categoryTree{10, 10, true};
  // A category of the tree (not owned), or null.
  TElementoGPS* currentCategory = nullptr;
  // The copy of the place that the map shows selected.
  std::unique_ptr<TGeoCode> shownOnMap;
  // The engine's request, in mode kAnswerEngine.
  TPlaceRequest request;

 private:
  friend class TTestPeer;
};
