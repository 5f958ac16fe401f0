// The weather report of the map view (command 174): fetched through the
// engine's downloader from the weather server set in the configuration
// ("WeatherServer"), on the downloader's thread, and read by the view's
// paint on the UI thread.
//
// The report is text, one "key=value" a line: "temperature" (degrees
// Celsius, -90 .. 60) and "sky" are needed; "place" and "wind" (km/h,
// 0 .. 500) are optional; other keys and "#" lines are skipped. A reply with
// a zero byte or another control character, a line over kMaxLinea bytes,
// or without the needed keys is no report.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "DString.h"
#include "ThreadFileDownload.h"

class TConfig;

class TServicioTiempo {
 public:
  static constexpr uint64_t kMaxBytes = 16 * 1024;
  static constexpr int kMaxLinea = 256;
  // A server that has not answered the whole report by then has failed.
  static constexpr uint32_t kTiempoMaxMs = 10000;
  // A failed request is a notice: it shows as long as the map's own notices
  // do, then the panel goes.
  static constexpr uint32_t kAvisoFallidoMs = 3000;
  // A missing server is told for longer: the notice says how to set one.
  static constexpr uint32_t kAvisoSinServidorMs = 10000;

  enum TEstado { kSinInforme, kPidiendo, kListo, kFallido };
  struct TInforme {
    TEstado estado = kSinInforme;
    DString lugar;
    DString cielo;
    double temperatura = 0.0;
    double viento = -1.0;  // negative: not given
    DString error;         // why the last request failed
    DString ayuda;         // what the user can do about it; may be empty
  };

  // config: where the server's address is set; not owned, it outlives the
  // service.
  explicit TServicioTiempo(const TConfig* config);
  // Cancels what is still running and waits for the downloader's thread.
  ~TServicioTiempo();
  TServicioTiempo(const TServicioTiempo&) = delete;
  TServicioTiempo& operator=(const TServicioTiempo&) = delete;

  // Asks for the report of a position (degrees); the request replaces one
  // still running. False, with the report failed, while no server is set.
  // A failure is written to the log with its reason.
  bool Pide(double lat, double lon);
  // Whether a request can be made: a server is set.
  bool HayServidor() const;
  // A copy of the report as it stands; any thread. A failure reads as no
  // report once its notice time is over.
  TInforme Informe() const;
  // Reads a report (size bytes); false when it is none.
  static bool LeeInforme(const char* text, size_t size, TInforme& out);

 private:
  struct TPeticion;
  static void OnDescarga(void* user, const TDownloadData* data, const char* reply, bool ok);
  void Termina(uint32_t generacion, const TInforme& informe);
  // Takes the report; the caller holds m_lock.
  void PonInforme(const TInforme& informe);

  const TConfig* m_config;
  mutable std::mutex m_lock;
  TInforme m_informe;
  // When the report failed, on the engine clock, and for how long it shows.
  uint32_t m_fallidoEn = 0;
  uint32_t m_avisoMs = kAvisoFallidoMs;
  std::atomic<uint32_t> m_generacion{0};
  TThreadFileDownload m_descargador;
};
