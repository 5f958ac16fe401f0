/*
 * Shows georeferenced raster files on the map, their pixels read by a plug-in chosen by file
 * extension. Abre loads the plug-in, opens and calibrates the map and starts a worker thread. Each
 * Pinta works out the image zone in view, leaves it with Pide as a request and draws the last tile
 * that arrived, so painting does not wait for a download. The worker in Trabaja takes the request,
 * and Descarga fetches it, swaps the tile in and posts a repaint. Request, tile, error and
 * generation are shared by both threads under m_lock; the calibration is fixed before the worker
 * starts and is read without it.
 */
#include "MapaRaster.h"

#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "EngineCallbackSet.h"
#include "EngineClock.h"
#include "EngineRegistrations.h"
#include "FitxUtils.h"
#include "IDC.h"
#include "Idioma.h"
#include "PlugInHost.h"
#include "StringNomFitx.h"
#include "VistaMapa.h"
#include "windows.h"

namespace {

// The plug-in of each kind of map file.
struct TTipoRaster {
  const char* extension;
  const char* plugIn;
};
constexpr TTipoRaster kTipos[] = {{".cwms", "ZuntePlugIn_WMS_CE"}, {".ecw", "ZuntePlugIn_ECW"}};

// Tiles arrived in all maps so far: each tile's generation.
std::atomic<uint64_t> g_tilesLlegados{0};

// The biggest tile side asked for: a screen's worth.
constexpr int32_t kLadoMaximo = 1024;
// A tile download that takes longer fails; closing the map waits for it.
constexpr uint32_t kEsperaDescarga = 15000;

const TTipoRaster* Tipo(const CDString& path) {
  const std::string name = path.Get_str();
  for (const TTipoRaster& tipo : kTipos) {
    const size_t n = std::strlen(tipo.extension);
    // Case is ignored, and a name that is nothing but the extension does not count. The pointer
    // returned is into the constant table, so nobody frees it.
    if (name.size() > n && strcasecmp(name.c_str() + name.size() - n, tipo.extension) == 0) return &tipo;
  }
  return nullptr;
}

// One point of a calibration text: "Pn=x,y,zone,lon,lat".
bool PuntoCalibrado(const std::string& text, const char* key, double& x, double& y, demo::TLonLat& at) {
  const size_t start = text.find(key);
  if (start == std::string::npos) return false;
  char zone[32];
  // The zone is read only to step over it; 31 characters leave room for the terminator. An empty
  // zone stops the scan, so fewer than 5 fields are read and the point is refused.
  return std::sscanf(text.c_str() + start + std::strlen(key), "%lf,%lf,%31[^,],%lf,%lf", &x, &y, zone, &at.lon,
                     &at.lat) == 5;
}

// The zone's pixels as a 32-bit bitmap.
void A32Bits(TPlugInZone& zone, TDibIGformat& out) {
  TDibIG& in = zone.bitmap;
  if (in.BitsPerPixel() == 32) {
    // Takes the pixels over without a copy; the zone is left with what out held.
    out.Swap(in);
    return;
  }
  if (!out.Crea(in.Width(), -in.AbsHeight(), 32)) return;
  for (int y = 0; y < in.AbsHeight(); ++y) {
    const uint8_t* row = in.Row(y);
    for (int x = 0; x < in.Width(); ++x) {
      // An index past the end of the palette falls through to GetPixel instead of reading beyond
      // it.
      if (in.BitsPerPixel() == 8 && row[x] < zone.palette.size()) {
        // Entries hold red, green and blue from the high byte down: 0xFF8000 gives 255, 128, 0.
        const uint32_t c = zone.palette[row[x]];
        out.SetPixel(x, y, TColorIG((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
      } else {
        out.SetPixel(x, y, in.GetPixel(x, y));
      }
    }
  }
}

// The plug-in of the kind: beside the program, else beside this library.
std::unique_ptr<TPlugInHost> CargaPlugIn(const TTipoRaster& tipo, DString& error) {
  std::unique_ptr<TPlugInHost> host = TPlugInHost::Load(tipo.plugIn, error);
  Dl_info info{};
  // dladdr on this function's own address names the library file that holds this code.
  if (host || dladdr(reinterpret_cast<void*>(&CargaPlugIn), &info) == 0 || info.dli_fname == nullptr) return host;
  std::string beside = info.dli_fname;
  const size_t slash = beside.find_last_of('/');
  if (slash == std::string::npos) return host;
  beside = beside.substr(0, slash + 1) + tipo.plugIn;
  // A separate text, so that the caller reports the first failure. When the second try succeeds
  // error may still hold that text: success is told by the pointer, not by error.
  DString besideError;
  host = TPlugInHost::Load(beside.c_str(), besideError);
  return host;
}

// The folder where downloading plug-ins put their tiles until the host has
// read them: "Tiles" in the application-data folder. False when it cannot
// be made.
bool CarpetaTiles(DString& folder) {
  TStringNomFitx path;
  if (!path.Set_Path_AppData()) return false;
  path.cd("Tiles");
  folder = path;
  const TWideText wide(folder);
  // A folder left from an earlier run counts as made.
  return CreateDirectoryW(wide.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Asks the UI thread to repaint the map: a tile came.
class TRepintaMapa : public TBasePostExecute {
 protected:
  void Execute() override { EngineCallbacks().invalidate.Fire(false); }
};

}  // namespace

bool TMapaRaster::EsRaster(const CDString& path) { return Tipo(path) != nullptr; }

// The order matters: time limit and tile folder are set before the map is opened, and calibration
// ends before the thread starts. On failure the result is null.
std::unique_ptr<TMapaRaster> TMapaRaster::Abre(const CDString& path, DString& error) {
  const TTipoRaster* tipo = Tipo(path);
  if (tipo == nullptr) {
    error = TIdiomas::Global().Rellena("{K323}", {DString(path)});
    return nullptr;
  }
  std::unique_ptr<TPlugInHost> host = CargaPlugIn(*tipo, error);
  if (!host) return nullptr;
  host->Downloads().SetTimeout(kEsperaDescarga);
  DString tiles;
  if (!CarpetaTiles(tiles)) {
    error = TIdiomas::Global().NombreMotor("No folder for the map's tiles");
    return nullptr;
  }
  host->SetTempFolder(tiles.Get_str());
  std::unique_ptr<TPlugInMap> map = host->OpenMap(path.Get_str(), error);
  if (!map) return nullptr;
  std::unique_ptr<TMapaRaster> raster(new TMapaRaster(std::move(host), std::move(map)));
  if (!raster->Calibra(path, error)) return nullptr;
  // The thread keeps a bare pointer. Moving the unique_ptr does not move the object, and the
  // destructor joins the thread before the object goes.
  raster->m_worker = std::thread([r = raster.get()] { r->Trabaja(); });
  return raster;
}

TMapaRaster::TMapaRaster(std::unique_ptr<TPlugInHost> host, std::unique_ptr<TPlugInMap> map)
    : m_host(std::move(host)), m_map(std::move(map)) {}

TMapaRaster::~TMapaRaster() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Set under the lock, so that it cannot slip in between the worker's test and its wait and
    // leave the worker asleep for good.
    m_fin = true;
  }
  m_cambio.notify_all();
  // Waits for a fetch in progress. When Calibra failed there is no thread to join.
  if (m_worker.joinable()) m_worker.join();
  // The worker no longer uses the map by now, and the host that opened it still lives.
  m_map.reset();
}

// The ground the image covers, from its calibration's corner points.
bool TMapaRaster::Calibra(const CDString& path, DString& error) {
  std::string text;
  if (!m_host->Calibration(path.Get_str(), text, error)) return false;
  double x0, y0, x1, y1, x2, y2;
  demo::TLonLat p0, p1, p2;
  // P1 must lie right of P0 and P2 below it, which also keeps the divisions that follow from
  // dividing by zero.
  if (!PuntoCalibrado(text, "P0=", x0, y0, p0) || !PuntoCalibrado(text, "P1=", x1, y1, p1) ||
      !PuntoCalibrado(text, "P2=", x2, y2, p2) || x1 - x0 <= 0 || y2 - y0 <= 0 || m_map->Width() <= 0 ||
      m_map->Height() <= 0) {
    error = TIdiomas::Global().Rellena("{K324}", {DString(path)});
    return false;
  }
  // Only P1's longitude and P2's latitude are used, so the image is taken as north up. With P0 at
  // x 100, longitude 2.0, and P1 at x 1100, longitude 2.1, a pixel is 0.0001 degrees and the west
  // edge lies at 1.99. latPorPixel is negative, as rows run southwards.
  const double lonPorPixel = (p1.lon - p0.lon) / (x1 - x0);
  const double latPorPixel = (p2.lat - p0.lat) / (y2 - y0);
  m_surOeste = {p0.lon - x0 * lonPorPixel, p0.lat + (m_map->Height() - y0) * latPorPixel};
  m_norEste = {p0.lon + (m_map->Width() - x0) * lonPorPixel, p0.lat - y0 * latPorPixel};
  // Written as a negation so that NaN from a bad calibration is refused too.
  if (!(m_norEste.lon > m_surOeste.lon && m_norEste.lat > m_surOeste.lat)) {
    error = TIdiomas::Global().Rellena("{K324}", {DString(path)});
    return false;
  }
  return true;
}

// The image pixels under rect, and their size on the screen.
TMapaRaster::TZona TMapaRaster::ZonaVisible(const TRectIG& rect, const TVistaMapa& vista) const {
  // All four corners are needed, since on a turned view any of them may be the westernmost or
  // northernmost.
  const demo::TLonLat corners[4] = {vista.ToWorld(rect.left, rect.top), vista.ToWorld(rect.right, rect.top),
                                    vista.ToWorld(rect.left, rect.bottom), vista.ToWorld(rect.right, rect.bottom)};
  double west = corners[0].lon, east = west, south = corners[0].lat, north = south;
  for (const demo::TLonLat& c : corners) {
    west = std::min(west, c.lon);
    east = std::max(east, c.lon);
    south = std::min(south, c.lat);
    north = std::max(north, c.lat);
  }
  const double w = m_map->Width(), h = m_map->Height();
  const double spanLon = m_norEste.lon - m_surOeste.lon, spanLat = m_norEste.lat - m_surOeste.lat;
  TZona zona;
  // Rounded outwards, with right and bottom inclusive: on 1000 columns, shares 0.2503 to 0.4996
  // give columns 250 to 499.
  zona.left = static_cast<int32_t>(std::floor(std::clamp((west - m_surOeste.lon) / spanLon, 0.0, 1.0) * w));
  zona.right = static_cast<int32_t>(std::ceil(std::clamp((east - m_surOeste.lon) / spanLon, 0.0, 1.0) * w)) - 1;
  zona.top = static_cast<int32_t>(std::floor(std::clamp((m_norEste.lat - north) / spanLat, 0.0, 1.0) * h));
  zona.bottom = static_cast<int32_t>(std::ceil(std::clamp((m_norEste.lat - south) / spanLat, 0.0, 1.0) * h)) - 1;
  // A view wholly west of the map has both shares clamped to 0, giving left 0 and right -1.
  if (zona.right < zona.left || zona.bottom < zona.top) return TZona();
  const TRectIG shown = Pantalla(zona, vista);
  // A zone that shows larger than the limit is asked for at the limit, and Pinta stretches it.
  zona.width = std::clamp(shown.Width(), 1, kLadoMaximo);
  zona.height = std::clamp(shown.Height(), 1, kLadoMaximo);
  return zona;
}

// Where the zone's pixels lie on the screen (its bounds when turned).
TRectIG TMapaRaster::Pantalla(const TZona& zona, const TVistaMapa& vista) const {
  const double spanLon = m_norEste.lon - m_surOeste.lon, spanLat = m_norEste.lat - m_surOeste.lat;
  const double w = m_map->Width(), h = m_map->Height();
  const double west = m_surOeste.lon + zona.left / w * spanLon;
  // One is added because right is the last column of the zone, not the one after it.
  const double east = m_surOeste.lon + (zona.right + 1) / w * spanLon;
  const double north = m_norEste.lat - zona.top / h * spanLat;
  const double south = m_norEste.lat - (zona.bottom + 1) / h * spanLat;
  double x[4], y[4];
  vista.ToScreen({west, north}, x[0], y[0]);
  vista.ToScreen({east, north}, x[1], y[1]);
  vista.ToScreen({west, south}, x[2], y[2]);
  vista.ToScreen({east, south}, x[3], y[3]);
  auto bound = [](const double* v, bool high) {
    const double b = high ? *std::max_element(v, v + 4) : *std::min_element(v, v + 4);
    // The clamp keeps the rounded value within int when the view is zoomed far in.
    return static_cast<int>(std::lround(std::clamp(b, -1e6, 1e6)));
  };
  return TRectIG(bound(x, false), bound(y, false), bound(x, true), bound(y, true));
}

void TMapaRaster::Pinta(IDC& dc, const TRectIG& rect, const TVistaMapa& vista) {
  // Comes before the lock, as Pide takes the same mutex and a std::mutex cannot be locked twice by
  // one thread.
  Pide(ZonaVisible(rect, vista));
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_tile.IsEmpty()) return;
  // Placed by the tile's own zone, not the one just asked for, so an older tile still lies on its
  // true ground until the new one arrives.
  dc.StretchDIBits(Pantalla(m_zonaTile, vista), TRectIG(0, 0, m_tile.Width(), m_tile.AbsHeight()), &m_tile);
}

DString TMapaRaster::UltimoError() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_error;
}

bool TMapaRaster::HayTile() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return !m_tile.IsEmpty();
}

