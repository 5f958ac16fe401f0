/*
 * Builds and owns the tree of data objects: tracks, routes, waypoints, maps, online sources and
 * friends, filled from the demo world, with a separate tree of POIs. Bare pointers to the folders,
 * the animated track and the last opened map are kept beside the tree, and their getters answer
 * null once ElementoGPS_EsValido no longer knows the object. Items of remote groups may come
 * later: ObtenHijos files a request in a locked table, and a queued TEntregaHijos or
 * EntregaPendientes takes it out, has the group receive its items and calls the page back.
 */
#include "DatosZuntemap.h"

#include <map>
#include <mutex>
#include <string>

#include "CjtoFotos.h"
#include "DemoWorld.h"
#include "EngineClock.h"
#include "FitxUtils.h"
#include "GPSSimulado.h"
#include "Idioma.h"
#include "LogWriter.h"
#include "MapaRaster.h"
#include "ServicioLugares.h"
#include "StringNomFitx.h"

namespace {

enum { kTracks, kRutas, kBalizas, kMapas, kAmigos };
// The cell of a folder in the skin's strip of object icons.
constexpr int kIconoCarpeta = 9;

TTrackRutaBase* MakeTrack(TTipoObjetoGPS tipo, const demo::TTrackData& data) {
  TTrackRutaBase* track = new TTrackRutaBase(tipo, data.name.c_str());
  // The kind is part of the origin, so a track and a route that share a name still get different
  // origins.
  track->SetOrigen(((tipo == kTipoTrack ? "demo track " : "demo route ") + data.name).c_str());
  for (const demo::TTrackSample& s : data.samples)
    track->AnyadePunto(TPuntoCoord(s.position.lon, s.position.lat, s.alt), s.time);
  track->Activate();
  return track;
}

// Makes a folder whose name GetName passes through the translations, since it is marked as the
// engine's own. The root owns the folder once it is added; the returned pointer is only for
// reaching it.
TElementoGPS* MakeFolder(TElementoGPS* root, const char* name, int icon) {
  TElementoGPS* folder = new TElementoGPS(kTipoCarpeta, name);
  folder->SetNombreDelMotor();
  folder->SetIcon(icon);
  root->AnyadeHijo(folder);
  return folder;
}

TElementoGPS* MakeOnline() {
  TRemoteProvider* provider = new TRemoteProvider("Demo online");
  provider->SetNombreDelMotor();
  for (TRemoteGroup* group : {new TRemoteGroup("Webcams", {"Harbour webcam", "Castle webcam"}),
                              new TRemoteGroup("Weather stations", {"Portavella station", "Brenna station"})}) {
    group->SetNombreDelMotor();
    provider->AnyadeHijo(group);
  }
  return provider;
}

void AddFriends(TElementoGPS* folder) {
  const demo::TDemoWorld& world = demo::World();
  // The fixed indexes need a demo world with at least six waypoints, and a first track with at
  // least one sample.
  const demo::TLonLat park = world.waypoints[4].position;
  TFriend* ana = new TFriend("Ana", TPuntoCoord(park.lon, park.lat));
  TFriendChat* chat = ana->GetChat();
  // The chat is dated from the first sample of the first demo track, so its messages fall at t, t
  // + 60 and t + 300 and keep their order.
  const int64_t t = world.tracks[0].samples[0].time;
  chat->AnyadeMensaje("Meet at the park gate?", false, t, 1);
  chat->AnyadeMensaje("On my way", true, t + 60, 2);
  chat->AnyadeMensaje("I am by the pond", false, t + 300, 1);
  // Each made again at every start: its origin lets a delete stay.
  for (int i = 0; i < chat->getNumMessages(); ++i) {
    chat->GetMsgAt(i)->SetOrigen(("demo message Ana " + std::to_string(i + 1)).c_str());
  }
  folder->AnyadeHijo(ana);
  const demo::TLonLat square = world.waypoints[5].position;
  folder->AnyadeHijo(new TFriend("Marc", TPuntoCoord(square.lon, square.lat)));
}

// The castle's picture and note, when the demo world's pictures are
// installed beside the program.
void AdjuntosDemo(TElementoGPS* waypoints) {
  TBaliza* castle = nullptr;
  for (int i = 0; i < waypoints->NumHijos(); ++i) {
    // The cast relies on the folder holding only waypoints at this point of BuildTree. If two were
    // named Castle, the later one would be taken.
    if (waypoints->Hijo(i)->Name().Strcmp("Castle") == 0) castle = static_cast<TBaliza*>(waypoints->Hijo(i));
  }
  const DString folder = CarpetaFotosDemo();
  if (castle == nullptr || folder.IsEmpty()) return;
  const struct {
    const char* file;
    const char* text;
  } kAdjuntos[] = {{"Castle walls.jpg", "Castle walls"}, {"Castle.txt", "About the castle"}};
  for (const auto& a : kAdjuntos) {
    TStringNomFitx file;
    file.Set_Path_y_Fitx(folder.Get_str(), a.file);
    // Each file is checked by itself, so one of the two can be attached when the other is missing.
    if (TFitxUtils::Verifica_Existencia_Archivo(file)) castle->AnyadeAdjunto(file.Get_str(), a.text);
  }
}

}  // namespace

