// The map view's delete command: the user is asked first, and the object
// goes only on a yes, if it is still there by then.
#include "VisorPocket.h"

#include "ComandasZuntemap.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "EngineRegistrations.h"
#include "EngineRequests.h"
#include "Idioma.h"

namespace {

// A yes/no question that does not wait: the answer comes to Answered.
constexpr int kYesNoNoWait = kMessageBoxNoWait | 4;
constexpr intptr_t kAnswerYes = 6;
// The user hears, in their language, which saved file would bring the
// deleted object back.
void TellNotRemoved(const DString& files) {
  DString text;
  TIdiomas::Global().TextoClave("{K92}", text);
  text << files;
  PideMessageBox(text.Get_str(), "", kMessageBoxNoWait, 0, nullptr);
}

void Answered(TCallbackZunte* record) {
  auto* object = reinterpret_cast<TElementoGPS*>(record->dato1);
  // The object may have gone while the question was open.
  if (record->resultado != kAnswerYes || !ElementoGPS_EsValido(object)) return;
  auto* datos = reinterpret_cast<TDatos_Zuntemap*>(record->dato2);
  const bool store = TDatos_Zuntemap::EsValido(datos);
  DString notRemoved;
  if (object->GetTipo() == kTipoMensaje) {
    // Its conversation holds it; the message box let the engine run on,
    // so the conversation is looked up again.
    auto* message = static_cast<TFrMessage*>(object);
    TFriendChat* chat = message->Conversacion();
    if (!ElementoGPS_EsValido(chat)) return;
    if (!store) {
      if (!chat->BorraMensaje(message)) return;
    } else if (!datos->BorraMensaje(message, notRemoved)) {
      TellNotRemoved(notRemoved);
    }
  } else if (!store) {
    delete object;
  } else if (!datos->BorraConGuardados(object, notRemoved)) {
    TellNotRemoved(notRemoved);
  }
  EngineCallbacks().datosModif.Fire(nullptr, 0);
}

}  // namespace

bool TVisor_ZuntemapPocket::Borrable(const TElementoGPS* object) const {
  if (!IsValidObject(object)) return false;
  if (object->GetTipo() == kTipoMensaje) return IsValidObject(static_cast<const TFrMessage*>(object)->Conversacion());
  if (object->GetParentObject() == nullptr) return false;
  const TDatos_Zuntemap& datos = *GetDatos();
  for (const TElementoGPS* folder : {datos.GetCarpetaTracks(), datos.GetCarpetaRutas(), datos.GetRaizBalizas(),
                                     datos.GetCarpetaMapas(), datos.GetCarpetaAmigos()}) {
    if (object == folder) return false;
  }
  switch (object->GetTipo()) {
    case kTipoCarpeta:
    case kTipoTrack:
    case kTipoBaliza:
    case kTipoRuta:
    case kTipoMapa:
      return true;
    default:
      return false;
  }
}

int TVisor_ZuntemapPocket::ComandaBorrar(TCommandZuntemapadv& command) {
  TElementoGPS* object = command.objeto != nullptr ? command.objeto : GetObjetoSeleccionado();
  if (!Borrable(object)) return kPropiaFallida;
  DString name;
  object->GetName(name);
  const DString text = TIdiomas::Global().Rellena("{K300}", {name});
  TCallbackZunte record;
  record.dato1 = reinterpret_cast<intptr_t>(object);
  record.dato2 = reinterpret_cast<intptr_t>(GetDatos());
  record.funcion = Answered;
  PideMessageBox(text.Get_str(), "", kYesNoNoWait, 0, &record);
  return kPropiaHecha;
}
