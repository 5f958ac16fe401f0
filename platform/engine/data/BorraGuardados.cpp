// Deleting an object of the tree so that it stays deleted: the files it was
// saved to are removed, the maps it opened leave the map list, and the
// engine's own objects it stood for (which the engine makes again at every
// start: waypoints, tracks, routes, maps, a conversation's messages) are
// recorded in the deleted list, which the start reads to leave them out.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "DatosZuntemap.h"
#include "FitxUtils.h"
#include "ListaLineas.h"
#include "LogWriter.h"
#include "SafeSave.h"
#include "StringNomFitx.h"
#include "UserTextFile.h"

namespace {

constexpr size_t kMaxBytesBorrados = 1024 * 1024;

// The stores alive now; the engine's calls all come on the main thread.
std::set<const TDatos_Zuntemap*>& Vivos() {
  static std::set<const TDatos_Zuntemap*> stores;
  return stores;
}

// What keeps the object and everything under it: the files they were saved
// to, the map files the user opened, and the origins they were made from
// (the engine's own objects carry one).
struct TRastros {
  std::vector<std::string> files;
  std::vector<std::string> maps;
  std::set<std::string> origins;
};

void Recoge(const TElementoGPS& obj, TRastros& rastros) {
  if (!obj.ArchivoGuardado().IsEmpty()) rastros.files.push_back(obj.ArchivoGuardado().Get_str());
  if (!obj.Origen().IsEmpty()) rastros.origins.insert(obj.Origen().Get_str());
  const auto* map = dynamic_cast<const TMapaFichero*>(&obj);
  if (map != nullptr && map->Raster() != nullptr) rastros.maps.push_back(map->Fichero().Get_str());
  for (int i = 0; i < obj.NumHijos(); ++i) Recoge(*obj.Hijo(i), rastros);
}

void Anyade(DString& list, const DString& item) {
  if (!list.IsEmpty()) list << ", ";
  list << item;
}

TStringNomFitx RutaBorrados(const DString& folder) {
  TStringNomFitx path;
  path.Set_Path_y_Fitx(folder.Get_str(), TDatos_Zuntemap::kArchivoBorrados);
  return path;
}

bool LeeListaBorrados(const DString& folder, std::set<std::string>& origins, DString& error) {
  return LoadUserTextFile(
      RutaBorrados(folder).Get_str(), kMaxBytesBorrados, "Deleted list", "deleted objects may come back",
      [&origins](const std::string& text, DString& reason) {
        return TDatos_Zuntemap::LeeBorrados(text, origins, reason);
      },
      error);
}

// Adds the origins to the deleted list; false with the reason.
bool AnotaBorrados(const DString& folder, const std::set<std::string>& added, DString& error) {
  std::set<std::string> origins;
  DString unread;
  if (!LeeListaBorrados(folder, origins, unread)) LogLine(unread.Get_str());
  origins.insert(added.begin(), added.end());
  std::error_code code;
  std::filesystem::create_directories(EngineNativePath(folder.Get_str()), code);
  const std::string text =
      EscribeListaLineas(TDatos_Zuntemap::kCabeceraBorrados, std::vector<std::string>(origins.begin(), origins.end()));
  return SaveFileSafely(EngineNativePath(RutaBorrados(folder).Get_str()), text, kMaxBytesBorrados, error);
}

// Leaves out of the folder the objects made from a deleted origin.
void QuitaHijosBorrados(TElementoGPS* folder, const std::set<std::string>& origins) {
  for (int i = folder != nullptr ? folder->NumHijos() - 1 : -1; i >= 0; --i) {
    TElementoGPS* child = folder->Hijo(i);
    if (origins.count(child->Origen().Get_str()) == 0 || !folder->QuitaHijo(child)) continue;
    delete child;
  }
}

// Leaves out of the friends' conversations the messages made from a
// deleted origin.
void QuitaMensajesBorrados(TElementoGPS* friends, const std::set<std::string>& origins) {
  for (int i = friends != nullptr ? friends->NumHijos() - 1 : -1; i >= 0; --i) {
    auto* person = dynamic_cast<TFriend*>(friends->Hijo(i));
    TFriendChat* chat = person != nullptr ? person->GetChat() : nullptr;
    for (int m = chat != nullptr ? chat->getNumMessages() - 1 : -1; m >= 0; --m) {
      const TFrMessage* message = chat->GetMsgAt(m);
      if (origins.count(message->Origen().Get_str()) != 0) chat->BorraMensaje(message);
    }
  }
}

}  // namespace

