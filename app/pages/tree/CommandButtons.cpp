/*
 * Turns a command into a button cloned from a template, and separately reads its ticked, shown and
 * usable state, which New leaves to the caller to apply.
 */
#include "CommandButtons.h"

#include "Comandas.h"
#include "MapCommandState.h"
#include "VisorPocket.h"
#include "elements/base/PDAUIEngineElement.h"

namespace command_buttons {

TPDAUIEngineElement* New(TPDAUIEngineElement& buttonTemplate, TItemComanda& item, const DString& label,
                         const DString& icon) {
  TPDAUIEngineElement* button = buttonTemplate.Clone();
  if (button == nullptr) return nullptr;
  button->visible = true;
  button->isClickable = true;
  button->label = label;
  button->onCommand = "menuItemClicked";
  // The button keeps only the item's address, so the item must outlive it.
  button->userData = &item;
  DString lookup("button:");
  lookup << item.GetId2();
  button->lookupId = lookup;
  if (!icon.IsEmpty()) {
    button->SetAttribute("image", icon.Get_str());
    return button;
  }
  DString picture("commonCommand");
  picture << item.idComanda;
  button->SetAttribute("image", picture.Get_str());
  // The name grows in place: command 12 gives "commonCommand12", then "commonCommand12Pressed". A
  // button with its own icon gets no pressed image here.
  picture << "Pressed";
  button->SetAttribute("pressedImage", picture.Get_str());
  return button;
}

State StateOf(const TVisor_ZuntemapPocket* visor, const TItemComanda& item) {
  const TMapCommandState view = MapViewCommandState(visor, item);
  State state;
  state.ticked = view.checked;
  state.shown = view.visible;
  state.usable = view.enabled;
  return state;
}

}  // namespace command_buttons