// The fetches waiting for their items, by request number. Shared with the
// queued deliveries, which may outlive the store.
struct TDatos_Zuntemap::TPendientes {
  struct TPeticion {
    // Used only as a mark: it is compared in ObtenHijos_ClosedView and handed back to the
    // callback, but not read through here.
    void* page;
    // Not owned. The group can be deleted while the request waits, so it is checked again before
    // the delivery.
    TRemoteGroup* group;
    TCallbackHijosCambiados callback;
  };
  std::mutex lock;
  // Ordered by request number, so the first entry is the oldest request still waiting.
  std::map<int, TPeticion> peticiones;
  int siguiente = 1;
};

namespace {

// Delivers one pending fetch on the main thread's beat.
class TEntregaHijos : public TBasePostExecute {
 public:
  // Holds a share of the table and a number instead of a pointer to the store, so it can still run
  // after the store is destroyed.
  TEntregaHijos(std::shared_ptr<TDatos_Zuntemap::TPendientes> pendientes, int id)
      : m_pendientes(std::move(pendientes)), m_id(id) {}

 protected:
  void Execute() override;

 private:
  std::shared_ptr<TDatos_Zuntemap::TPendientes> m_pendientes;
  int m_id;
};

}  // namespace

// The tree must be built before the rasters are opened, because AbreRastersDemo walks the children
// of the maps folder.
TDatos_Zuntemap::TDatos_Zuntemap() : m_pendientes(std::make_shared<TPendientes>()) {
  BuildTree();
  RegistraVivo(true);
  AbreRastersDemo(CarpetaMapasDemo());
}

TDatos_Zuntemap::~TDatos_Zuntemap() {
  RegistraVivo(false);
  {
    std::lock_guard<std::mutex> guard(m_pendientes->lock);
    // Deliveries still in the queue keep the table alive through their own pointer. With the table
    // emptied they find no request and return without touching the tree deleted below.
    m_pendientes->peticiones.clear();
  }
  // This also deletes the folders in m_carpetas, which are children of the root, so they must not
  // be deleted one by one.
  if (ElementoGPS_EsValido(m_raiz)) delete m_raiz;
  if (ElementoGPS_EsValido(m_raizPOIs)) delete m_raizPOIs;
}

TElementoGPS* TDatos_Zuntemap::GetRaizPOIs() {
  // Made on the first request, and made again if the tree has been deleted since.
  if (!ElementoGPS_EsValido(m_raizPOIs)) m_raizPOIs = CreaArbolPOIs();
  return m_raizPOIs;
}

