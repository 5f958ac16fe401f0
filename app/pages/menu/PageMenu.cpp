#include "PageMenu.h"

#include <utility>

#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"

namespace {

// In the order of TPageMenu::ElementIndex.
const char* const kElementIds[TPageMenu::kElementCount] = {
    "lblTitle", "boxCaption", "boxHeader", "boxHeaderBackgroundOn", "boxHeaderBackgroundOff",
    "boxHeaderBackground", "btnOnRoad", "btnOffRoad", "btnQuit", "boxMenuItems", "boxMenuItemMainTemplate",
    "boxMenuItemTemplate", "boxSubMenuItems", "boxSubMenuItemTemplate", "btnCancel", "btnMap", "boxButtons",
    "sliderMenu",
};

constexpr int kCommand3DView = 269;
// The deepest title shown in the title path.
constexpr int kLastTitle = 5;

// The list's k-th item (0-based), or null.
TItemComanda* ItemAt(TVectorComandas& list, int k) {
  const int index = list.BaseIndex() + k;
  return list.IsValid(index) ? list.At(index) : nullptr;
}

bool HasSubMenu(const TItemComanda& item) { return item.subMenu != nullptr && item.subMenu->Count() > 0; }

DString IconOf(const TItemComanda& item) {
  if (item.icono.Length() > 0) return item.icono;
  DString icon("pageMenuIcon");
  icon << item.idComanda;
  return icon;
}

DString Checked(const DString& icon) {
  DString checked(icon);
  checked << "Checked";
  return checked;
}

}  // namespace

TPageMenu::TPageMenu(TWayfenApp* appIn, int initialSubMenu)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pageMenu")), app(appIn), m_initialSubMenu(initialSubMenu) {
  m_menus.reserve(5);
  m_titles.reserve(5);
  m_path.reserve(5);
  ClaimItems();
}

TPageMenu::~TPageMenu() = default;

void TPageMenu::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* ownerIn, TPDAUIEngineElement* parentIn,
                       TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementPage::OnLoad(engineIn, ownerIn, parentIn, node, stream);
  LoadPage(engineIn, this, parentIn, DString("pageMenu"));
  LookUpElements();
  SetShown(kBoxMenuItemTemplate, false);
  SetShown(kBoxMenuItemMainTemplate, false);
  SetShown(kBoxSubMenuItemTemplate, false);
  TPDAUIEngineElementBox* items = Box(kBoxMenuItems);
  m_itemsPerScreen = kDefaultItemsPerScreen;
  if (items != nullptr && items->layoutKind == TPDAUIEngineElementBox::kTable) {
    m_itemsPerScreen = items->layoutColumns * items->layoutRows;
  }
  // A screen needs a cell for an item beside the next-screen button.
  if (m_itemsPerScreen < 2) m_itemsPerScreen = 2;
  TConfig& config = app->engineInterface.Config();
  m_listStyleSubMenus = config.subMenuStyle.GetValor() == 1;
  TVectorComandas* root = ChooseRootList();
  Watch alive(this);
  if (m_loaded && !m_menus.empty() && root == m_rootList) {
    BuildMenuLevel(m_menus.back(), nullptr);
  } else {
    StartFromRoot(root);
  }
  if (!alive.PageAlive()) return;
  m_loaded = true;
  if (config.hideQuit.IsOn()) SetShown(kBtnQuit, false);
}

void TPageMenu::LookUpElements() {
  for (int i = 0; i < kElementCount; ++i) m_elements[i] = FindElementById(DString(kElementIds[i]), true);
}

TVectorComandas* TPageMenu::ChooseRootList() const {
  TZuntemapEngineInterface& iface = app->engineInterface;
  if (OnRoad()) return iface.ListaComandas(TZuntemapEngineInterface::kMenuOnRoad);
  if (iface.Config().routingMode.GetValor() == 3) return iface.ListaComandas(TZuntemapEngineInterface::kMenuPedestrian);
  return iface.ListaComandas(TZuntemapEngineInterface::kMenuGeneral);
}

void TPageMenu::StartFromRoot(TVectorComandas* root) {
  m_menus.clear();
  m_titles.clear();
  m_path.clear();
  m_rootList = root;
  if (root == nullptr) return;
  DString title = Translated("{H163}");
  TVectorComandas* list = root;
  for (int k = 0; m_initialSubMenu != -1 && k < root->Count(); ++k) {
    TItemComanda* item = ItemAt(*root, k);
    if (item == nullptr || item->idComanda != m_initialSubMenu || !HasSubMenu(*item)) continue;
    title = Translated(item->Nombre().Get_str());
    list = item->subMenu;
    break;
  }
  m_menus.push_back(list);
  m_titles.push_back(title);
  BuildMenuLevel(list, nullptr);
}

