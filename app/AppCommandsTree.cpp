// Tree: the data tree, the photos, the properties of an object, the
// current track and the show-in-map page.
#include "AppCommands.h"

#include "CamposGrafica.h"
#include "CjtoFotos.h"
#include "ComandasZuntemap.h"
#include "ElementosGPS.h"
#include "GeoCode.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "pages/tree/PageProperties3.h"
#include "pages/tree/PageShowInMap.h"

namespace {

// The properties page edits, in the editor's first mode; the current
// track has a mode of its own.
constexpr int kPropertiesMode = 0;
constexpr int kCurrentTrackMode = 7;
// The menu text that names the current track.
constexpr int kCurrentTrackTitle = 1011;
// What the current track's chart stretch is set to: the whole track.
constexpr float kWholeTrack = -2.0f;

}  // namespace

// The data tree of the command: the whole tree (with its root line) for
// the data command, the engine's collection of the kind for the others.
bool TWayfenAppCommands::OpenDataTree(int& result) {
  TVisor_ZuntemapPocket* view = MapView();
  TElementoGPS* root = nullptr;
  const bool whole = m_record.idComanda == kCmdData;
  if (view != nullptr) {
    TDatos_Zuntemap& data = *view->GetDatos();
    switch (m_record.idComanda) {
      case kCmdData: root = view->GetDataObject(); break;
      case kCmdWaypoints: root = data.GetRaizBalizas(); break;
      case kCmdTracks: root = data.GetCarpetaTracks(); break;
      case kCmdRoutes: root = data.GetCarpetaRutas(); break;
      case kCmdMaps: root = data.GetCarpetaMapas(); break;
      case kCmdPointsOfInterest: root = data.GetRaizPOIs(); break;
      default: break;
    }
  }
  OpenTreePage(root, whole);
  result = 1;
  return true;
}

// The photo folder read again, then its pictures in the data tree.
bool TWayfenAppCommands::OpenPhotosTree(int& result) {
  TVisor_ZuntemapPocket* view = MapView();
  TElementoGPS* root = nullptr;
  if (view != nullptr) {
    view->OpenPhotoFolder();
    root = view->GetCjtoFotos().GetItemSimple();
  }
  OpenTreePage(root, false);
  result = 1;
  return true;
}

void TWayfenAppCommands::OpenTreePage(TElementoGPS* root, bool whole) {
  DString title;
  if (!whole && m_app.engineInterface.NomComanda(m_record.idComanda, title)) {
    m_app.engineInterface.Sustituye_Id_Idioma(title);
  }
  OpenPageWithReply(std::make_unique<TPageArbolDeDatos>(&m_app, root, TPageArbolDeDatos::kBrowse, nullptr,
                                                        false, title.Get_str(), whole));
}

// The name filter of the data tree nearest the top.
bool TWayfenAppCommands::FilterDataTree(int& result) {
  TPDAUIEngine& engine = *m_app.Engine();
  for (int i = engine.PageCount() - 1; i >= 0; --i) {
    auto* tree = dynamic_cast<TPageArbolDeDatos*>(engine.PageAt(i));
    if (tree == nullptr) continue;
    TPDAUIEngineCommand event(nullptr, "filterSelect", m_reply != nullptr ? m_reply->data : nullptr);
    tree->OnCommand(event);
    // Done only where a tree took it: without one nothing was filtered.
    result = 1;
    break;
  }
  return true;
}

bool TWayfenAppCommands::OpenObjectProperties(int& result) {
  TElementoGPS* object = MapView() != nullptr ? MapView()->GetObjetoSeleccionado() : nullptr;
  if (object == nullptr) {
    Answer(0);
    return true;
  }
  return OpenPageOnTop(std::make_unique<TPageProperties3>(&m_app, object, kPropertiesMode), result);
}

bool TWayfenAppCommands::ShowCurrentTrack(int& result) {
  TValCampo value;
  m_app.engineInterface.Retorna_Val_Campo_Global(kCampoTrackGrafica, value, false, false);
  auto* track = static_cast<TElementoGPS*>(value.objeto);
  if (track == nullptr || !ElementoGPS_EsValido(track) || track->GetTipo() != kTipoTrack) {
    Answer(0);
    return true;
  }
  auto* driven = static_cast<TTrackRutaBase*>(track);
  driven->graficaDesde = kWholeTrack;
  driven->graficaHasta = kWholeTrack;
  const DString title = m_app.engineInterface.Get_Idioma_Menu(kCurrentTrackTitle);
  result = m_app.ShowProperties(track, kCurrentTrackMode, m_reply, title.Get_str());
  return true;
}

bool TWayfenAppCommands::ShowSelectedInMap(int& result) {
  result = ShowInMap(MapView() != nullptr ? MapView()->GetObjetoSeleccionado() : nullptr);
  return true;
}

bool TWayfenAppCommands::ShowHomeInMap(int& result) {
  if (TGeoCode* home = m_app.engineInterface.GetHomeGeocode()) {
    result = ShowInMap(home);
    return true;
  }
  NoHomeBox();
  return true;
}

// Modal where the engine runs modal loops: the caller hears the page's
// result once it closed.
int TWayfenAppCommands::ShowInMap(TElementoGPS* place) {
  TPDAUIEngine& engine = *m_app.Engine();
  auto page = std::make_unique<TPageShowInMap>(&m_app, place);
  if (engine.modalLoop == 0) {
    OpenPageWithReply(std::move(page));
    return 1;
  }
  int result = 0;
  {
    TPDAUIEngineElementPage::Watch alive(page.get());
    result = engine.ShowModal(page.get());
    // What ran while it showed may have freed it already.
    if (!alive.PageAlive()) static_cast<void>(page.release());
  }
  Answer(result);
  return result;
}
