// The ECW library, bound at run time: the plug-in still loads, initialises
// and answers its identification calls when the library is missing; opening
// an image then fails.
#pragma once

#include "NCSEcw.h"

struct TEcwLibrary {
  decltype(&NCScbmOpenFileView) openFileView = nullptr;
  decltype(&NCScbmGetViewFileInfo) getViewFileInfo = nullptr;
  decltype(&NCScbmSetFileView) setFileView = nullptr;
  decltype(&NCScbmReadViewLineBGR) readViewLineBGR = nullptr;
  decltype(&NCScbmReadViewLineBIL) readViewLineBIL = nullptr;
  decltype(&NCScbmCloseFileViewEx) closeFileViewEx = nullptr;
  decltype(&NCSecwSetConfig) setConfig = nullptr;  // optional
  bool ready = false;  // every file-view call was found
};

// Loads "NCSEcw.dll" the first time. The library stays loaded with the
// plug-in.
const TEcwLibrary& EcwLibrary();