int TPageMenu::ScreenCount(int shownCount, int perScreen) {
  if (shownCount <= perScreen) return 1;
  if (shownCount < 2 * perScreen - 1) return 2;
  if (shownCount < 3 * perScreen - 2) return 3;
  return kMaxScreens;
}

TPageMenu::CommandState TPageMenu::StateOf(const TItemComanda& item) const {
  CommandState state;
  const TVisor_ZuntemapPocket* visor = app->engineInterface.visor;
  if (visor == nullptr) return state;
  TCommandZuntemapadv record(item.idComanda, item.parametro.Get_str());
  visor->EstadoComanda(record, state.kind, state.checked, state.visible, state.enabled);
  return state;
}

void TPageMenu::ClaimItems() {
  TCommandItemsKeeper::Claim claim = app->commandItems.Take();
  if (m_commandItems.empty() || m_commandItems.back() != claim) m_commandItems.push_back(std::move(claim));
}

void TPageMenu::BuildMenuLevel(TVectorComandas* list, TItemComanda* focus) {
  if (list == nullptr) return;
  ClaimItems();
  SetFocus(nullptr, true);
  const bool rootMode = m_menus.size() == 1 && m_initialSubMenu == -1;
  TPDAUIEngineElement* target = nullptr;
  if (m_listStyleSubMenus && m_menus.size() > 1) {
    // A list shows its whole level at once: the title counts no screens.
    m_screenCount = 1;
    target = BuildListStyle(*list, focus);
  } else {
    target = BuildPagedStyle(*list, focus, rootMode);
  }
  ShowTitle();
  ShowHeader(rootMode);
  UpdateLayout();
  ApplyFocus(target);
}

TPDAUIEngineElement* TPageMenu::BuildListStyle(TVectorComandas& list, TItemComanda* focus) {
  SetShown(kBoxMenuItemMainTemplate, false);
  SetShown(kBoxMenuItems, false);
  SetShown(kBoxSubMenuItems, true);
  TPDAUIEngineElementBox* items = Box(kBoxSubMenuItems);
  if (items == nullptr) return m_elements[kBtnMap];
  items->RemoveAllChildren();
  TPDAUIEngineElement* target = nullptr;
  for (int k = 0; k < list.Count(); ++k) {
    TItemComanda* item = ItemAt(list, k);
    if (item == nullptr) continue;
    TPDAUIEngineElementBox* box = NewItemBox(kBoxSubMenuItemTemplate, *item);
    if (box != nullptr && item == focus && box->enabled) target = box;
  }
  if (target == nullptr && items->ChildCount() > 0 && items->ChildAt(0)->enabled) target = items->ChildAt(0);
  return target != nullptr ? target : m_elements[kBtnMap];
}

TPDAUIEngineElement* TPageMenu::BuildPagedStyle(TVectorComandas& list, TItemComanda* focus, bool rootMode) {
  int shownCount = 0;
  for (int k = 0; k < list.Count(); ++k) {
    if (TItemComanda* item = ItemAt(list, k)) shownCount += StateOf(*item).visible ? 1 : 0;
  }
  m_screenCount = ScreenCount(shownCount, m_itemsPerScreen);
  if (m_currentScreen < 0 || m_currentScreen >= m_screenCount) m_currentScreen = 0;
  int first = 0;
  int end = list.Count();
  ScreenRange(list, shownCount, first, end);
  SetShown(kBoxMenuItems, true);
  SetShown(kBoxSubMenuItems, false);
  TPDAUIEngineElementBox* items = Box(kBoxMenuItems);
  TPDAUIEngineElementBox* itemTemplate = Box(kBoxMenuItemTemplate);
  if (items == nullptr) return m_elements[kBtnMap];
  TPagePointerIds pointer;
  SavePointerState(pointer);
  items->RemoveAllChildren();
  TPDAUIEngineElement* target = nullptr;
  for (int k = first; k < end; ++k) {
    TItemComanda* item = ItemAt(list, k);
    if (item == nullptr || item->modo.Strcmp("hidden") == 0) continue;
    const bool main = rootMode && k == 0;
    TPDAUIEngineElementBox* box = NewItemBox(main ? kBoxMenuItemMainTemplate : kBoxMenuItemTemplate, *item);
    if (box != nullptr && item == focus && box->enabled) target = box;
  }
  TPDAUIEngineElement* nextButton = nullptr;
  if (m_screenCount > 1 && itemTemplate != nullptr) {
    AddNextScreenButton(*items, *itemTemplate);
    nextButton = items->ChildAt(items->ChildCount() - 1);
  }
  RestorePointerState(pointer);
  if (target != nullptr) return target;
  if (items->ChildCount() > 0 && items->ChildAt(0)->enabled) return items->ChildAt(0);
  return nextButton != nullptr ? nextButton : m_elements[kBtnMap];
}

