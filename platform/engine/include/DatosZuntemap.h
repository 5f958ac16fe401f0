// The engine's data store: the tree of data objects built from the demo
// world (tracks, routes, waypoints, maps, an online provider, friends),
// and the fetch of a node's children for the data pages.
#pragma once

#include <cstdint>
#include <memory>

#include "ElementosGPS.h"
#include "Vectors.h"

// The fetch parameters of a data page: eight option bytes, then three
// words; the last word is an answer: the column value of the fetched
// level (-1: none), which the page hands back to PaintRow.
struct TObtenHijosParams {
  uint8_t opciones[8] = {0, 0, 0, 1, 0, 0, 1, 0};
  int32_t valores[3] = {-1, 0, -1};
};

// Called on the main thread when the children of a pending fetch arrived.
using TCallbackHijosCambiados = int (*)(void* page, TElementoGPS* obj);

class TDatos_Zuntemap {
 public:
  TDatos_Zuntemap();
  ~TDatos_Zuntemap();
  TDatos_Zuntemap(const TDatos_Zuntemap&) = delete;
  TDatos_Zuntemap& operator=(const TDatos_Zuntemap&) = delete;

  // The root of the tree and its folders; each null once deleted.
  TElementoGPS* GetRaiz() const;
  TElementoGPS* GetCarpetaTracks() const;
  TElementoGPS* GetCarpetaRutas() const;
  TElementoGPS* GetRaizBalizas() const;
  TElementoGPS* GetCarpetaMapas() const;
  TElementoGPS* GetCarpetaAmigos() const;

  // A new object of the kind (a waypoint, track, route or folder; null for
  // other kinds) added to parent, or, when parent is null, belonging to the
  // caller, who deletes it.
  TElementoGPS* CreaElementoGPS(int tipo, TElementoGPS* parent);

  // The children of obj into children (appended; the vector must not own
  // them). Groups of a remote provider download their items: without a
  // callback the call waits for them; with one it starts the download,
  // answers true ("still delivering") and, on a later beat of the main
  // thread, adds the items and calls callback(page, obj) unless the page
  // said goodbye with ObtenHijos_ClosedView or obj was deleted meanwhile.
  bool ObtenHijos(TElementoGPS* obj, VectorP<TElementoGPS>* children, TObtenHijosParams& params,
                  TCallbackHijosCambiados callback, void* page);
  // Drops every callback still due to page.
  void ObtenHijos_ClosedView(void* page);

  // The fetches still due (shared with their queued deliveries).
  struct TPendientes;

 private:
  void BuildTree();

  TElementoGPS* m_raiz = nullptr;  // owned
  TElementoGPS* m_carpetas[5] = {};
  std::shared_ptr<TPendientes> m_pendientes;
};