// Fills the tree in the order in which the folders appear under the root. m_carpetas only points
// at folders that the root owns, and its indexes follow the enum at the top, not the order in the
// tree.
void TDatos_Zuntemap::BuildTree() {
  const demo::TDemoWorld& world = demo::World();
  m_raiz = new TElementoGPS(kTipoCarpeta, "Data");
  m_raiz->SetNombreDelMotor();
  m_carpetas[kTracks] = MakeFolder(m_raiz, "Tracks", 1);
  m_carpetas[kRutas] = MakeFolder(m_raiz, "Routes", 3);
  m_carpetas[kBalizas] = MakeFolder(m_raiz, "Waypoints", 2);
  // The maps folder has a class of its own, so the steps of MakeFolder are written out here,
  // without an icon.
  m_carpetas[kMapas] = new TManagerFiles("Maps");
  m_carpetas[kMapas]->SetNombreDelMotor();
  m_raiz->AnyadeHijo(m_carpetas[kMapas]);
  m_raiz->AnyadeHijo(MakeOnline());
  m_carpetas[kAmigos] = MakeFolder(m_raiz, "Friends", 25);
  for (const demo::TTrackData& track : world.tracks)
    m_carpetas[kTracks]->AnyadeHijo(MakeTrack(kTipoTrack, track));
  for (const demo::TTrackData& route : world.routes)
    m_carpetas[kRutas]->AnyadeHijo(MakeTrack(kTipoRuta, route));
  // Links the first route with the first track. This must come after both folders are filled; with
  // either one empty, Hijo(0) is null and Enlaza refuses the pair.
  TTablaLinksElemGPS::Enlaza(m_carpetas[kRutas]->Hijo(0), m_carpetas[kTracks]->Hijo(0));
  for (const demo::TWaypointData& w : world.waypoints) {
    TBaliza* waypoint = new TBaliza(w.name.c_str(), TPuntoCoord(w.position.lon, w.position.lat, w.alt));
    waypoint->SetOrigen(("demo waypoint " + w.name).c_str());
    waypoint->Activate();
    m_carpetas[kBalizas]->AnyadeHijo(waypoint);
  }
  AdjuntosDemo(m_carpetas[kBalizas]);
  // A waypoint the engine keeps for itself: in the tree but not shown.
  TBaliza* lastStop = new TBaliza("Last stop", TPuntoCoord(1.0100, 40.0020));
  lastStop->SetHidden(true);
  m_carpetas[kBalizas]->AnyadeHijo(lastStop);
  for (const demo::TMapEntry& m : world.maps) {
    TMapaFichero* map = new TMapaFichero(m.name.c_str(), m.file.c_str(), m.raster, m.southWest, m.northEast);
    map->SetOrigen(("demo map " + m.name).c_str());
    map->Activate();
    m_carpetas[kMapas]->AnyadeHijo(map);
  }
  AddFriends(m_carpetas[kAmigos]);
}

TElementoGPS* TDatos_Zuntemap::GetRaiz() const { return ElementoGPS_EsValido(m_raiz) ? m_raiz : nullptr; }

TElementoGPS* TDatos_Zuntemap::GetCarpetaTracks() const {
  return ElementoGPS_EsValido(m_carpetas[kTracks]) ? m_carpetas[kTracks] : nullptr;
}

TElementoGPS* TDatos_Zuntemap::GetCarpetaRutas() const {
  return ElementoGPS_EsValido(m_carpetas[kRutas]) ? m_carpetas[kRutas] : nullptr;
}

TElementoGPS* TDatos_Zuntemap::GetRaizBalizas() const {
  return ElementoGPS_EsValido(m_carpetas[kBalizas]) ? m_carpetas[kBalizas] : nullptr;
}

TElementoGPS* TDatos_Zuntemap::GetCarpetaMapas() const {
  return ElementoGPS_EsValido(m_carpetas[kMapas]) ? m_carpetas[kMapas] : nullptr;
}

TElementoGPS* TDatos_Zuntemap::GetCarpetaAmigos() const {
  return ElementoGPS_EsValido(m_carpetas[kAmigos]) ? m_carpetas[kAmigos] : nullptr;
}

// Makes an empty object of one of four kinds, already marked as modified, and answers null for any
// other kind. With a live parent the tree owns the result; without one it belongs to the caller.
TElementoGPS* TDatos_Zuntemap::CreaElementoGPS(int tipo, TElementoGPS* parent) {
  TElementoGPS* obj = nullptr;
  if (tipo == kTipoBaliza) obj = new TBaliza("Waypoint");
  if (tipo == kTipoTrack) obj = new TTrackRutaBase(kTipoTrack, "Track");
  if (tipo == kTipoRuta) obj = new TTrackRutaBase(kTipoRuta, "Route");
  if (tipo == kTipoCarpeta) {
    obj = new TElementoGPS(kTipoCarpeta, "Folder");
    obj->SetIcon(kIconoCarpeta);
  }
  if (obj == nullptr) return nullptr;
  obj->SetModified(true);
  if (ElementoGPS_EsValido(parent)) parent->AnyadeHijo(obj);
  return obj;
}

