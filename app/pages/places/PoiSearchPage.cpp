/*
 * Fetches the engine's category tree when the page is made and opens a chooser over it on request.
 * The chooser works on the page's own tree through rootCategory, so categoryTree must stay
 * unchanged while it is open.
 */
#include "PoiSearchPage.h"

#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "PlaceChooser.h"
#include "PoiList.h"
#include "WayfenApp.h"

TPoiSearchPage::TPoiSearchPage(TWayfenApp* appIn, const char* name, const char* titleIn, int modeIn,
                               int treeKind, const char* treeFilter)
    : TAppPage(appIn, name),
      title(titleIn != nullptr ? titleIn : ""),
      mode(modeIn),
      request(appIn->EngineDoor(), modeIn == poi_list::kAnswerEngine) {
  // Only the tree is wanted from this search; the places it finds go to scratch and are dropped.
  VectorS<TGeoCode> scratch;
  const TGeoCode none;
  app->EngineDoor().GetProximityPOIS(treeKind, nullptr, 0, none, treeFilter != nullptr ? treeFilter : "",
                                     &categoryTree, &scratch);
  // An empty answer leaves rootCategory null, and OpenCategoryChooser then returns false.
  if (categoryTree.Count() > 0) rootCategory = categoryTree.At(0);
}

// Defined here because destroying the owned categories needs the full TElementoGPS type, which the
// header only declares.
TPoiSearchPage::~TPoiSearchPage() = default;

bool TPoiSearchPage::OpenCategoryChooser(const DString& chooserTitle) {
  auto tree = place_chooser::NewCategoryChooser(app, rootCategory, chooserTitle);
  if (tree == nullptr) return false;
  tree->returnEvent = TPDAUIEngineCommand(nullptr, "changeCategoryEnd");
  engine->OpenPage(std::move(tree));
  return true;
}
