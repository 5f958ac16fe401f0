/*
 * The item form and the checked-only form both go through the first function, so a null view is
 * handled in one place.
 */
#include "MapCommandState.h"

TMapCommandState MapViewCommandState(const TVisor_ZuntemapPocket* visor, const TCommandZuntemapadv& command) {
  TMapCommandState state;
  if (visor != nullptr)
    visor->EstadoComanda(command, state.kind, state.checked, state.visible, state.enabled);
  return state;
}

TMapCommandState MapViewCommandState(const TVisor_ZuntemapPocket* visor, const TItemComanda& item) {
  // The temporary command lasts until the call returns.
  return MapViewCommandState(visor, TCommandZuntemapadv(item.idComanda, item.parametro.Get_str()));
}

bool MapViewCommandChecked(const TVisor_ZuntemapPocket* visor, const TCommandZuntemapadv& command) {
  return MapViewCommandState(visor, command).checked;
}
