/*
 * Shows one level of the command list as rows of a list box. FillList does the main work: it picks
 * the list, remembers the selection, replaces the rows and finds the selected row again; it runs
 * on layout load, after changed data and after a mode switch. Confirming a row opens another page
 * of this class for a sub-menu or runs the command. Rows carry bare pointers to items, so
 * ClaimItems has to come before the list is read.
 */
#include "PageMenuRaw.h"

#include <algorithm>
#include <utility>

#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "CommandMenuPage.h"
#include "ConfigEngine.h"
#include "MapCommandState.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "skin/PDAUIEngineSkinNames.h"

namespace {

// The description every row carries.
const char* const kFiller =
    "Lorem Ipsum is simply dummy text of the printing and typesetting industry. Lorem Ipsum has been the "
    "industry's standard dummy text ever since the 1500s, when an unknown printer took a galley of type and "
    "scrambled it to make a type specimen book. It has survived not only five centuries, but also the leap into "
    "electronic typesetting, remaining essentially unchanged.";

}  // namespace

TPageMenuRaw::TPageMenuRaw(TWayfenApp* appIn, TItemComanda* item)
    : TAppPage(appIn, "pageMenuRaw"), m_item(item) {
  // The page already holds a pointer to its item here, well before the layout loads and FillList
  // claims again.
  ClaimItems();
}

void TPageMenuRaw::ClaimItems() {
  TCommandItemsKeeper::Claim claim = app->commandItems.Take();
  // A claim equal to the last one is not stored twice. Older claims stay in the vector as long as
  // the page lives, so items of earlier lists that it still points at are kept.
  if (m_commandItems.empty() || m_commandItems.back() != claim) m_commandItems.push_back(std::move(claim));
}

void TPageMenuRaw::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"), true);
  boxCaption = FindElementById(DString("boxCaption"), true);
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems"), true));
  boxHeader = FindElementById(DString("boxHeader"));
  btnOnRoad = FindElementById(DString("btnOnRoad"));
  btnOffRoad = FindElementById(DString("btnOffRoad"));
  FillList();
}

TVectorComandas* TPageMenuRaw::RootList() const {
  TEngineDoor& iface = app->EngineDoor();
  // The road mode is asked first, so on the road the routing mode has no say in the choice of
  // list.
  if (iface.Config().roadMode.GetValor() == 1) return iface.ListaComandas(TEngineDoor::kMenuOnRoad);
  if (iface.Config().routingMode.GetValor() == 3) return iface.ListaComandas(TEngineDoor::kMenuPedestrian);
  return iface.ListaComandas(TEngineDoor::kMenuGeneral);
}

void TPageMenuRaw::FillList() {
  ClaimItems();
  m_list = m_item != nullptr ? m_item->subMenu : RootList();
  const DString title = engine->GetTranslatedText(m_item != nullptr ? m_item->Nombre() : DString("{G86}"));
  if (lblTitle != nullptr) lblTitle->SetText(title);
  ShowRoadMode();
  if (lstItems == nullptr) return;
  // Pointer and index are both taken before the rows are cleared. The pointer is only compared
  // afterwards, never followed.
  const void* selected = SelectedRowData();
  const int selectedIndex = lstItems->selectedIndex;
  lstItems->items.Clear(true);
  lstItems->selectedIndex = -1;
  for (int k = 0; m_list != nullptr && k < m_list->Count(); ++k) {
    TItemComanda* item = menu_items::ItemAt(*m_list, k);
    if (item == nullptr) continue;
    lstItems->AddItem(NewRow(item));
    // The engine's data change every second or so while a track records or
    // a route is followed: the row under the keys stays selected.
    if (item == selected) lstItems->selectedIndex = lstItems->items.Count() - 1;
  }
  // Lists read again hold other items: the same place then.
  if (selected != nullptr && lstItems->selectedIndex < 0 && lstItems->items.Count() > 0) {
    // The old index is cut to the last row: with row 7 selected before and 5 rows now, row 4
    // becomes the selected one.
    lstItems->selectedIndex = std::min(selectedIndex, lstItems->items.Count() - 1);
  }
  Relayout();
  Invalidate();
}

bool TPageMenuRaw::OnRoad() const {
  return app->EngineDoor().Config().roadMode.GetValor() == 1;
}

void TPageMenuRaw::ShowRoadMode() {
  if (boxHeader != nullptr) boxHeader->SetVisible(m_item == nullptr);
  if (btnOnRoad != nullptr) btnOnRoad->SetPressed(OnRoad());
  if (btnOffRoad != nullptr) btnOffRoad->SetPressed(!OnRoad());
}

