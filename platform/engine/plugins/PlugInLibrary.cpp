/*
 * Loads a plug-in module, looks up its exports by name and collects the texts it sends back. Open
 * creates the object, loads the module and lets Bind fill in the function pointers; a failure at
 * either step returns null, and the destructor frees a module that was loaded. During a call the
 * plug-in writes through the TPlugInMessages sinks, which lead back to their owner's lists.
 */
#include "PlugInLibrary.h"

#include <algorithm>
#include <cstring>

#include "FitxUtils.h"

namespace {

// Every export of the interface; a plug-in has a subset.
const char* const kExportNames[] = {
    "ZuntePlugIn_Abre_Raster",    "ZuntePlugIn_Abre_Zona",    "ZuntePlugIn_Cierra_Raster",
    "ZuntePlugIn_GetCodepage",    "ZuntePlugIn_GetTipoArchivos", "ZuntePlugIn_Init",
    "ZuntePlugIn_InitLogin",      "ZuntePlugIn_Lee_Calibracion", "ZuntePlugIn_SetTempFolder",
    "ZuntePlugIn_Version",        "ZuntePlugIn_VersionPriv",  "ZuntePlugIn_VersionStr",
};

// The sinks' functions; whatever the host does with a text stays here.
void OnError(TPlugInErrorSink* sink, const char* text) {
  // The plug-in calls this function, so an exception must not pass into its frames; a text that
  // cannot be stored is dropped.
  try {
    reinterpret_cast<TPlugInMessages::ErrorSink*>(sink)->owner->errors.emplace_back(text ? text : "");
  } catch (...) {
  }
}

void OnText(TPlugInTextSink* sink, const char* text) {
  try {
    reinterpret_cast<TPlugInMessages::TextSink*>(sink)->owner->texts.emplace_back(text ? text : "");
  } catch (...) {
  }
}

}  // namespace

// Both sinks carry the owner's address, so the object must outlive the plug-in's use of them.
TPlugInMessages::TPlugInMessages() : m_error{{OnError}, this}, m_text{{OnText}, this} {}

DString TPlugInMessages::ErrorText() const {
  DString text;
  for (size_t i = 0; i < errors.size(); ++i) {
    if (i > 0) text << "\n";
    text << errors[i].c_str();
  }
  return text;
}

std::shared_ptr<TPlugInLibrary> TPlugInLibrary::Open(const char* name, DString& error) {
  std::shared_ptr<TPlugInLibrary> library(new TPlugInLibrary);
  library->m_module = LoadLibraryW(TWideText(DString(name ? name : "")));
  if (!library->m_module) {
    error = "cannot load the plug-in ";
    error << (name ? name : "");
    return nullptr;
  }
  if (!library->Bind(error)) return nullptr;
  return library;
}

TPlugInLibrary::~TPlugInLibrary() {
  if (m_module) FreeLibrary(m_module);
}

bool TPlugInLibrary::Bind(DString& error) {
  for (const char* name : kExportNames) {
    if (GetProcAddress(m_module, name)) exports.emplace_back(name);
  }
  // TPlugInHost::Ordinal returns positions in this list, so its order shows in the results.
  std::sort(exports.begin(), exports.end());
  auto find = [this](const char* name) { return GetProcAddress(m_module, name); };
  version = reinterpret_cast<TPlugInVersionFn>(find("ZuntePlugIn_Version"));
  versionPriv = reinterpret_cast<TPlugInVersionFn>(find("ZuntePlugIn_VersionPriv"));
  versionStr = reinterpret_cast<TPlugInTextFn>(find("ZuntePlugIn_VersionStr"));
  fileKinds = reinterpret_cast<TPlugInTextFn>(find("ZuntePlugIn_GetTipoArchivos"));
  codepage = reinterpret_cast<TPlugInVersionFn>(find("ZuntePlugIn_GetCodepage"));
  init = reinterpret_cast<TPlugInInitFn>(find("ZuntePlugIn_Init"));
  initLogin = reinterpret_cast<TPlugInInitLoginFn>(find("ZuntePlugIn_InitLogin"));
  setTempFolder = reinterpret_cast<TPlugInSetTempFolderFn>(find("ZuntePlugIn_SetTempFolder"));
  calibration = reinterpret_cast<TPlugInCalibrationFn>(find("ZuntePlugIn_Lee_Calibracion"));
  openRaster = reinterpret_cast<TPlugInOpenRasterFn>(find("ZuntePlugIn_Abre_Raster"));
  closeRaster = reinterpret_cast<TPlugInCloseRasterFn>(find("ZuntePlugIn_Cierra_Raster"));
  // These exports are required; the others stay null when missing, and the host tests them before
  // calling.
  if (!version || !init || !calibration || !openRaster || !closeRaster || !find("ZuntePlugIn_Abre_Zona")) {
    error = "not a raster-map plug-in";
    return false;
  }
  // One export name stands for two signatures, so the version is asked before the cast: 4 binds
  // openZone, 5 binds openZoneDl with its extra argument. Zone calls whichever is set.
  if (version() >= 5) {
    openZoneDl = reinterpret_cast<TPlugInOpenZoneDlFn>(find("ZuntePlugIn_Abre_Zona"));
  } else {
    openZone = reinterpret_cast<TPlugInOpenZoneFn>(find("ZuntePlugIn_Abre_Zona"));
  }
  return true;
}
