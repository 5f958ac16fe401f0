// The map view's state of a command, as menus, buttons and pages show it.
#pragma once

#include "VisorPocket.h"

using TMapCommandState = TVisor_ZuntemapPocket::TEstadoComanda;

// The view's state of the command; without a view (before the engine
// library made it) a plain command, unticked, shown and usable.
TMapCommandState MapViewCommandState(const TVisor_ZuntemapPocket* visor, const TCommandZuntemapadv& command);

// The same for a menu's command item (its id and argument).
TMapCommandState MapViewCommandState(const TVisor_ZuntemapPocket* visor, const TItemComanda& item);

// Whether the view shows the command ticked; false without a view.
bool MapViewCommandChecked(const TVisor_ZuntemapPocket* visor, const TCommandZuntemapadv& command);