void TDatos_Zuntemap::RegistraVivo(bool alive) const {
  if (alive) {
    Vivos().insert(this);
  } else {
    Vivos().erase(this);
  }
}

bool TDatos_Zuntemap::EsValido(const TDatos_Zuntemap* store) { return store != nullptr && Vivos().count(store) != 0; }

bool TDatos_Zuntemap::LeeBorrados(const std::string& text, std::set<std::string>& origins, DString& error) {
  std::vector<std::string> lines;
  if (!LeeListaLineas(text, kCabeceraBorrados, lines, error)) return false;
  origins.insert(lines.begin(), lines.end());
  return true;
}

bool TDatos_Zuntemap::BorraConGuardados(TElementoGPS* obj, DString& notRemoved) {
  notRemoved = "";
  TRastros rastros;
  Recoge(*obj, rastros);
  delete obj;
  const DString folder = GetCarpetaGuardados();
  for (const std::string& file : rastros.files) {
    TStringNomFitx path;
    path.Set_Path_y_Fitx(folder.Get_str(), file.c_str());
    // A file gone already (removed by hand) is what was wanted.
    std::error_code code;
    if (TFitxUtils::Delete_File(path) || !std::filesystem::exists(EngineNativePath(path.Get_str()), code)) continue;
    Anyade(notRemoved, DString(path.Get_str()));
  }
  for (const std::string& map : rastros.maps) {
    // Another map of the same file keeps it listed.
    DString error;
    if (!MapaAbierto(map.c_str()) && !AnotaMapa(map.c_str(), false, error)) Anyade(notRemoved, error);
  }
  AnotaOrigenes(rastros.origins, notRemoved);
  return notRemoved.IsEmpty();
}

bool TDatos_Zuntemap::BorraMensaje(TFrMessage* message, DString& notRemoved) {
  notRemoved = "";
  TFriendChat* chat = message->Conversacion();
  std::set<std::string> origins;
  if (!message->Origen().IsEmpty()) origins.insert(message->Origen().Get_str());
  if (!ElementoGPS_EsValido(chat) || !chat->BorraMensaje(message)) return true;
  AnotaOrigenes(origins, notRemoved);
  return notRemoved.IsEmpty();
}

void TDatos_Zuntemap::AnotaOrigenes(const std::set<std::string>& origins, DString& notRemoved) const {
  const DString folder = GetCarpetaGuardados();
  DString error;
  if (!origins.empty() && !AnotaBorrados(folder, origins, error)) {
    DString failed(RutaBorrados(folder).Get_str());
    failed << " (" << error << ")";
    Anyade(notRemoved, failed);
  }
  if (!notRemoved.IsEmpty()) {
    LogLine(("Saved data: a deleted object may come back: " + std::string(notRemoved.Get_str())).c_str());
  }
}

void TDatos_Zuntemap::QuitaBorrados(DString& error) {
  std::set<std::string> origins;
  DString reason;
  if (!LeeListaBorrados(GetCarpetaGuardados(), origins, reason)) {
    if (!error.IsEmpty()) error << "; ";
    error << reason;
  }
  if (origins.empty()) return;
  for (TElementoGPS* folder : {GetRaizBalizas(), GetCarpetaTracks(), GetCarpetaRutas(), GetCarpetaMapas()}) {
    QuitaHijosBorrados(folder, origins);
  }
  QuitaMensajesBorrados(GetCarpetaAmigos(), origins);
}