void TDatos_Zuntemap::SetAnimacion(TElementoGPS* track, int64_t time) {
  // Only a live track or route can be animated. Anything else, null included, clears the
  // animation, while the time is stored in either case.
  const bool isTrack = ElementoGPS_EsValido(track) &&
                       (track->GetTipo() == kTipoTrack || track->GetTipo() == kTipoRuta);
  m_animacion = isTrack ? track : nullptr;
  m_tiempoAnimacion = time;
}

TElementoGPS* TDatos_Zuntemap::GetAnimationTrack() const {
  return ElementoGPS_EsValido(m_animacion) ? m_animacion : nullptr;
}

// Lists the children that obj has now and answers whether more will follow. For a remote group
// without its items, a null callback makes the group receive them within this call. With a
// callback the request is queued, the answer is true, and the callback tells the page when to ask
// again.
bool TDatos_Zuntemap::ObtenHijos(TElementoGPS* obj, VectorP<TElementoGPS>* children,
                                 TObtenHijosParams& params, TCallbackHijosCambiados callback,
                                 void* page) {
  // Set before the validity check, so the caller finds -1 here even when the object is gone.
  params.valores[2] = -1;
  if (!ElementoGPS_EsValido(obj)) return false;
  bool pending = false;
  if (obj->GetTipo() == kTipoRemoteGroup) {
    TRemoteGroup* group = static_cast<TRemoteGroup*>(obj);
    if (!group->Recibido() && callback == nullptr) group->RecibeItems();
    if (!group->Recibido()) {
      int id;
      {
        // The number is taken and the entry stored under one lock, so two requests cannot share a
        // number. The lock is released before the delivery is posted.
        std::lock_guard<std::mutex> guard(m_pendientes->lock);
        id = m_pendientes->siguiente++;
        m_pendientes->peticiones[id] = {page, group, callback};
      }
      TBasePostExecute::Post(new TEntregaHijos(m_pendientes, id));
      pending = true;
    }
  }
  if (children != nullptr)
    for (int i = 0; i < obj->NumHijos(); ++i) children->Insert(obj->Hijo(i));
  return pending;
}

// Drops the requests that still wait for a closed page, so their callbacks are not called with it.
// The queued deliveries are left alone; they will look for their number and find nothing.
void TDatos_Zuntemap::ObtenHijos_ClosedView(void* page) {
  std::lock_guard<std::mutex> guard(m_pendientes->lock);
  for (auto it = m_pendientes->peticiones.begin(); it != m_pendientes->peticiones.end();) {
    if (it->second.page == page)
      it = m_pendientes->peticiones.erase(it);
    else
      ++it;
  }
}

// Serves the waiting requests at once, oldest first, without waiting for the queue. The result
// counts the groups that received items; a request whose group is gone is dropped and not counted.
int TDatos_Zuntemap::EntregaPendientes() {
  int delivered = 0;
  for (;;) {
    // The request is copied out and erased under the lock, but served after the lock is released.
    // The callback may call ObtenHijos, which takes the same mutex and would otherwise block for
    // good. Looking at the table afresh on each turn also serves requests added by a callback.
    TPendientes::TPeticion peticion{};
    {
      std::lock_guard<std::mutex> guard(m_pendientes->lock);
      if (m_pendientes->peticiones.empty()) return delivered;
      peticion = m_pendientes->peticiones.begin()->second;
      m_pendientes->peticiones.erase(m_pendientes->peticiones.begin());
    }
    if (!ElementoGPS_EsValido(peticion.group)) continue;
    peticion.group->RecibeItems();
    ++delivered;
    if (peticion.callback != nullptr) peticion.callback(peticion.page, peticion.group);
  }
}

void TEntregaHijos::Execute() {
  TDatos_Zuntemap::TPendientes::TPeticion peticion{};
  {
    std::lock_guard<std::mutex> guard(m_pendientes->lock);
    auto found = m_pendientes->peticiones.find(m_id);
    // No entry means that the page closed, the store was destroyed or EntregaPendientes was
    // quicker.
    if (found == m_pendientes->peticiones.end()) return;
    peticion = found->second;
    // Erased before it is served, so no other path can deliver the same request a second time.
    m_pendientes->peticiones.erase(found);
  }
  if (!ElementoGPS_EsValido(peticion.group)) return;
  peticion.group->RecibeItems();
  if (peticion.callback != nullptr) peticion.callback(peticion.page, peticion.group);
}

