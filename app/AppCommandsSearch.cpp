// Search: the address, map-pick and course-and-distance search pages.
#include "AppCommands.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "pages/search/PageMenuAddress.h"
#include "pages/search/PageMenuChooseWithMap.h"
#include "pages/search/PageMenuGotoByCourseAndDistance.h"

// Opens the search pages for an address, a point picked on the map, and a course with a distance.
// The command's id decides whether the first two set the home place or go to the one found. The
// address opener runs its map check first and opens its page on the engine itself, while the
// others go through OpenPageWithReply.
bool TWayfenAppCommands::OpenAddressPage(int& result) {
  if (CheckAddressMap(result)) return true;
  const bool home = m_record.idComanda == kCmdAddressDestination;
  auto page = std::make_unique<TPageMenuAddress>(
      &m_app, "", home ? TPageMenuAddress::kSetHome : TPageMenuAddress::kGoThere);
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  // A page that sets home is opened with no host; only the go-there page gets m_host.
  m_app.Engine()->OpenPage(std::move(page), home ? nullptr : m_host);
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenChooseWithMapPage(int& result) {
  DString name;
  m_app.engineInterface.NomComanda(m_record.idComanda, name);
  m_app.engineInterface.Sustituye_Id_Idioma(name);
  const bool home = m_record.idComanda == kCmdDestinationOnMap;
  return OpenPageWithReply(
      std::make_unique<TPageMenuChooseWithMap>(
          &m_app, name.Get_str(), home ? TPageMenuChooseWithMap::kSetHome : TPageMenuChooseWithMap::kGoThere),
      result);
}

bool TWayfenAppCommands::OpenCourseAndDistancePage(int& result) {
  return OpenPageWithReply(
      std::make_unique<TPageMenuGotoByCourseAndDistance>(&m_app, TPageMenuGotoByCourseAndDistance::kGoThere),
      result);
}
