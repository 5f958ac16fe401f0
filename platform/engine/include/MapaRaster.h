// A raster map opened through the plug-in of its kind: where it lies on the
// ground, and the tile of the part of it that a paint shows. Tiles are
// fetched on a worker thread; a paint never waits for one, it draws the
// latest tile that arrived and the view is repainted when the next comes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "DString.h"
#include "DemoWorld.h"
#include "DibIGformat.h"
#include "RectIG.h"

class IDC;
class TPlugInHost;
class TPlugInMap;
struct TVistaMapa;

class TMapaRaster {
 public:
  // Whether the file is of a kind a plug-in opens (".cwms", ".ecw").
  static bool EsRaster(const CDString& path);
  // Loads the plug-in of the file's kind and opens the map; null with the
  // reason in error.
  static std::unique_ptr<TMapaRaster> Abre(const CDString& path, DString& error);
  // Stops the worker (waiting for a download under way) and closes the map.
  ~TMapaRaster();
  TMapaRaster(const TMapaRaster&) = delete;
  TMapaRaster& operator=(const TMapaRaster&) = delete;

  demo::TLonLat SurOeste() const { return m_surOeste; }
  demo::TLonLat NorEste() const { return m_norEste; }
  // Draws the tile of the part of the map inside rect as far as it has
  // arrived, and asks for it when it is not the one wanted. Never waits.
  void Pinta(IDC& dc, const TRectIG& rect, const TVistaMapa& vista);
  // The reason the latest zone failed; empty after one that came.
  DString UltimoError() const;
  // Whether a tile arrived.
  bool HayTile() const;
  // Changes whenever a tile arrives, and differs between the tiles of any
  // two maps (0 before the first): what Pinta draws for a view is the same
  // while it stays.
  uint64_t Generacion() const;

  // An inclusive rectangle of image pixels and the size wanted for it.
  struct TZona {
    int32_t left = 0, right = -1, top = 0, bottom = -1, width = 0, height = 0;
    bool operator==(const TZona& o) const {
      return left == o.left && right == o.right && top == o.top && bottom == o.bottom && width == o.width &&
             height == o.height;
    }
    bool Vacia() const { return right < left || bottom < top || width <= 0 || height <= 0; }
  };

 private:
  TMapaRaster(std::unique_ptr<TPlugInHost> host, std::unique_ptr<TPlugInMap> map);
  bool Calibra(const CDString& path, DString& error);
  TZona ZonaVisible(const TRectIG& rect, const TVistaMapa& vista) const;
  TRectIG Pantalla(const TZona& zona, const TVistaMapa& vista) const;
  void Pide(const TZona& zona);
  void Trabaja();
  void Descarga(const TZona& zona);

  std::unique_ptr<TPlugInHost> m_host;
  std::unique_ptr<TPlugInMap> m_map;
  demo::TLonLat m_surOeste, m_norEste;

  // Shared with the worker.
  mutable std::mutex m_lock;
  std::condition_variable m_cambio;
  bool m_fin = false;
  bool m_hayPedida = false;
  TZona m_pedida;           // the next zone to fetch
  TZona m_enCurso;          // the zone fetched now or last
  TZona m_zonaTile;         // the zone of m_tile
  TDibIGformat m_tile;      // 32 bits
  uint64_t m_generacion = 0;  // of m_tile
  DString m_error;
  std::thread m_worker;
};