void TDatos_Zuntemap::GetSatelites(DString& texto1, DString& texto2, uint8_t& cielo, uint8_t& segundo,
                                   float& precision) const {
  const TGPSSimulado& gps = TGPSSimulado::Global();
  // A running simulator is not enough for a fix. With fixState below 2, cielo is already 1 but the
  // precision stays 0; from 2 upwards the precision is 1.5.
  const bool fix = gps.Running() && gps.Posicion().fixState >= 2;
  texto1 = gps.TextoSatelites();
  texto2 = "";
  cielo = gps.Running() ? 1 : 0;
  segundo = 0;
  precision = fix ? 1.5f : 0.0f;
}

// Opens a raster file and adds it to the maps folder as an active map, answering 1, or 0 when
// there is no folder or the file cannot be opened. The map is created only after the raster has
// opened, so a failure leaves the tree unchanged.
int TDatos_Zuntemap::PonMapaRaster(const CDString& path, DString& error) {
  TElementoGPS* maps = GetCarpetaMapas();
  if (maps == nullptr) {
    error = TIdiomas::Global().NombreMotor("No folder for maps");
    return 0;
  }
  std::unique_ptr<TMapaRaster> raster = TMapaRaster::Abre(path, error);
  if (!raster) return 0;
  const TStringNomFitx name(path);
  TMapaFichero* map =
      new TMapaFichero(name.nom_fitx_ext().Get_str(), path.Get_str(), true, raster->SurOeste(), raster->NorEste());
  map->SetRaster(std::move(raster));
  map->Activate();
  maps->AnyadeHijo(map);
  // Only remembered, not owned: the maps folder owns the map, and UltimoAbierto answers null after
  // it is deleted.
  m_ultimoAbierto = map;
  return 1;
}

TElementoGPS* TDatos_Zuntemap::UltimoAbierto() const {
  return ElementoGPS_EsValido(m_ultimoAbierto) ? m_ultimoAbierto : nullptr;
}

// Gives the raster maps in the folder their pictures from files in the given directory and returns
// how many were opened. Maps that already have a raster are passed over, so a second call tries
// only those still without one.
int TDatos_Zuntemap::AbreRastersDemo(const CDString& folder) {
  TElementoGPS* maps = GetCarpetaMapas();
  if (maps == nullptr || folder.IsEmpty()) return 0;
  int opened = 0;
  for (int i = 0; i < maps->NumHijos(); ++i) {
    // The kind is checked before the cast, as the folder can hold objects other than maps.
    if (maps->Hijo(i)->GetTipo() != kTipoMapa) continue;
    auto* map = static_cast<TMapaFichero*>(maps->Hijo(i));
    if (!map->EsRaster() || map->Raster() != nullptr) continue;
    TStringNomFitx file;
    file.Set_Path_y_Fitx(folder.Get_str(), map->Fichero().Get_str());
    if (!TFitxUtils::Verifica_Existencia_Archivo(file)) continue;
    DString error;
    std::unique_ptr<TMapaRaster> raster = TMapaRaster::Abre(file, error);
    if (!raster) {
      // A file that cannot be opened is logged and the loop goes on. Its map stays in the folder
      // without a raster.
      DString line("Demo map not shown: ");
      line << error;
      LogLine(line.Get_str());
      continue;
    }
    map->SetRaster(std::move(raster));
    ++opened;
  }
  return opened;
}

// Answers an empty string when the program's own folder cannot be found, which AbreRastersDemo
// takes as nothing to open.
DString CarpetaMapasDemo() {
  TStringNomFitx folder;
  if (!folder.Set_Path_Exe()) return DString();
  folder.cd("symbols");
  folder.cd("maps");
  return folder;
}

DString CarpetaMuestras() {
  TStringNomFitx folder;
  if (!folder.Set_Path_Exe()) return DString();
  folder.cd("symbols");
  folder.cd("samples");
  return folder;
}
