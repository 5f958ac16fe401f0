// The user's photo set: the pictures of the photo folder as data objects,
// each with the position its camera wrote (when it wrote one), under one
// folder item that the data tree shows.
#pragma once

#include <string>
#include <vector>

#include "ElementoGPS.h"
#include "PuntoCoord.h"
#include "StringNomFitx.h"

// One picture of the set: its file and, when the photo says, its position.
class TFoto : public TElementoGPS {
 public:
  TFoto(const char* name, const char* file, const TPuntoCoord& position);
  const TStringNomFitx& Fichero() const { return m_fichero; }
  // The position as text, or that the photo has none.
  bool GetDescription(DString& text, bool refresh) override;
  // Without a position coord is empty (Rellenado answers false).
  TPuntoCoord coord;

 private:
  TStringNomFitx m_fichero;
};

// The demo world's pictures beside the program: "symbols\\photos" in its folder.
DString CarpetaFotosDemo();

class TCjtoFotos {
 public:
  // The extensions of the pictures the set takes (ASCII case ignored).
  static const char* const kExtensiones[];
  // A folder with more pictures than this lists the first ones by name.
  static constexpr int kMaxFotos = 500;

  TCjtoFotos() = default;
  ~TCjtoFotos();
  TCjtoFotos(const TCjtoFotos&) = delete;
  TCjtoFotos& operator=(const TCjtoFotos&) = delete;

  // Reads the pictures of the folders again (the first named is the
  // user's; missing folders add nothing), sorted by name within each. The
  // item keeps its identity while it lives; it is made again when it was
  // deleted. Returns how many pictures the set holds.
  int Abre(const std::vector<std::string>& folders);
  // The set's folder item (owned by the set); null before the first Abre.
  TElementoGPS* GetItemSimple() const;
  // The picture of the set at index (null outside it, or once deleted).
  TFoto* Foto(int index) const;
  int NumFotos() const;

 private:
  void Lee(const std::string& folder);

  TElementoGPS* m_item = nullptr;
};