void TPageMenuRaw::SwitchRoadMode(bool onRoad) {
  // The mode belongs to the root list, so a page showing a sub-menu ignores the switch.
  if (m_item != nullptr) return;
  if (OnRoad() != onRoad) {
    DispatchScope scope(this);
    app->ExecuteAppCommand(kCmdOnRoadOffRoad, nullptr, -1, "");
    // The command may have closed or ended the page, and then the list must not be filled.
    if (!scope.PageAlive() || closing) return;
  }
  // Also reached when the mode was right already: the buttons are then set again to show the mode
  // in force.
  FillList();
}

TPDAUIEngineElementListBox::ListBoxItem* TPageMenuRaw::NewRow(TItemComanda* item) {
  auto* row = new TPDAUIEngineElementListBox::ListBoxItem();
  row->label = menu_items::LabelText(*app, item->Nombre());
  row->description = kFiller;
  row->data = item;
  int kind = 0;
  bool ticked = false;
  // Without a map view the row keeps its own default for visible and enabled, and counts as not
  // ticked.
  if (const TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView()) {
    const TMapCommandState state = MapViewCommandState(visor, *item);
    kind = state.kind;
    ticked = state.checked;
    row->visible = state.visible;
    row->enabled = state.enabled;
  }
  // For items with an inverted check the tick shows the opposite of the state: checked in the map
  // view means no tick here. Without a map view such a row shows a tick.
  if (item->invierteCheck != 0) ticked = !ticked;
  row->checked = ticked ? 1 : 0;
  row->checkBoxShown = kind == 1;
  DString icon = menu_items::IconOf(*item);
  // The icon tells the 3D modes apart: mode 1 adds "Checked", mode 2 adds "Checked2", and other
  // modes leave the plain name.
  if (item->idComanda == kCmdView3D && app->EngineDoor().Get3DMode() == 1) icon << "Checked";
  if (item->idComanda == kCmdView3D && app->EngineDoor().Get3DMode() == 2) icon << "Checked2";
  row->image = resources.GetBitmap(icon.Get_str());
  return row;
}

const void* TPageMenuRaw::SelectedRowData() const {
  const int index = lstItems != nullptr ? lstItems->selectedIndex : -1;
  if (index < 0 || index >= lstItems->items.Count()) return nullptr;
  return lstItems->items.At(index)->data;
}

void TPageMenuRaw::RunSelected(TPDAUIEngineCommand&) {
  if (lstItems == nullptr || lstItems->selectedIndex < 0 || lstItems->selectedIndex >= lstItems->items.Count()) return;
  auto* item = static_cast<TItemComanda*>(lstItems->items.At(lstItems->selectedIndex)->data);
  if (item == nullptr) return;
  if (menu_items::HasSubMenu(*item)) {
    // The new page gets the item and shows its sub-menu, while this one stays beneath it for the
    // way back.
    engine->OpenPage(std::make_unique<TPageMenuRaw>(app, item));
    return;
  }
  // kEvents has no row for "okEnd", so OnCommand leaves the answer unhandled and the menu stays
  // open after the command.
  TPDAUIEngineCommand reply(this, "okEnd");
  reply.data = item;
  app->ExecuteAppCommand(item->idComanda, &reply, -1, item->parametro.Get_str());
}

void TPageMenuRaw::Reload(int, int) {
  menu_items::ReloadOrClose(*this, skin_names::kAndroid, [](TPDAUIEngineElementPage& self) {
    // The base method is named explicitly, since a plain call would come back to this override and
    // never end.
    self.TPDAUIEngineElementPage::Reload(0, 0);
  });
}

const TPDAUIEngineEventRow<TPageMenuRaw> TPageMenuRaw::kEvents[] = {
    {"zunteEngine_datosModificados", &TPageMenuRaw::FillList},
    {"ok", &TPageMenuRaw::RunSelected},
    {"cancel", &TPageMenuRaw::Cancel},
    {"returnToMap", &TPageMenuRaw::ReturnToMap},
    {"setModeOnRoad", &TPageMenuRaw::SetModeOnRoad},
    {"setModeOffRoad", &TPageMenuRaw::SetModeOffRoad},
};

void TPageMenuRaw::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageMenuRaw::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

void TPageMenuRaw::ReturnToMap(TPDAUIEngineCommand&) {
  // Cancel closes just this page and so returns to the level above; here the engine is asked to
  // clear the pages stacked over the first.
  engine->ClosePagesUntilFirst();
}
