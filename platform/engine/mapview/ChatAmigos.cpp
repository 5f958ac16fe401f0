// Command 3203 of the map view: the user's friends. The view asks the
// program, through the lists request of conversations, to show the chat
// with the friend the command names (its object, a friend or one of their
// conversations), else with the first friend who has written, else with the
// first friend of the data.
#include "ComandasZuntemap.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "EngineRequests.h"
#include "VisorPocket.h"

namespace {

// The lists request's flag that asks for a conversation.
constexpr int kListaConversacion = 0x40;

TFriend* AmigoDe(TElementoGPS* object) {
  if (object == nullptr) return nullptr;
  if (object->GetTipo() == kTipoAmigo) return static_cast<TFriend*>(object);
  if (object->GetTipo() == kTipoFriendChat) return static_cast<TFriendChat*>(object)->GetParentFriend();
  return nullptr;
}

TFriend* PrimerAmigo(const TElementoGPS* folder) {
  TFriend* first = nullptr;
  for (int i = 0; folder != nullptr && i < folder->NumHijos(); ++i) {
    TFriend* amigo = AmigoDe(folder->Hijo(i));
    if (amigo == nullptr || amigo->GetChat() == nullptr) continue;
    if (amigo->GetChat()->getNumMessages() > 0) return amigo;
    if (first == nullptr) first = amigo;
  }
  return first;
}

}  // namespace

bool TVisor_ZuntemapPocket::AbreChatAmigo(const TCommandZuntemapadv& command) {
  TFriend* amigo = IsValidObject(command.objeto) ? AmigoDe(command.objeto) : nullptr;
  if (amigo == nullptr || amigo->GetChat() == nullptr)
    amigo = GetDatos() != nullptr ? PrimerAmigo(GetDatos()->GetCarpetaAmigos()) : nullptr;
  if (amigo == nullptr) return false;
  PideListas(amigo->GetChat(), kListaConversacion, 0, 0, amigo->Name().Get_str());
  return true;
}
