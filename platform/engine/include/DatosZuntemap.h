// The engine's data store: the tree of data objects built from the demo
// world (tracks, routes, waypoints, maps, an online provider, friends),
// and the fetch of a node's children for the data pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
  // The largest GPX file read; a saved object is never written larger.
  static constexpr int64_t kMaxGpxBytes = int64_t(64) << 20;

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
  // The demo world's points of interest by category, apart from the root
  // (the map does not draw them as objects); made on first use, and again
  // once deleted. Owned by the store.
  TElementoGPS* GetRaizPOIs();

  // A new object of the kind (a waypoint, track, route or folder; null for
  // other kinds) added to parent, or, when parent is null, belonging to the
  // caller, who deletes it.
  TElementoGPS* CreaElementoGPS(int tipo, TElementoGPS* parent);

  // --- Saving ------------------------------------------------------------------
  // Saves the changed tracks without asking (they are recordings) into the
  // saved-data folder; returns how many were saved, and appends them to
  // saved when given (the vector must not own them).
  int Guarda_Elementos_autoguardar(VectorP<TElementoGPS>* saved = nullptr);
  // Appends the changed waypoints and routes, then the changed tracks that
  // the auto-save could not write: the ones to ask about (the vector must
  // not own them).
  void GetElemParaGuardar(VectorP<TElementoGPS>& objects) const;
  // Saves each live object of the list (a waypoint, track or route) as a
  // GPX file named after it in the saved-data folder (replacing its earlier
  // file) and marks it saved. False with the reason in error when one
  // failed; the others are saved all the same. quiet is the callers' hint.
  bool Guarda_Elementos(const VectorP<TElementoGPS>& objects, bool quiet, DString* error = nullptr);
  // Writes the object (a waypoint, track or route) as a GPX file at path,
  // replacing a file there only once the new one is complete; false with
  // the reason in error.
  bool Guarda_Como(const TElementoGPS& obj, const CDString& path, DString& error);
  // The saved-data folder: "Saved" in the application-data folder unless set.
  void SetCarpetaGuardados(const char* folder) { m_carpetaGuardados = folder; }
  DString GetCarpetaGuardados() const;

  // Deletes the object (and what it holds) so that it stays deleted: the
  // files it was saved to are removed, and the origins of the engine's own
  // objects among them go into the deleted list of the saved-data folder.
  // False when a file could not be removed or the list not written;
  // notRemoved then names them (the object is gone all the same).
  bool BorraConGuardados(TElementoGPS* obj, DString& notRemoved);
  // Deletes a message of its conversation so that it stays deleted (one of
  // the engine's own goes into the deleted list); false when that list
  // could not be written, notRemoved then naming it (the message is gone
  // all the same).
  bool BorraMensaje(TFrMessage* message, DString& notRemoved);
  // The deleted list ("Deleted.txt"): its header line, then one origin a
  // line, with "\\", tabs and line breaks escaped as in the places file.
  static constexpr const char* kArchivoBorrados = "Deleted.txt";
  static constexpr const char* kCabeceraBorrados = "[ZunteWayfen deleted 1]";
  // Adds the list's origins to origins; false, adding none, with the reason
  // for a text that is no sound list.
  static bool LeeBorrados(const std::string& text, std::set<std::string>& origins, DString& error);
  // The map list ("Maps.txt"): the map files the user opened, one a line
  // as the deleted list, each file once.
  static constexpr const char* kArchivoMapas = "Maps.txt";
  static constexpr const char* kCabeceraMapas = "[ZunteWayfen maps 1]";
  // Appends the list's files to paths; false, adding none, with the reason
  // for a text that is no sound list.
  static bool LeeMapas(const std::string& text, std::vector<std::string>& paths, DString& error);
  // False once the store is deleted (or for null): an answer that comes
  // later asks here first.
  static bool EsValido(const TDatos_Zuntemap* store);

  // Puts what the saved-data folder holds back into the tree, at start:
  // each file's waypoints, tracks and routes into the folders of their
  // kinds, unchanged, each remembering its file; a saved copy of one of the
  // engine's own objects takes that object's place, and those of them the
  // user deleted stay out. Returns how many came; error names the files
  // that could not be read (they are left alone).
  int CargaGuardados(DString& error);

  // --- Opening files -----------------------------------------------------------
  // Opens a GPX file: its waypoints, tracks and routes (points without a
  // valid position left out) go, shown, into a new folder named after the
  // file under the root. Returns how many objects came; 0 with the reason
  // in error for a file that cannot be read or holds none (nothing added).
  int AbreArchivo(const CDString& path, DString& error);
  // The same for GPX text in memory; name names the folder. A waypoint's
  // links become its attachments: web addresses as they are, local files
  // relative to gpxFolder (the GPX file's own; empty: as written).
  int AbreGpx(const char* data, size_t size, const char* name, DString& error, const char* gpxFolder = "");
  // A ".cwms" or ".ecw" map file (AbreArchivo sends them here): opened
  // through its plug-in, it joins the maps, shown, and the map list, so
  // that the next start opens it again (a list that cannot be written is
  // told to the user, the map open all the same). 1, or 0 with the reason
  // in error.
  int AbreMapaRaster(const CDString& path, DString& error);
  // Opens the maps of the map list again (at start); those whose files are
  // not there now are passed over quietly. Returns how many opened; error
  // names those that could not be opened and a damaged list.
  int ReabreMapas(DString& error);
  // The first object the last successful AbreArchivo or AbreGpx brought
  // (the map of a map file); null when none did or it was deleted since.
  TElementoGPS* UltimoAbierto() const;
  // Gives the demo world's raster maps whose files lie in folder their
  // pictures, through the plug-in of their kind; the others keep their
  // plain fill. Returns how many opened; the reasons of those that did
  // not go to the log.
  int AbreRastersDemo(const CDString& folder);

  // --- Track replay ---------------------------------------------------------------
  // While a track is replayed, the chart follows it at the replay's time.
  void SetAnimacion(TElementoGPS* track, int64_t time);
  void BorraAnimacion() { m_animacion = nullptr; }
  // Null when no replay runs or its track was deleted.
  TElementoGPS* GetAnimationTrack() const;
  int64_t GetAnimationTime() const { return m_tiempoAnimacion; }

  // --- The receiver's satellites ----------------------------------------------
  // What the satellites page reads: the two stored satellite texts (the
  // page joins them), the sky flag, a second flag and the precision figure,
  // as the simulated receiver reports them now.
  void GetSatelites(DString& texto1, DString& texto2, uint8_t& cielo, uint8_t& segundo,
                    float& precision) const;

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
  // Finishes every pending download now, in the order asked, calling the
  // callbacks (main thread); returns how many were delivered.
  int EntregaPendientes();

  // The fetches still due (shared with their queued deliveries).
  struct TPendientes;

 private:
  void BuildTree();
  // The folder of the object's kind; null for a kind the tree has none of.
  TElementoGPS* CarpetaDe(const TElementoGPS& obj) const;
  // A saved object into the folder of its kind (deleted when there is none).
  void PonGuardado(TElementoGPS* obj, const char* file);
  void RegistraVivo(bool alive) const;
  // Opens the map file into the maps without listing it.
  int PonMapaRaster(const CDString& path, DString& error);
  // Whether a map opened from the file is in the maps folder.
  bool MapaAbierto(const char* path) const;
  // Adds the file to the map list, or takes it out; false with the reason
  // (naming the list) when the list could not be written.
  bool AnotaMapa(const char* path, bool opened, DString& error) const;
  // Adds the origins to the deleted list; a failure is appended to
  // notRemoved and logged with what came before it.
  void AnotaOrigenes(const std::set<std::string>& origins, DString& notRemoved) const;
  // Leaves out the engine's objects the deleted list names (at start).
  void QuitaBorrados(DString& error);

  TElementoGPS* m_raiz = nullptr;  // owned
  TElementoGPS* m_carpetas[5] = {};
  TElementoGPS* m_raizPOIs = nullptr;  // owned
  std::shared_ptr<TPendientes> m_pendientes;
  DString m_carpetaGuardados;
  TElementoGPS* m_animacion = nullptr;
  int64_t m_tiempoAnimacion = 0;
  TElementoGPS* m_ultimoAbierto = nullptr;  // in the tree, not owned
};

// The demo world's raster maps beside the program: "symbols\\maps" in its
// folder.
DString CarpetaMapasDemo();
// The sample files that come with the program: "symbols\\samples" in its
// folder.
DString CarpetaMuestras();
