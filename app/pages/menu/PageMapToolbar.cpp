/*
 * Turns the command list it was given into a menu inside the page and runs the entry that is
 * tapped. Once the layout is loaded, the skin's menu is exchanged for one that paints in place,
 * the command items are claimed and the application builds the entries. Events then go through
 * kEvents, and one that no row there takes ends in Reply. A tap travels from RunItem to the
 * application's RunMenuItem, and "menuItemClickedEnd" refreshes the entries and closes the page.
 */
#include "PageMapToolbar.h"

#include "CommandReply.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"

namespace {

// Raises an event of the page's own on the page.
void Raise(TPDAUIEngineElementPage& page, const char* name) {
  // The event lives on the stack, so whatever handles it must not keep a pointer to it.
  TPDAUIEngineCommand event(&page, name);
  page.OnCommand(event);
}

// The skin's menu laid into the page: it paints and takes taps in place,
// where a plain menu shows only as a popup.
class TMenuInPage : public TPDAUIEngineElementMenu {
 public:
  // The qualified calls here and in HitTest skip the menu's own versions and go straight to the
  // box's.
  void Paint(IDC& dc, int px, int py) override { TPDAUIEngineElementBox::Paint(dc, px, py); }
  TPDAUIEngineElement* HitTest(int px, int py) override { return TPDAUIEngineElementBox::HitTest(px, py); }
};

// Puts an in-page menu with the look of the skin's menu in its place.
TPDAUIEngineElementMenu* LayIntoPage(TPDAUIEngineElementMenu* skinMenu) {
  // Without a menu, or with a parent that is not a box, there is no place to insert a copy, and
  // the argument comes back as it was.
  auto* box = skinMenu != nullptr ? dynamic_cast<TPDAUIEngineElementBox*>(skinMenu->parent) : nullptr;
  if (box == nullptr) return skinMenu;
  auto* menu = new TMenuInPage();
  menu->CopyFrom(*skinMenu);
  // The index is looked up while the skin's menu is still a child. If it was at 2, the new menu
  // takes 2 and pushes it to 3, and the removal leaves the new one where the old one stood.
  box->InsertChild(menu, box->IndexOfChild(skinMenu));
  box->RemoveChild(skinMenu);
  return menu;
}

}  // namespace

TPageMapToolbar::TPageMapToolbar(TWayfenApp* appIn, TVectorComandas* commands)
    : TAppPage(appIn, "pageMapToolbar"), m_commands(commands) {}

TPageMapToolbar::~TPageMapToolbar() = default;

void TPageMapToolbar::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  mnuMenu = LayIntoPage(dynamic_cast<TPDAUIEngineElementMenu*>(FindElementById(DString("mnuMenu"))));
  btnCancel = FindElementById(DString("btnCancel"));
  auto* itemTemplate = dynamic_cast<TPDAUIEngineElementMenuItem*>(FindElementById(DString("mniItemTemplate")));
  if (itemTemplate != nullptr) itemTemplate->SetVisible(false);
  // Claimed before the entries are built, because they point at these items.
  m_items = app->commandItems.Take();
  if (mnuMenu == nullptr) return;
  mnuMenu->RemoveAllChildren();
  app->BuildCommandMenu(mnuMenu, itemTemplate, m_commands, 0, "menuItemClicked", 0, 0, 0, false, false);
}

const TPDAUIEngineEventRow<TPageMapToolbar> TPageMapToolbar::kEvents[] = {
    {"load", &TPageMapToolbar::FocusMenu},
    {"menuItemClicked", &TPageMapToolbar::RunItem},
    {"menuItemClickedEnd", &TPageMapToolbar::ItemClickedEnd},
    {"refreshMenuItems", &TPageMapToolbar::RefreshItems},
    {"zunteEngine_datosModificados", &TPageMapToolbar::CloseOnDataChange},
    {"cancel", &TPageMapToolbar::Cancel},
};

void TPageMapToolbar::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) Reply(event);
}

void TPageMapToolbar::FocusMenu(TPDAUIEngineCommand&) {
  if (mnuMenu != nullptr) SetFocus(mnuMenu);
}

void TPageMapToolbar::RunItem(TPDAUIEngineCommand& event) {
  // A tap that arrives while the page is already closing runs nothing.
  if (!closing) ItemClicked(event);
}

void TPageMapToolbar::CloseOnDataChange(TPDAUIEngineCommand&) {
  Close(1);
}

void TPageMapToolbar::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

void TPageMapToolbar::ItemClicked(TPDAUIEngineCommand& event) {
  auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(event.sender);
  // Only a menu item that carries a command can be run; other senders are ignored.
  if (item == nullptr || item->command == nullptr) return;
  app->RunMenuItem(*item, this);
}

void TPageMapToolbar::ItemClickedEnd(TPDAUIEngineCommand& event) {
  // The refresh goes back through OnCommand and may end the page, so no member is touched until
  // the watch has answered.
  Watch alive(this);
  Raise(*this, "refreshMenuItems");
  if (!alive.PageAlive()) return;
  if (event.data != nullptr && event.result != 0) {
    UpdateLayout();
    Invalidate();
  }
  if (!closing) Close(1);
}

void TPageMapToolbar::RefreshItems(TPDAUIEngineCommand&) {
  if (mnuMenu == nullptr) return;
  // Stays 0 when no entry changed, which spares the layout and the repaint.
  uint8_t changed = 0;
  app->RefreshCommandMenu(mnuMenu, changed);
  if (changed == 0) return;
  UpdateLayout();
  Invalidate();
}

void TPageMapToolbar::Reply(TPDAUIEngineCommand& event) {
  command_reply::PassOn(*this, *app, event);
}
