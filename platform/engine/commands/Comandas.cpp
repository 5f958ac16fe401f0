/*
 * Holds a menu's commands as a list of items, each with an id, optional texts and perhaps a
 * sub-menu of its own, and keeps that list in a file. Lee fills the list from the file or, when
 * there is none or it is damaged, from the default filler; GuardaXML writes it back. The XML
 * conversion and the command names come from the two neighbouring modules.
 */
#include "Comandas.h"

#include <cctype>
#include <sys/stat.h>

#include "ComandasCatalogo.h"
#include "ComandasXml.h"
#include "Idioma.h"
#include "LogWriter.h"
#include "SafeSave.h"
#include "StringNomFitx.h"

namespace {

// Command lists are small; anything larger is not one of ours.
constexpr size_t kMaxListFile = 1024 * 1024;

}  // namespace

TItemComanda::TItemComanda(int32_t id) : idComanda(id), subMenu(nullptr) {}

TItemComanda::~TItemComanda() {
  delete subMenu;
}

// The item's own text wins. Otherwise the catalogue names it, and an id it does not know still
// gives a text such as "?999".
DString TItemComanda::Nombre() const {
  if (!texto.IsEmpty()) return texto;
  DString name;
  NomComanda(idComanda, name);
  return name;
}

// Id 12 with the argument "a/b" gives "12_a_b". Different arguments can end in the same text,
// since "a-b" gives it too.
DString TItemComanda::GetId2() const {
  DString id;
  id << idComanda;
  if (!parametro.IsEmpty()) {
    id << '_';
    for (int i = 0; i < parametro.Length(); ++i) {
      const unsigned char ch = static_cast<unsigned char>(parametro[i]);
      id << (std::isalnum(ch) != 0 ? static_cast<char>(ch) : '_');
    }
  }
  return id;
}

// Makes the sub-menu on first use, so asking whether there is one goes through HasSubLista, which
// makes nothing.
TVectorComandas& TItemComanda::SubLista() {
  if (subMenu == nullptr) subMenu = new TVectorComandas();
  return *subMenu;
}

bool TItemComanda::HasSubLista() const {
  return subMenu != nullptr && subMenu->Count() > 0;
}

TVectorComandas::TVectorComandas() : VectorP<TItemComanda>(10, 10, true) {}

TVectorComandas::TVectorComandas(const char* name, const char* fileName, TDefaultFill defaults)
    : VectorP<TItemComanda>(10, 10, true), nombre(name), nombreFichero(fileName), m_defaults(defaults) {}

TVectorComandas::~TVectorComandas() = default;

DString TVectorComandas::FilePath() const {
  if (nombreFichero.IsEmpty()) return DString();
  TStringNomFitx folder;
  folder.Set_Path_AppData();
  TStringNomFitx path;
  path.Set_Path_y_Fitx(folder.Get_str(), nombreFichero.Get_str());
  return path;
}

// A missing file is no error: the defaults are filled in and the result is true. False means the
// file was there but unreadable; the list then holds the defaults and m_error says why.
bool TVectorComandas::Lee() {
  m_error = "";
  const DString path = FilePath();
  const std::string native = EngineNativePath(path.Get_str());
  struct stat info;
  if (path.IsEmpty() || stat(native.c_str(), &info) != 0) {
    RellenaDefecto();
    return true;
  }
  // ComandasFromXml empties nombre, so the name is copied first and put back if the file gave
  // none.
  const DString name(nombre);
  std::string text;
  bool ok = ReadWholeFile(native, text, kMaxListFile, m_error) &&
            ComandasFromXml(text.data(), text.size(), *this, m_error);
  if (!ok) {
    DString line("Command list ");
    line << path << " is damaged, the default list is used: " << m_error;
    std::string keptAs;
    if (KeepDamagedFile(native, &keptAs)) line << "; the file is kept as " << keptAs.c_str();
    m_error = line;
    LogLine(line.Get_str());
    RellenaDefecto();
  }
  if (nombre.IsEmpty()) nombre = name;
  return ok;
}

bool TVectorComandas::GuardaXML() {
  m_error = "";
  const DString path = FilePath();
  if (path.IsEmpty()) {
    m_error = TIdiomas::Global().NombreMotor("Command list without a file");
    return false;
  }
  if (SaveFileSafely(EngineNativePath(path.Get_str()), ComandasToXml(*this), kMaxListFile, m_error)) return true;
  DString line("Command list not saved: ");
  line << m_error;
  LogLine(line.Get_str());
  return false;
}

// A position outside 0 to Count() - 1 is passed to Insert as -1. The returned item stays in the
// list, so callers may fill it but not delete it.
TItemComanda* TVectorComandas::Anyade_Comanda(int32_t id, bool invert, const char* argument,
                                               const char* icon, const char* mode, int position,
                                               const char* text) {
  TItemComanda* item = new TItemComanda(id);
  item->invierteCheck = invert ? 1 : 0;
  if (argument != nullptr) item->parametro = argument;
  if (icon != nullptr) item->icono = icon;
  if (mode != nullptr) item->modo = mode;
  if (text != nullptr) item->texto = text;
  const bool inside = position >= 0 && position < Count();
  Insert(item, inside ? BaseIndex() + position : -1);
  return item;
}

void TVectorComandas::RellenaDefecto() {
  Vacia();
  if (m_defaults != nullptr) m_defaults(*this);
}
