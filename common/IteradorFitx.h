// Walks the entries of one folder that match a pattern such as
// "\Maps\*.*" or "C:\skins\*": "*" matches any run and "?" one character,
// letter case is ignored, and "*.*" matches every name. "." and ".." are
// not listed.
#pragma once

#include "StringNomFitx.h"
#include "wintypes.h"

struct WIN32_FIND_DATAW;

class TIteradorFitx {
 public:
  explicit TIteradorFitx(const CDString& pattern);
  ~TIteradorFitx();
  TIteradorFitx(const TIteradorFitx&) = delete;
  TIteradorFitx& operator=(const TIteradorFitx&) = delete;

  // Advances to the next match (the first on the first call); false at the
  // end, after which the current entry is empty.
  bool Siguiente();
  // The current match: folder of the pattern + "\" + name.
  const TStringNomFitx& Path() const { return path; }
  // The current match's name with extension.
  TStringNomFitx Nombre() const { return path.nom_fitx_ext(); }
  bool EsCarpeta() const { return folder; }

 private:
  void Take(const WIN32_FIND_DATAW& found);

  TStringNomFitx patternFolder;  // with a final "\" unless empty
  TStringNomFitx pattern;
  HANDLE search = nullptr;
  bool started = false;
  TStringNomFitx path;
  bool folder = false;
};
