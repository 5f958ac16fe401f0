// The end of a property edit (kept and saved, or taken back) and the moves
// between neighbouring objects of the property editor.
#include "CamposAjustes.h"
#include "DatosZuntemap.h"
#include "ElementoGPS.h"
#include "EngineCallbacks.h"
#include "EngineRegistrations.h"
#include "EngineRequests.h"
#include "GestorAjustes.h"
#include "LogWriter.h"
#include "StoreNotices.h"
#include "StringNomFitx.h"
#include "VisorPocket.h"
#include "ZuntemapEngineInterface.h"

namespace {

bool Guardable(const TElementoGPS* obj) {
  const TTipoObjetoGPS t = obj->GetTipo();
  return t == kTipoBaliza || t == kTipoTrack || t == kTipoRuta;
}

}  // namespace

void TZuntemapEngineInterface::TerminaEdicion(TElementoGPS* object, bool accepted) {
  if (visor != nullptr && visor->Ajustes() != nullptr && visor->Ajustes()->EsAjuste(object)) {
    TerminaAjustes(accepted);
    return;
  }
  if (!ElementoGPS_EsValido(object) || !object->EnEdicion()) return;
  DString error;
  const bool saved = KeepEdit(object, accepted, error);
  // The object was edited, kept or taken back: the lists that show it read it again.
  EngineCallbacks().datosModif.Fire(object, 0);
  if (saved) return;
  const DString text = NotKeptText(TNotKept::kChanges, error);
  LogLine(text.Get_str());
  PideMessageBox(text.Get_str(), "", kMessageBoxNoWait, 0, nullptr);
}

bool TZuntemapEngineInterface::KeepEdit(TElementoGPS* object, bool accepted, DString& error) {
  if (!accepted || !Guardable(object) || !object->IsModified()) {
    object->TerminaEdicion(accepted);
    return true;
  }
  VectorP<TElementoGPS> list(1, 1, false);
  list.Insert(object);
  const bool saved = Datos().Guarda_Elementos(list, true, &error);
  object->TerminaEdicion(saved);
  return saved;
}

void TZuntemapEngineInterface::TerminaAjustes(bool accepted) {
  DString error;
  if (visor->Ajustes()->Termina(accepted, error)) return;
  const DString text = NotKeptText(TNotKept::kSettings, error);
  LogLine(text.Get_str());
  PideMessageBox(text.Get_str(), "", kMessageBoxNoWait, 0, nullptr);
}

bool TZuntemapEngineInterface::ElementoGPS_Siguientes_Info(TElementoGPS* object, DString& text, bool& hasPrevious,
                                                           bool& hasNext) {
  text = "";
  hasPrevious = hasNext = false;
  if (!ElementoGPS_EsValido(object) || object->GetParent() == nullptr) return false;
  const TElementoGPS* parent = object->GetParent();
  const int index = parent->IndiceHijo(object);
  text << (index + 1) << " / " << parent->NumHijos();
  hasPrevious = index > 0;
  hasNext = index + 1 < parent->NumHijos();
  return true;
}

TElementoGPS* TZuntemapEngineInterface::ElementoGPS_Siguiente_Elem(TElementoGPS* object, int step) {
  if (!ElementoGPS_EsValido(object) || object->GetParent() == nullptr) return nullptr;
  const TElementoGPS* parent = object->GetParent();
  return parent->Hijo(parent->IndiceHijo(object) + step);
}

void TZuntemapEngineInterface::GetOpenDataCampo(int32_t field, TOpenFileNameZunte& request) {
  if (field != kCampoSonidoAviso) return;
  // The alert sound: the sounds beside the program, or any file; the
  // chooser starts among the sounds and may leave them.
  request.filtro = "Sounds|*.wav|All files|*.*";
  TStringNomFitx sounds;
  sounds.Set_Path_Exe();
  sounds.cd("symbols");
  sounds.cd("sounds");
  request.carpetas = sounds;
  request.soloRaices = 0;
}
