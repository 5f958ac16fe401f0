// The engine's own file requests: opening a GPX file into the data tree and
// saving a track under a name the user gives. Each asks the program with a
// file request (PideFileOpen, without waiting) and finishes when the
// program answers through TZuntemapEngineInterface::EndFileOpen. A new
// request replaces one still unanswered.
#pragma once

#include <functional>
#include <mutex>

#include "DString.h"

class TConfig;
class TDatos_Zuntemap;
class TElementoGPS;

class TPeticionesArchivo {
 public:
  static TPeticionesArchivo& Global();

  // Asks for a file to open (a track file or a map file) from the tracks
  // and data folders or the program's samples; a chosen file joins the data
  // tree (TDatos_Zuntemap::AbreArchivo) and goes first into the
  // configuration's recent files.
  bool PideAbrir(TDatos_Zuntemap& datos, TConfig& config);
  // Asks for a name to save the track under, in the tracks folder; the
  // track is written there as GPX once the program answers with a path,
  // which then goes first into the recent files.
  bool PideGuardarComo(TDatos_Zuntemap& datos, TConfig& config, TElementoGPS* track);
  // The program's answer: runs what the request left to do.
  void Termina(int result, const char* path);
  // The outcome of the last finished request: "" when it did what was
  // asked or was cancelled, else the reason.
  DString UltimoError() const;
  // What the last answered open brought into the data tree, once: null
  // when nothing came since the last call, or it was deleted meanwhile.
  TElementoGPS* TomaAbierto();
  // Drops a request still unanswered that works on datos, which is going
  // away: its answer then does nothing.
  void Olvida(const TDatos_Zuntemap& datos);

 private:
  // Drops a request still unanswered; true when a program answers requests.
  bool AlguienContesta();

  std::mutex m_lock;
  std::function<bool(const DString&, DString&)> m_pendiente;
  const TDatos_Zuntemap* m_datosPendiente = nullptr;  // what m_pendiente works on
  TElementoGPS* m_abierto = nullptr;                   // in its data tree, not owned
  DString m_error;
};