void TPageMenu::ScreenRange(TVectorComandas& list, int shownCount, int& first, int& end) const {
  first = 0;
  end = list.Count();
  if (m_screenCount <= 1 || shownCount == 0) return;
  const int cells = m_itemsPerScreen - 1;
  int screen = -1;
  int number = 0;
  for (int k = 0; k < list.Count(); ++k) {
    TItemComanda* item = ItemAt(list, k);
    if (item == nullptr || !StateOf(*item).visible) continue;
    if (number % cells == 0) {
      ++screen;
      if (screen == m_currentScreen) first = k;
      if (screen == m_currentScreen + 1) {
        end = k;
        return;
      }
    }
    ++number;
  }
}

void TPageMenu::AddNextScreenButton(TPDAUIEngineElementBox& items, TPDAUIEngineElementBox& itemTemplate) {
  while (items.ChildCount() < m_itemsPerScreen - 1) {
    auto* filler = new TPDAUIEngineElementBox();
    filler->isClickable = false;
    items.AddChild(filler);
  }
  auto* button = dynamic_cast<TPDAUIEngineElementBox*>(itemTemplate.Clone());
  if (button == nullptr) return;
  items.AddChild(button);
  FillMenuItem(Translated("{B9}"), DString("pageMenuIcon-2"), DString("pageMenuIcon-2Pressed"), "showNextPage",
               nullptr, *button);
}

TPDAUIEngineElementBox* TPageMenu::NewItemBox(int templateIndex, TItemComanda& item) {
  TPDAUIEngineElementBox* itemTemplate = Box(templateIndex);
  TPDAUIEngineElementBox* items = Box(templateIndex == kBoxSubMenuItemTemplate ? kBoxSubMenuItems : kBoxMenuItems);
  if (itemTemplate == nullptr || items == nullptr) return nullptr;
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(itemTemplate->Clone());
  if (box == nullptr) return nullptr;
  items->AddChild(box);
  const DString icon = IconOf(item);
  FillMenuItem(item.Nombre(), icon, Checked(icon), "menuItemClicked", &item, *box);
  return box;
}

void TPageMenu::FillMenuItem(const DString& name, const DString& icon, const DString& checkedIcon,
                             const char* command, TItemComanda* item, TPDAUIEngineElementBox& box) {
  if (item != nullptr) {
    box.id = "eBox:";
    box.id << item->GetId2();
  }
  box.id << "-" << name;
  DString text(name);
  app->engineInterface.Sustituye_Id_Idioma(text);
  text.Sustituye('>', ' ');
  text.Saca_Espacios_AntesDespues();
  TPDAUIEngineElement* picture = box.FindElementById(DString("imgImage"));
  TPDAUIEngineElement* check = box.FindElementById(DString("imgImageCheck"));
  TPDAUIEngineElement* uncheck = box.FindElementById(DString("imgImageUncheck"));
  if (TPDAUIEngineElement* caption = box.FindElementById(DString("lblLabel"))) caption->SetText(text);
  box.userData = item;
  box.onCommand = command;
  SetItemImage(picture, icon);
  box.SetVisible(true);
  box.isFocusable = true;
  CommandState state;
  if (item != nullptr) {
    state = StateOf(*item);
    box.SetVisible(state.visible);
    box.SetEnabled(state.enabled);
    if (item->invierteCheck != 0) state.checked = !state.checked;
  }
  if (state.kind == 1) {
    if (check != nullptr) check->SetVisible(state.checked);
    if (uncheck != nullptr) uncheck->SetVisible(!state.checked);
    TDibIG* checkedBitmap = checkedIcon.Length() > 0 ? resources.GetBitmap(checkedIcon.Get_str()) : nullptr;
    if (checkedBitmap != nullptr && picture != nullptr && picture->visible) {
      if (check != nullptr) check->SetVisible(false);
      if (uncheck != nullptr) uncheck->SetVisible(false);
      if (state.checked) SetItemImage(picture, checkedIcon);
    }
  } else {
    if (check != nullptr) check->SetVisible(state.checked);
    if (uncheck != nullptr) uncheck->SetVisible(false);
  }
  if (item != nullptr && item->idComanda == kCommand3DView) {
    const int mode = app->engineInterface.Get3DMode();
    if (mode == 1) SetItemImage(picture, Checked(icon));
    if (mode == 2) SetItemImage(picture, Checked(icon) << "2");
  }
}

