#include "PeticionesArchivo.h"

#include "ConfigEngine.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "EngineCallbacks.h"
#include "EngineRegistrations.h"
#include "EngineRequests.h"
#include "Idioma.h"
#include "LogWriter.h"

namespace {

// The text of a key in the current language.
DString Texto(const char* key) {
  DString text;
  TIdiomas::Global().TextoClave(key, text);
  return text;
}

// The tracks folder first, then the data folder, both expanded. The tracks
// folder is made when missing, so that the page starts in a folder.
DString Carpetas(TConfig& config) {
  config.Crea_Carpetas(true);
  DString folders("%TRACKS%;%DATA%");
  config.Decodifica_MacrosZuntemap(folders);
  return folders;
}

// Where a file to open may come from: the saving folders and the samples
// that come with the program.
DString CarpetasAbrir(TConfig& config) {
  DString folders = Carpetas(config);
  const DString samples = CarpetaMuestras();
  if (!samples.IsEmpty()) folders << ";" << samples;
  return folders;
}

// The file types offered, as "name|patterns|..." in the user's language:
// everything the data tree opens first, then each kind alone.
DString FiltroAbrir() {
  DString filter;
  filter << Texto("{K170}") << "|*.gpx;*.ecw;*.cwms|" << Texto("{K171}") << "|*.gpx|" << Texto("{K172}")
         << "|*.ecw|" << Texto("{K173}") << "|*.cwms|" << Texto("{K174}") << "|*.*";
  return filter;
}

DString FiltroGuardar() {
  DString filter;
  filter << Texto("{K171}") << "|*.gpx";
  return filter;
}

}  // namespace

// Without a program to answer nothing is asked, and nothing is left
// waiting for an answer that will not come.
bool TPeticionesArchivo::AlguienContesta() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_pendiente = nullptr;
  m_datosPendiente = nullptr;
  return EngineCallbacks().fileOpen.IsSet();
}

TPeticionesArchivo& TPeticionesArchivo::Global() {
  static TPeticionesArchivo global;
  return global;
}

bool TPeticionesArchivo::PideAbrir(TDatos_Zuntemap& datos, TConfig& config) {
  if (!AlguienContesta()) return false;
  TOpenFileNameZunte request;
  request.modo = 0;
  request.titulo = Texto("{K77}");
  request.carpetas = CarpetasAbrir(config);
  request.filtro = FiltroAbrir();
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_pendiente = [this, &datos, &config](const DString& path, DString& error) {
      if (datos.AbreArchivo(path, error) <= 0) return false;
      config.recentFiles.Nuevo_Archivo(path.Get_str());
      std::lock_guard<std::mutex> opened(m_lock);
      m_abierto = datos.UltimoAbierto();
      return true;
    };
    m_datosPendiente = &datos;
  }
  return PideFileOpen(&request) != 0;
}

bool TPeticionesArchivo::PideGuardarComo(TDatos_Zuntemap& datos, TConfig& config, TElementoGPS* track) {
  if (!ElementoGPS_EsValido(track) || !AlguienContesta()) return false;
  TOpenFileNameZunte request;
  request.modo = 3;
  request.titulo = Texto("{K78}");
  request.fichero = track->Name();
  request.fichero << ".gpx";
  request.carpetas = Carpetas(config);
  request.filtro = FiltroGuardar();
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // The track may be deleted before the answer comes.
    m_pendiente = [&datos, &config, track](const DString& path, DString& error) {
      if (!ElementoGPS_EsValido(track)) {
        error = TIdiomas::Global().NombreMotor("The track is gone");
        return false;
      }
      if (!datos.Guarda_Como(*track, path, error)) return false;
      config.recentFiles.Nuevo_Archivo(path.Get_str());
      return true;
    };
    m_datosPendiente = &datos;
  }
  return PideFileOpen(&request) != 0;
}

void TPeticionesArchivo::Termina(int result, const char* path) {
  std::function<bool(const DString&, DString&)> pending;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    pending.swap(m_pendiente);
    m_datosPendiente = nullptr;
    m_error = "";
  }
  if (!pending || result != 1 || path == nullptr || path[0] == 0) return;
  DString error;
  if (pending(DString(path), error)) return;
  DString line("File request: ");
  line << error;
  LogLine(line.Get_str());
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_error = error;
  }
  // The user hears why, without the engine waiting for the box.
  PideMessageBox(error.Get_str(), "", kMessageBoxNoWait, 0, nullptr);
}

TElementoGPS* TPeticionesArchivo::TomaAbierto() {
  std::lock_guard<std::mutex> lock(m_lock);
  TElementoGPS* opened = m_abierto;
  m_abierto = nullptr;
  return ElementoGPS_EsValido(opened) ? opened : nullptr;
}

void TPeticionesArchivo::Olvida(const TDatos_Zuntemap& datos) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_abierto = nullptr;
  if (m_datosPendiente != &datos) return;
  m_pendiente = nullptr;
  m_datosPendiente = nullptr;
}

DString TPeticionesArchivo::UltimoError() const {
  std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(m_lock));
  return m_error;
}
