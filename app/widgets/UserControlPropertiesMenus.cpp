// The property editor's command buttons: the tools of the edited object
// as buttons beside "ok" and "cancel", and what a tap on one runs.
#include <algorithm>

#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "UserControlProperties.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementPage.h"
#include "pages/tree/CommandButtons.h"

namespace {

// The command buttons go in after the box's first two children (ok, cancel).
constexpr int kFirstCommandButton = 2;
// Children that stay in the box: the first two and the three at its end. With nine children, the
// clearing loop removes the one at index 2 four times and stops at five.
constexpr int kKeptButtons = 5;

// A copy of the template for one command: its name, images and state.
TPDAUIEngineElement* MakeCommandButton(TPDAUIEngineElement& buttonTemplate, TItemComanda& item,
                                       TVisor_ZuntemapPocket* visor) {
  TPDAUIEngineElement* button = command_buttons::New(buttonTemplate, item, item.Nombre(), DString());
  // Without a map view there is no state to ask for, and the button keeps what the template gave
  // it.
  if (button == nullptr || visor == nullptr) return button;
  const command_buttons::State state = command_buttons::StateOf(visor, item);
  button->checked = state.ticked ? 1 : 0;
  button->visible = state.shown;
  button->enabled = state.usable;
  return button;
}

}  // namespace

void TUserControlProperties::BuildCommandButtons(TPDAUIEngineCommand&) {
  BuildCommandButtons();
}

void TUserControlProperties::RunMenuItem(TPDAUIEngineCommand& event) {
  // userData is read as a TItemComanda here, unlike in the rows, where it is a field descriptor.
  if (event.sender == nullptr || event.sender->userData == nullptr) return;
  const auto* item = static_cast<const TItemComanda*>(event.sender->userData);
  // The reply goes along with the command and comes back as "menuItemClickedEnd"; x carries the
  // command's number so that AfterMenuItem knows which one ended.
  TPDAUIEngineCommand reply(this, "menuItemClickedEnd");
  reply.x = item->idComanda;
  event.result = static_cast<uint8_t>(app->ExecuteAppCommand(item->idComanda, &reply, -1, item->parametro.Get_str()));
}

void TUserControlProperties::AfterMenuItem(TPDAUIEngineCommand& event) {
  // A command that reports 0 changes nothing here, so neither rows nor buttons are rebuilt.
  if (!event.result) return;
  if (event.x == kCmdObjectBackToMap) {
    if (engine != nullptr) engine->ClosePagesUntilFirst();
    return;
  }
  TPDAUIEngineElementPage::Watch alive(page);
  TPDAUIEngineCommand refresh(this, "zunteEngine_datosModificados");
  OnCommand(refresh);
  // The refresh may have closed the editor because the command deleted its object; the buttons are
  // built again only if it is still open.
  if (!alive.PageAlive() || closing || page == nullptr || page->closing) return;
  TPDAUIEngineCommand buttons(this, "showContextMenuAsButtons");
  OnCommand(buttons);
}

void TUserControlProperties::BuildCommandButtons() {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(m_slots[kBoxButtons]);
  TPDAUIEngineElement* buttonTemplate = m_slots[kBtnItemButtonTemplate];
  if (box == nullptr || page == nullptr) return;
  TPagePointerIds pointer;
  // The buttons under the pointer are about to be deleted. The pointer's state is saved first and
  // restored once the new ones are in place.
  page->SavePointerState(pointer);
  while (box->ChildCount() > kKeptButtons) box->RemoveChild(box->ChildAt(kFirstCommandButton));
  // Emptied after the old buttons are gone, because a button's userData refers to an item of this
  // list.
  commands.Clear(true);
  TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView();
  if (ObjectKnown() && buttonTemplate != nullptr) {
    // Selected before the tools are collected and before the buttons take their state from the
    // same map view.
    if (visor != nullptr) visor->SetObjetoSeleccionado(object, -1, true);
    if (!app->EngineDoor().GetTools(&commands, object, 0x80000000u))
      app->EngineDoor().GetContextMenuMapa(commands, 128, object);
    int at = kFirstCommandButton;
    for (int i = 0; i < commands.Count(); ++i) {
      TItemComanda* item = commands.At(commands.BaseIndex() + i);
      if (item == nullptr || item->idComanda == kCmdSeparator) continue;
      TPDAUIEngineElement* button = MakeCommandButton(*buttonTemplate, *item, visor);
      // The position advances for inserted buttons alone, so separators leave no gap: the first
      // goes to index 2, the next to 3, and the kept ones behind them move along.
      if (button != nullptr) box->InsertChild(button, std::min(at++, box->ChildCount()));
    }
  }
  page->RestorePointerState(pointer);
  // With no list to fill, the call just answers whether the object has tools to offer.
  widgets::Show(m_slots[kBtnToolsMenu], ObjectKnown() && app->EngineDoor().GetTools(nullptr, object, 0));
  Relayout();
  Invalidate();
}