void TPageMenu::SetItemImage(TPDAUIEngineElement* picture, const DString& name) {
  if (picture == nullptr) return;
  picture->image = name;
  picture->imageBitmap = resources.GetBitmap(name.Get_str());
}

void TPageMenu::ShowTitle() {
  TPDAUIEngineElement* title = m_elements[kLblTitle];
  if (title == nullptr) return;
  DString text;
  const int from = m_initialSubMenu == -1 ? 1 : 0;
  for (int i = from; i < static_cast<int>(m_titles.size()) && i <= kLastTitle; ++i) {
    if (i > from) text << " > ";
    text << Translated(m_titles[static_cast<size_t>(i)].Get_str());
  }
  if (m_screenCount > 1) text << " " << (m_currentScreen + 1) << "/" << m_screenCount << " ";
  title->SetText(text);
}

void TPageMenu::ShowHeader(bool rootMode) {
  TPDAUIEngineElement* on = m_elements[kBoxHeaderBackgroundOn];
  TPDAUIEngineElement* off = m_elements[kBoxHeaderBackgroundOff];
  if (rootMode) {
    SetShown(kBoxHeader, true);
    if (on != nullptr) on->SetEnabled(app->engineInterface.HayMapasRutablesOnRoad());
    if (off != nullptr) off->SetEnabled(true);
    SetShown(kBoxCaption, false);
    if (m_elements[kBtnOnRoad] != nullptr) m_elements[kBtnOnRoad]->SetEnabled(on == nullptr || on->enabled);
    if (m_elements[kBtnOffRoad] != nullptr) m_elements[kBtnOffRoad]->SetEnabled(off == nullptr || off->enabled);
    SetShown(kBtnMap, true);
    SetShown(kBtnCancel, false);
  } else {
    SetShown(kBoxHeader, false);
    SetShown(kBtnCancel, true);
    SetShown(kBoxCaption, true);
    SetShown(kBtnMap, m_initialSubMenu == -1);
  }
  const bool onRoad = OnRoad();
  // The switch shows the mode in force as a held-down button.
  if (TPDAUIEngineElement* button = m_elements[kBtnOnRoad]) {
    button->SetChecked(onRoad);
    button->SetPressed(onRoad);
  }
  if (TPDAUIEngineElement* button = m_elements[kBtnOffRoad]) {
    button->SetChecked(!onRoad);
    button->SetPressed(!onRoad);
  }
  // The active background is drawn last.
  TPDAUIEngineElementBox* header = Box(kBoxHeader);
  TPDAUIEngineElement* active = onRoad ? on : off;
  if (header != nullptr && active != nullptr && header->ChildCount() >= 3 && header->ChildAt(0) == active) {
    header->children.Swap(header->children.BaseIndex(), header->children.BaseIndex() + 2);
  }
}

void TPageMenu::ApplyFocus(TPDAUIEngineElement* target) {
  const DString& skin = engine->skinSettings.skinName;
  const bool keyDriven = skin.Strcmp("Quelt") == 0 || skin.Strcmp("quelt") == 0;
  if (engine->IsPlatformQueryA() != 0 && !keyDriven) {
    SetFocus(nullptr, true);
  } else if (target != nullptr && target->visible) {
    SetFocus(target, true);
    target->ScrollIntoView();
  } else {
    FocusNext();
  }
  Invalidate();
}

void TPageMenu::Run(int command) {
  app->ExecuteAppCommand(command, nullptr, -1, "");
}

void TPageMenu::LeaveRouteMenu() {
  if (m_path.empty() || !m_commandRan || m_path.back()->idComanda != kCmdRouteMenu) return;
  Run(kCmdRouteCheck);
}

void TPageMenu::SetShown(int index, bool shown) {
  if (m_elements[index] != nullptr) m_elements[index]->SetVisible(shown);
}

TPDAUIEngineElementBox* TPageMenu::Box(int index) const {
  return dynamic_cast<TPDAUIEngineElementBox*>(m_elements[index]);
}

bool TPageMenu::OnRoad() const {
  return app->engineInterface.Config().roadMode.GetValor() == 1;
}

DString TPageMenu::Translated(const char* text) const {
  return engine->GetTranslatedText(DString(text));
}