uint64_t TMapaRaster::Generacion() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_generacion;
}

// Asks the worker for the zone unless it has it, fetches it, or tried it.
void TMapaRaster::Pide(const TZona& zona) {
  if (zona.Vacia()) return;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // m_enCurso keeps its zone after the fetch ends, so a zone just fetched, or just failed, is
    // not asked for again until the worker has taken another.
    if (zona == m_enCurso || (m_hayPedida && zona == m_pedida)) return;
    // There is one slot: a newer zone replaces one still waiting, so views passed over while
    // moving are not downloaded.
    m_pedida = zona;
    m_hayPedida = true;
  }
  m_cambio.notify_all();
}

void TMapaRaster::Trabaja() {
  for (;;) {
    TZona zona;
    {
      std::unique_lock<std::mutex> lock(m_lock);
      m_cambio.wait(lock, [this] { return m_fin || m_hayPedida; });
      // Tested before the request, so closing drops a zone that is still waiting.
      if (m_fin) return;
      zona = m_pedida;
      // Changed in the same locked step as m_hayPedida, so Pide sees the zone either as waiting or
      // as in progress, with no gap in which to ask twice.
      m_enCurso = zona;
      m_hayPedida = false;
    }
    Descarga(zona);
  }
}

void TMapaRaster::Descarga(const TZona& zona) {
  TPlugInZone out;
  DString error;
  TDibIGformat tile;
  // Runs without the lock, so painting goes on during a slow download.
  const bool done = m_map->Zone(zona.left, zona.right, zona.top, zona.bottom, zona.width, zona.height, out, error);
  if (done) A32Bits(out, tile);
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!done || tile.IsEmpty()) {
      // The previous tile stays and goes on being drawn.
      m_error = error.IsEmpty() ? TIdiomas::Global().NombreMotor("The map's zone could not be read") : error;
      return;
    }
    // The old pixels pass to the local tile, which is destroyed after the lock is released.
    m_tile.Swap(tile);
    m_zonaTile = zona;
    // The counter is common to all maps, so no two tiles share a number, and TCapaMapa can tell a
    // new map's tile from a closed one's even at the same address.
    m_generacion = ++g_tilesLlegados;
    m_error = "";
    // Asked under the lock: whoever sees the tile finds its repaint queued.
    TBasePostExecute::Post(new TRepintaMapa);
  }
}
