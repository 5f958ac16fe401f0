// The command buttons of the data tree and of the property editor: the
// tools of an object as copies of a button template.
#pragma once

#include "DString.h"

class TItemComanda;
class TPDAUIEngineElement;
class TVisor_ZuntemapPocket;

namespace command_buttons {

// A visible, clickable copy of the template that raises "menuItemClicked"
// with the item as its user data and is found by "button:" and the item's
// second id. Its image is icon, or, when icon is empty, "commonCommand" and
// the command id with that name and "Pressed" as the pressed image. Null
// when the template gives no copy.
TPDAUIEngineElement* New(TPDAUIEngineElement& buttonTemplate, TItemComanda& item, const DString& label,
                         const DString& icon);

// What the map view says of the item's command; without a map view the
// command shows, can run and is not ticked.
struct State {
  bool ticked = false;
  bool shown = true;
  bool usable = true;
};
State StateOf(const TVisor_ZuntemapPocket* visor, const TItemComanda& item);

}  // namespace command_buttons
