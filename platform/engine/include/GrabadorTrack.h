// The track recorder: while recording, every beat adds the receiver's
// position to the recorded track, a track in the data tree's tracks folder.
// The state lives in the configuration's RecordingState: 0 stopped,
// 1 recording, -1 paused; its TrackLogStatus, which the map page shows,
// follows it.
#pragma once

#include <cstdint>

#include "DString.h"

class TConfig;
class TDatos_Zuntemap;
class TElementoGPS;

class TGrabadorTrack {
 public:
  enum : int32_t { kParado = 0, kGrabando = 1, kPausado = -1 };

  TGrabadorTrack(TDatos_Zuntemap& datos, TConfig& config);

  int32_t Estado() const;
  // Starts a new track when stopped; resumes a paused one (a new track when
  // its own is gone). False when already recording into a track.
  bool Graba();
  // Pauses a recording, resumes a paused one, starts a new track when
  // stopped.
  bool Pausa();
  // Ends the recording (the track stays in the data tree); false when
  // stopped. A track of fewer than two points is no track: it is taken out
  // of the data tree, so it is never saved, and the user is told.
  bool Para();
  // Adds the receiver's position while recording, unless it has not moved
  // since the last point. True when a point was added.
  bool Muestrea();
  // The track being recorded (or the last one), null when none or deleted.
  TElementoGPS* Track() const;

 private:
  void SetEstado(int32_t estado);
  // Makes the track to record into; false when the data tree refuses.
  bool NuevoTrack();
  DString NombreLibre();
  void DescartaSiCorto();

  TDatos_Zuntemap& m_datos;
  TConfig& m_config;
  TElementoGPS* m_track = nullptr;  // the data tree owns it
  int m_numero = 0;
};
