/*
 * Lists a folder's matching entries one at a time over a Windows find handle, which opens on the
 * first advance and closes with the object. The system returns bare names, so the pattern's folder
 * is put before each.
 */
#include "IteradorFitx.h"

#include <windows.h>

#include "FitxUtils.h"

namespace {

// Position of the last folder separator ("\" or "/"), -1 without one.
int LastSeparator(const CDString& text) {
  const int back = text.strchr_inv('\\');
  const int slash = text.strchr_inv('/');
  return back > slash ? back : slash;
}

}  // namespace

TIteradorFitx::TIteradorFitx(const CDString& text) : pattern(text) {
  const int cut = LastSeparator(text);
  if (cut >= 0) {
    patternFolder = text.SubString(0, cut);
    patternFolder << '\\';
  }
}

TIteradorFitx::~TIteradorFitx() {
  if (search != nullptr && search != INVALID_HANDLE_VALUE) FindClose(search);
}

bool TIteradorFitx::Siguiente() {
  WIN32_FIND_DATAW found;
  bool ok = false;
  if (!started) {
    // Set even if the search fails, so it is never restarted.
    started = true;
    search = FindFirstFileW(TWideText(pattern), &found);
    ok = search != INVALID_HANDLE_VALUE;
  } else if (search != nullptr && search != INVALID_HANDLE_VALUE) {
    ok = FindNextFileW(search, &found) != 0;
  }
  if (!ok) {
    path = "";
    folder = false;
    return false;
  }
  Take(found);
  return true;
}

void TIteradorFitx::Take(const WIN32_FIND_DATAW& found) {
  path = patternFolder;
  path << DString(found.cFileName);
  folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
