/*
 * Looks up the ECW library's functions by name once and shares the resulting table, whose ready
 * flag must be checked before a view is opened.
 */
#include "EcwLibrary.h"

#include "windows.h"

namespace {

template <class Fn>
bool Bind(HMODULE module, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(GetProcAddress(module, name));
  return fn != nullptr;
}

TEcwLibrary Load() {
  TEcwLibrary library;
  HMODULE module = LoadLibraryW(u"NCSEcw.dll");
  if (!module) return library;
  // The result is ignored, so a missing setConfig does not clear ready.
  Bind(module, "NCSecwSetConfig", library.setConfig);
  // The chain stops at the first missing name, leaving the later pointers null.
  library.ready = Bind(module, "NCScbmOpenFileView", library.openFileView) &&
                  Bind(module, "NCScbmGetViewFileInfo", library.getViewFileInfo) &&
                  Bind(module, "NCScbmSetFileView", library.setFileView) &&
                  Bind(module, "NCScbmReadViewLineBGR", library.readViewLineBGR) &&
                  Bind(module, "NCScbmReadViewLineBIL", library.readViewLineBIL) &&
                  Bind(module, "NCScbmCloseFileViewEx", library.closeFileViewEx);
  return library;
}

}  // namespace

const TEcwLibrary& EcwLibrary() {
  static const TEcwLibrary library = Load();
  return library;
}
