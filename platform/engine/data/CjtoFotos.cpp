/*
 * Turns the picture files of a list of folders into one folder object holding a TFoto for each
 * picture kept. Abre makes that folder or empties the one it has, then Lee filters a directory by
 * extension, sorts it and adds the photos, placed by the position in their Exif data. The
 * accessors check the stored folder with ElementoGPS_EsValido first, so a folder deleted elsewhere
 * reads as having no photos.
 */
#include "CjtoFotos.h"

#include <algorithm>

#include "ExifGps.h"
#include "Idioma.h"
#include "IteradorFitx.h"

namespace {

// The cells of the skin's strip of object icons.
constexpr int kIconoFoto = 27;
constexpr int kIconoCarpeta = 9;

bool EsFoto(const TStringNomFitx& name) {
  for (const char* const* ext = TCjtoFotos::kExtensiones; *ext != nullptr; ++ext) {
    if (name.es_extension(*ext)) return true;
  }
  return false;
}

TPuntoCoord PosicionDe(const TStringNomFitx& file) {
  double lon = 0.0, lat = 0.0;
  // A picture without a readable position is still listed; it gets a default TPuntoCoord.
  if (!LeePosicionExifFichero(file.Get_str(), lon, lat)) return TPuntoCoord();
  return TPuntoCoord(lon, lat);
}

}  // namespace

DString CarpetaFotosDemo() {
  TStringNomFitx folder;
  if (!folder.Set_Path_Exe()) return DString();
  folder.cd("symbols");
  folder.cd("photos");
  return folder;
}

const char* const TCjtoFotos::kExtensiones[] = {"jpg", "jpeg", "png", "bmp", nullptr};

TFoto::TFoto(const char* name, const char* file, const TPuntoCoord& position)
    : TElementoGPS(kTipoFoto, name), coord(position), m_fichero(file) {
  SetIcon(kIconoFoto);
  // Always shown: a tap on it shows the picture (no check box to switch).
  m_active = true;
}

bool TFoto::GetDescription(DString& text, bool /*refresh*/) {
  if (coord.Rellenado()) {
    coord.Coord_a_String(text);
  } else {
    text = "{K87}";
    TIdiomas::Global().Sustituye_Id_Idioma(text);
  }
  return true;
}

TCjtoFotos::~TCjtoFotos() {
  // Deleting the folder deletes the photos under it. The check covers a folder that was already
  // deleted through the tree.
  if (ElementoGPS_EsValido(m_item)) delete m_item;
}

int TCjtoFotos::Abre(const std::vector<std::string>& folders) {
  // A live folder is reused, so pointers to it stay good across calls. Its old photos are deleted
  // from the last one back, and each destructor takes its photo out of the list, which is what
  // ends the loop.
  if (!ElementoGPS_EsValido(m_item)) {
    m_item = new TElementoGPS(kTipoCarpeta, "Photos");
    m_item->SetIcon(kIconoCarpeta);
  }
  while (m_item->NumHijos() > 0) delete m_item->Hijo(m_item->NumHijos() - 1);
  for (const std::string& folder : folders) Lee(folder);
  return m_item->NumHijos();
}

void TCjtoFotos::Lee(const std::string& folder) {
  if (folder.empty()) return;
  TStringNomFitx pattern;
  pattern.Set_Path_y_Fitx(folder.c_str(), "*");
  TIteradorFitx entries(pattern);
  std::vector<std::pair<std::string, std::string>> found;  // name, path
  while (entries.Siguiente()) {
    if (entries.EsCarpeta() || !EsFoto(entries.Path())) continue;
    found.emplace_back(entries.Nombre().Get_str(), entries.Path().Get_str());
  }
  // Pairs compare by name and then by path, so the order does not depend on how the directory is
  // read.
  std::sort(found.begin(), found.end());
  for (const auto& [name, path] : found) {
    // The count runs over all folders read so far. As the sort came first, the names that fit are
    // the first in order, and later folders add nothing once the limit is reached.
    if (m_item->NumHijos() >= kMaxFotos) return;
    const TStringNomFitx file(path.c_str());
    m_item->AnyadeHijo(new TFoto(name.c_str(), path.c_str(), PosicionDe(file)));
  }
}

TElementoGPS* TCjtoFotos::GetItemSimple() const {
  return ElementoGPS_EsValido(m_item) ? m_item : nullptr;
}

TFoto* TCjtoFotos::Foto(int index) const {
  TElementoGPS* item = GetItemSimple();
  if (item == nullptr) return nullptr;
  TElementoGPS* child = item->Hijo(index);
  // Hijo answers null for an index out of range, and the type is checked before the cast.
  return child != nullptr && child->GetTipo() == kTipoFoto ? static_cast<TFoto*>(child) : nullptr;
}

int TCjtoFotos::NumFotos() const {
  TElementoGPS* item = GetItemSimple();
  return item != nullptr ? item->NumHijos() : 0;
}
