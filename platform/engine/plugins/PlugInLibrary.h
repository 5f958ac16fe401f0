// A loaded plug-in: its module, its exports and the download service that
// its maps use. Shared by the host and its open maps, so either may go first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PlugInHost.h"
#include "PlugInInterface.h"
#include "windows.h"

class TPlugInLibrary {
 public:
  // Null with the reason in error.
  static std::shared_ptr<TPlugInLibrary> Open(const char* name, DString& error);
  ~TPlugInLibrary();
  TPlugInLibrary(const TPlugInLibrary&) = delete;
  TPlugInLibrary& operator=(const TPlugInLibrary&) = delete;

  // The identification exports; null when missing.
  TPlugInVersionFn version = nullptr;
  TPlugInVersionFn versionPriv = nullptr;
  TPlugInTextFn versionStr = nullptr;
  TPlugInTextFn fileKinds = nullptr;
  TPlugInVersionFn codepage = nullptr;
  TPlugInInitFn init = nullptr;
  TPlugInInitLoginFn initLogin = nullptr;
  TPlugInSetTempFolderFn setTempFolder = nullptr;
  // The map calls; all present in a loaded plug-in.
  TPlugInCalibrationFn calibration = nullptr;
  TPlugInOpenRasterFn openRaster = nullptr;
  TPlugInCloseRasterFn closeRaster = nullptr;
  // One of the two: interface version 5 and later pass the downloads'
  // pass-through value.
  TPlugInOpenZoneFn openZone = nullptr;
  TPlugInOpenZoneDlFn openZoneDl = nullptr;

  std::vector<std::string> exports;  // alphabetical: the ordinal order
  TPlugInDownloads downloads;

 private:
  TPlugInLibrary() = default;
  bool Bind(DString& error);

  HMODULE m_module = nullptr;
};

// The host's sinks: every text a plug-in sends is kept.
struct TPlugInMessages {
  struct ErrorSink {
    TPlugInErrorSink sink;  // first: the plug-in's pointer is this record's
    TPlugInMessages* owner;
  };
  struct TextSink {
    TPlugInTextSink sink;
    TPlugInMessages* owner;
  };

  TPlugInMessages();
  TPlugInMessages(const TPlugInMessages&) = delete;
  TPlugInMessages& operator=(const TPlugInMessages&) = delete;
  TPlugInErrorSink* Errors() { return &m_error.sink; }
  TPlugInTextSink* Texts() { return &m_text.sink; }
  // The error messages joined by "\n" (one message: itself).
  DString ErrorText() const;

  std::vector<std::string> errors;
  std::vector<std::string> texts;

 private:
  ErrorSink m_error;
  TextSink m_text;
};
