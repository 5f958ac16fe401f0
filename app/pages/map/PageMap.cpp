/*
 * Builds and runs the map page: it loads the layout, looks its elements up once into an array, and
 * then fills the page with gadgets, tool bars, data bars and an optional photo view. Later code
 * reaches elements by index through helpers that accept a missing one. OnLoad sets the order, and
 * the commands it sends can destroy the page, so it checks after each. Settings and command lists
 * come from the engine door, while the photo state is mirrored in the main page so that it can be
 * shown again.
 */
#include "PageMap.h"

#include <algorithm>
#include <utility>

#include "CamposGlobal.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineSkinSettings.h"
#include "PageMain.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementAutoFitLabel.h"
#include "elements/PDAUIEngineElementImageBox.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "elements/PDAUIEngineElementToolBar.h"
#include "skin/PDAUIEngineSkinNames.h"
#include "widgets/GadgetNextManuobre.h"
#include "widgets/GadgetPolivalentDataItem.h"
#include "widgets/GadgetVisor2D.h"

namespace {

// The optional mark is passed on, inverted, as the second argument of FindElementById. An entry's
// position is its index in m_elements, so a row must be added or moved together with the
// enumeration.
struct ElementId {
  const char* id;
  bool optional;
};

// In the order of TPageMap::ElementIndex.
const ElementId kElementIds[TPageMap::kElementCount] = {
    {"btnZoomIn", false}, {"btnZoomOut", false}, {"btnShowPageRadars", false}, {"btn3D", false},
    {"btn3DPlus", false}, {"btn2D", false}, {"btnTMCEventsOn", false}, {"btnTMCEventsOff", false},
    {"btnAutoCenter", false}, {"btnMute", false}, {"btnChangeView", false}, {"btnChangeViewButtons", false},
    {"btnTrackStop", false}, {"btnTrackActivate", false}, {"btnNavigationMenu", false}, {"btnPage", false},
    {"btnTrackPause", false},
    {"lblTime", true}, {"lblAutoHideMessage", false}, {"lblStatusTriplog", true}, {"lblStatusHour", true},
    {"imgStatusItemIcon", true},
    {"boxGadgetVisor2D", false}, {"boxPolivalentDataTemplate", false},
    {"boxPolivalentDataTemplateContainer", false}, {"boxPolivalentDataContainer", false},
    {"boxPolivalentDataTemplateSuperior", false}, {"boxPolivalentDataContainerSuperior", false},
    {"boxAutoHideMessage", false}, {"boxToolbarContainer", false}, {"boxNavigationNextDistanceGadget", false},
    {"boxNavigationNextDistance", false}, {"boxMainFotoView", false}, {"boxNavigation", false},
    {"boxNextManuobreContainerHead", false}, {"boxMenu", false}, {"boxDatabar", false}, {"boxScalebar", false},
    {"boxInfoNext", false}, {"boxNextEvent", false}, {"boxInfocurrent", false}, {"boxChangeView", false},
    {"boxContainerZooms", false}, {"boxNextManuobre", false}, {"boxNextManuobreContainer", false},
    {"boxWayfenAds", false}, {"boxBottomBar", false},
    {"sliderBox", false}, {"sliderBoxButtons", false}, {"sliderTop", false}, {"sliderBottom", false},
    {"tlbMainToolBar", false}, {"tlbInferiorToolBar", false}, {"mniToolbarItemTemplate", false},
    {"mniToolbarInferiorItemTemplate", false},
    {"ctmContextMenu", false}, {"usercontrolMapInfoNext", false}, {"usercontrolMapInfoCurrent", false},
    {"usercontrolGraficas_2011B", false}, {"imlFriends", true},
};

void FillInferiorList(TVectorComandas& list) {
  // Emptied first because the same list is refilled whenever the tool bars are loaded; otherwise
  // its commands would pile up.
  list.Vacia();
  list.Anyade_Comanda(kCmdPagedMenu, false, nullptr, nullptr, nullptr, -1, "miniMenuCommand3007");
  list.Anyade_Comanda(kCmdDataPages, false, nullptr, nullptr, nullptr, -1, "miniMenuCommand193");
  list.Anyade_Comanda(kCmdTrackActivate, false, nullptr, nullptr, nullptr, -1, "miniMenuCommand202");
  list.Anyade_Comanda(kCmdMenu, false, nullptr, nullptr, nullptr, -1, "miniMenuCommand12");
}

}  // namespace

TPageMap::TPageMap(TWayfenApp* appIn) : TPDAUIEngineElementPage(appIn->Engine(), DString("pageMap")), app(appIn) {
  // Reset for a new page object only. OnLoad leaves the value alone, so a reload of the same
  // object can bring the tool view's bars back.
  if (engine != nullptr) engine->toolView = 0;
}

TPageMap::~TPageMap() {
  // The host compares the pointer before clearing it, so a map page that goes late does not erase
  // its replacement.
  if (mainHost != nullptr) mainHost->ForgetMapPage(this);
  delete m_inferiorList;
}

void TPageMap::Send(const char* name) {
  TPDAUIEngineCommand event(nullptr, name);
  // The command is handled before Send returns, so a caller that goes on using the page must first
  // check that it still exists.
  OnCommand(event);
}

bool TPageMap::DarknessSkin() const {
  return skin_names::SkinInForceIsOfKind(skin_names::kDarkness);
}

bool TPageMap::Landscape() const {
  // Without skin settings the page is treated as portrait.
  return g_skinSettings != nullptr && g_skinSettings->landscape != 0;
}

TPDAUIEngineElementSliderBox* TPageMap::Slider(int index) const {
  // Null both when the element is missing and when the skin gave that id to another kind of
  // element, so callers test one result for both.
  return dynamic_cast<TPDAUIEngineElementSliderBox*>(m_elements[index]);
}

TPDAUIEngineElementBox* TPageMap::Box(int index) const {
  return dynamic_cast<TPDAUIEngineElementBox*>(m_elements[index]);
}

bool TPageMap::Shown(int index) const {
  return m_elements[index] != nullptr && m_elements[index]->visible;
}

void TPageMap::SetShown(int index, bool shown, bool& changed) {
  TPDAUIEngineElement* element = m_elements[index];
  // An unchanged or missing element leaves the flag as it was. The flag is only ever raised, so a
  // caller can pass one variable through several calls, starting from false, and learn whether any
  // of them had an effect.
  if (element == nullptr || element->visible == shown) return;
  element->SetVisible(shown);
  changed = true;
}

void TPageMap::SetShown(int index, bool shown) {
  bool changed = false;
  SetShown(index, shown, changed);
}

void TPageMap::LookUpElements() {
  const bool darkness = DarknessSkin();
  for (int i = 0; i < kElementCount; ++i) {
    const ElementId& entry = kElementIds[i];
    // The status icon is looked up under the darkness skin alone; elsewhere its slot is set to
    // null, which also clears a pointer left from an earlier skin.
    if (i == kImgStatusItemIcon && !darkness) {
      m_elements[i] = nullptr;
      continue;
    }
    m_elements[i] = FindElementById(DString(entry.id), !entry.optional);
  }
}

void TPageMap::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* ownerIn, TPDAUIEngineElement* parentIn,
                      TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementPage::OnLoad(engineIn, ownerIn, parentIn, node, stream);
  owner = ownerIn;
  // The gadget is a child in the element tree, so the pointer from an earlier load is dropped
  // before the new tree is built; CreateGadgets sets it again if its host box exists.
  gadget = nullptr;
  LoadPage(engineIn, this, parentIn, DString("pageMap"));
  // Must follow LoadPage and come before the code below, which reaches elements through the array
  // this fills.
  LookUpElements();
  SetShown(kCtmContextMenu, false);
  TPageMain* main = app->MainPage();
  // The mirrored photo is restored only when this page sits inside the main page, not when it is
  // loaded elsewhere.
  if (main != nullptr && parentIn != nullptr && parentIn->GetPage() == main) {
    if (main->fotoShown) {
      // The file and caption are passed as references to the main page's own fields, so
      // ShowFotoView assigns each of them to itself when it mirrors the state.
      ShowFotoView(main->fotoFile, main->fotoCaption, main->fotoLength, main->fotoFlag);
    } else {
      SetShown(kBoxMainFotoView, false);
    }
  }
  SetShown(kBoxNextManuobreContainer, false);
  SetShown(kUserControlMapInfoNext, false);
  // Records the orientation this tree was built for.
  landscapeAtBuild = Landscape() ? 1 : 0;
  CreateGadgets();
  TConfig& config = app->EngineDoor().Config();
  if (m_elements[kBtnMute] != nullptr) m_elements[kBtnMute]->SetChecked(config.mute.IsOn());
  SetShown(kBoxToolbarContainer, engine->IsPlatformQueryA() != 0 && engine->IsPlatformQueryB() != 0);
  // Each command below runs its handler at once. If that removes the page, members must not be
  // touched, hence the test after every Send.
  Watch alive(this);
  Send("loadToolbarButtons");
  if (!alive.PageAlive()) return;
  Send("loadPolivalentDataFields");
  if (!alive.PageAlive()) return;
  Send("loadPolivalentDataFieldsSuperior");
  if (!alive.PageAlive()) return;
  RestoreSliderState();
  // The view is the engine's and outlives the page's elements.
  if (engine->toolView != 0) ShowToolViewBars();
  if (m_elements[kBtnNavigationMenu] != nullptr) {
    m_elements[kBtnNavigationMenu]->SetAttribute(
        "image", config.roadMode.GetValor() == 1 ? "pageMainButtonMenuIconOn2" : "pageMainButtonMenuIcon2");
  }
  timerInterval = kRefreshInterval;
  StartTimer();
  fullScreen = config.fullScreen.IsOn() ? 1 : 0;
  SetShown(kBoxWayfenAds, false);
  SetShown(kBtnPage, false);
}

void TPageMap::CreateGadgets() {
  TPDAUIEngineElementBox* host = Box(kBoxGadgetVisor2D);
  if (host != nullptr) {
    gadget = new TGadgetVisor2D(app);
    gadget->style.backgrounds[kStateNormal] = host->style.backgrounds[kStateNormal];
    // The margin moves from the host to the gadget: it is copied first and then cleared on the
    // host, or the space would be applied twice.
    gadget->style.margin = host->style.margin;
    host->style.margin.Clear();
    host->AddChild(gadget);
    gadget->onContextMenuCommand = "showGadgetVisor2DContextMenu";
    gadget->onCommand = "switchMapView";
    gadget->flex = 1;
  }
  if (TPDAUIEngineElementBox* box = Box(kBoxNextManuobre)) {
    // The gadget takes its colours from the box that the skin designed, then fills it through
    // flex.
    auto* manoeuvre = new TGadgetNextManuobre(app, 314);
    manoeuvre->style.backgrounds[kStateNormal] = box->style.backgrounds[kStateNormal];
    manoeuvre->style.foregrounds[kStateNormal] = box->style.foregrounds[kStateNormal];
    box->AddChild(manoeuvre);
    manoeuvre->flex = 1;
  }
  if (TPDAUIEngineElementBox* box = Box(kBoxNavigationNextDistanceGadget)) {
    auto* distance = new TGadgetPolivalentDataItem(app, 300, false, 0);
    distance->style.foregrounds[kStateNormal] = box->style.foregrounds[kStateNormal];
    distance->font = box->font;
    distance->style.borders[kStateNormal].width = 0;
    distance->style.padding.Clear();
    box->AddChild(distance);
    distance->flex = 1;
  }
}

TGadgetPolivalentDataItem* TPageMap::AddValueGadget(TPDAUIEngineElementBox& item, int field) {
  auto* valueBox = dynamic_cast<TPDAUIEngineElementBox*>(item.FindElementById(DString("boxPolivalentDataItemValue")));
  // Made even when the skin has no value box; it then goes at the end of the item with flex 1 and
  // its own default look.
  auto* valueGadget = new TGadgetPolivalentDataItem(app, field, false, 0);
  if (valueBox != nullptr) {
    // The gadget takes the value box's look and place.
    valueGadget->style.borders[kStateNormal] = valueBox->style.borders[kStateNormal];
    valueGadget->style.backgrounds[kStateNormal] = valueBox->style.backgrounds[kStateNormal];
    valueGadget->style.foregrounds[kStateNormal] = valueBox->style.foregrounds[kStateNormal];
    valueGadget->style.margin = valueBox->style.margin;
    valueGadget->font = valueBox->font;
    valueGadget->minimumHeight = valueBox->minimumHeight;
    valueGadget->maximumHeight = valueBox->maximumHeight;
  }
  // Position and flex are read while the value box still exists, since removing it deletes it. A
  // value box at index 2 leaves the gadget at index 2, and a negative index falls back to the end.
  const int index = valueBox != nullptr ? item.IndexOfChild(valueBox) : item.ChildCount();
  const int32_t flexOfValue = valueBox != nullptr ? valueBox->flex : 1;
  // The value box goes (and is deleted) before the gadget takes its place.
  if (valueBox != nullptr) item.RemoveChild(valueBox);
  item.InsertChild(valueGadget, index < 0 ? item.ChildCount() : index);
  valueGadget->flex = flexOfValue;
  valueGadget->onContextMenuCommand = "showGadgetPolivalentDataFieldContextMenu";
  return valueGadget;
}

void TPageMap::DataBarFields(VectorS<DString>& fields) const {
  TConfig& config = app->EngineDoor().Config();
  const DString pages =
      app->EngineDoor().IsANTPlus() ? config.dataPagesAntPlus.GetValor() : config.dataPages.GetValor();
  VectorS<DString> entries;
  pages.Separa_En_Palabras(";", entries, -1, true);
  // Only the first page of the list feeds the data bar. From "Main:12,47;Other:3" the first entry
  // is "Main:12,47", the part after the colon is "12,47", and the fields are 12 and 47.
  DString first = entries.Count() > 0 ? *entries.At(0) : DString("");
  // "name:ids" or a bare list of ids.
  const int colon = first.strstr(":");
  if (colon >= 0) first = first.CopyChars(colon + 1, first.Length());
  first.Separa_En_Palabras_SinEspacios(",", fields);
}

void TPageMap::AddDataItem(TPDAUIEngineElementBox& table, TPDAUIEngineElementBox& itemTemplate, int field,
                           int count) {
  // Works on a copy, so the template stays unchanged for the next field.
  auto* item = dynamic_cast<TPDAUIEngineElementBox*>(itemTemplate.Clone());
  if (item == nullptr) return;
  table.AddChild(item);
  item->SetVisible(true);
  item->numericTag = field;
  item->onContextMenuCommand = "showGadgetPolivalentDataFieldContextMenu";
  TPDAUIEngineElement* title = item->FindElementById(DString("lblPolivalentDataItemTitle"));
  TPDAUIEngineElement* units = item->FindElementById(DString("lblUnits"));
  // Nombre_Campo gets 1 for bars of one or two fields and 2 from three fields on.
  if (title != nullptr) title->SetText(app->EngineDoor().Nombre_Campo(field, count < 3 ? 1 : 2));
  // The field's usual unit until its value names its own, so that the item
  // keeps its lines from the start.
  if (units != nullptr) units->SetText(Str_Unidad_Campo(field));
  TGadgetPolivalentDataItem* valueGadget = AddValueGadget(*item, field);
  // This field is shown without title and units, and its value gadget gets margins of its own.
  if (field == 47) {
    if (title != nullptr) title->SetVisible(false);
    if (units != nullptr) units->SetVisible(false);
    valueGadget->style.margin.left = 2;
    valueGadget->style.margin.top = 3;
    valueGadget->style.margin.right = 0;
  }
}

void TPageMap::LoadDataBar(bool superior) {
  VectorS<DString> fields;
  // Both bars read the same setting, so the superior bar differs only in its template and
  // container.
  DataBarFields(fields);
  auto* templateBox = Box(superior ? kBoxPolivalentDataTemplateSuperior : kBoxPolivalentDataTemplate);
  if (templateBox == nullptr) return;
  while (templateBox->ChildCount() > 1) templateBox->RemoveChild(templateBox->ChildAt(templateBox->ChildCount() - 1));
  // Only the first child is kept above, which removes the table added by an earlier load. The
  // search below then finds the original container and not an old copy.
  const DString containerId(superior ? "boxPolivalentDataContainerSuperior" : "boxPolivalentDataContainer");
  auto* container = dynamic_cast<TPDAUIEngineElementBox*>(templateBox->FindElementById(containerId));
  if (container == nullptr) return;
  auto* table = dynamic_cast<TPDAUIEngineElementBox*>(container->Clone());
  if (table == nullptr) return;
  templateBox->AddChild(table);
  // The original stays hidden as the pattern for later loads. A copy made from it on a later load
  // may start hidden too, so the table is made visible explicitly below.
  container->SetVisible(false);
  const int n = fields.Count();
  table->layoutKind = TPDAUIEngineElementBox::kTable;
  table->SetVisible(true);
  // Four fields give one column of four rows in landscape and four columns in one row in portrait.
  // The lower limit of 1 keeps the table valid when there are no fields.
  table->layoutColumns = Landscape() ? 1 : std::max(n, 1);
  table->layoutRows = Landscape() ? std::max(n, 1) : 1;
  auto* itemTemplate =
      dynamic_cast<TPDAUIEngineElementBox*>(table->FindElementById(DString("boxPolivalentDataItemTemplate")));
  if (itemTemplate != nullptr) {
    for (int i = 0; i < n; ++i) AddDataItem(*table, *itemTemplate, fields.At(i)->atoi(), n);
    // The table's own copy of the item template is removed only after the last item has been
    // cloned from it.
    table->RemoveChild(itemTemplate);
  }
  UpdateLayout();
  Invalidate();
}

bool TPageMap::BuildToolBar(int bar, int itemTemplate, TVectorComandas* list) {
  auto* menu = dynamic_cast<TPDAUIEngineElementMenu*>(m_elements[bar]);
  if (menu == nullptr) return false;
  // A tool bar empties itself: it owns an overflow button that it must
  // forget with its children.
  if (auto* toolBar = dynamic_cast<TPDAUIEngineElementToolBar*>(menu)) {
    toolBar->Clear();
  } else {
    menu->RemoveAllChildren();
  }
  // Tested after the bar has been emptied, so a null list leaves an empty bar and not the old
  // commands.
  if (list == nullptr) return false;
  // The entries point at the list's items: this page's own list lives as
  // long as the page, the engine's items as long as the page's claim.
  auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(m_elements[itemTemplate]);
  app->BuildCommandMenu(menu, entry, list, 0, "menuItemClicked", 0, 0, 0, false, false);
  return true;
}

TVectorComandas* TPageMap::MainToolBarList() const {
  TConfig& config = app->EngineDoor().Config();
  TEngineDoor& iface = app->EngineDoor();
  // The engine's three tool-bar lists: on road, routing mode 3, general.
  if (config.roadMode.GetValor() == 1) return iface.ListaComandas(TEngineDoor::kToolBarNavigation);
  if (config.mapMode.GetValor() == 3) return iface.ListaComandas(TEngineDoor::kToolBarData);
  return iface.ListaComandas(TEngineDoor::kToolBarMap);
}

void TPageMap::LoadToolBars() {
  TConfig& config = app->EngineDoor().Config();
  // The new entries point at the items in force now; the claim on the old
  // ones goes once their entries are gone.
  TCommandItemsKeeper::Claim claim = app->commandItems.Take();
  TVectorComandas* list = MainToolBarList();
  BuildToolBar(kTlbMainToolBar, kMniToolbarItemTemplate, list);
  // The button is hidden when the main bar has no commands, which includes a null list.
  SetShown(kBtnChangeViewButtons, list != nullptr && list->Count() > 0);
  if (config.lowerBar.IsOn()) {
    SetShown(kTlbInferiorToolBar, true);
    // Created on first use and then reused; the destructor deletes it.
    if (m_inferiorList == nullptr) m_inferiorList = new TVectorComandas();
    FillInferiorList(*m_inferiorList);
    BuildToolBar(kTlbInferiorToolBar, kMniToolbarInferiorItemTemplate, m_inferiorList);
    // The lower bar is shown in place of the navigation box, the data bar and the view button.
    SetShown(kBoxNavigation, false);
    SetShown(kBoxPolivalentDataTemplate, false);
    SetShown(kBtnChangeView, false);
  } else {
    SetShown(kTlbInferiorToolBar, false);
  }
  m_commandItems = std::move(claim);
  UpdateLayout();
}

void TPageMap::SaveSliderState() {
  DString state;
  TPDAUIEngineElementSliderBox* data = Slider(kSliderBox);
  TPDAUIEngineElementSliderBox* buttons = Slider(kSliderBoxButtons);
  // Stored as two card numbers, data slider first: "1|0" means card 1 and card 0. A missing slider
  // is written as 0. RestoreSliderState reads the same order.
  state << (data != nullptr ? data->cardIndex : 0) << "|" << (buttons != nullptr ? buttons->cardIndex : 0);
  app->EngineDoor().Config().sliderState.SetValor(state.Get_str());
}

void TPageMap::RestoreSliderState() {
  VectorS<DString> parts;
  app->EngineDoor().Config().sliderState.GetValor().Separa_En_Palabras("|", parts, -1, true);
  TPDAUIEngineElementSliderBox* sliders[2] = {Slider(kSliderBox), Slider(kSliderBoxButtons)};
  for (int i = 0; i < 2 && i < parts.Count(); ++i) {
    TPDAUIEngineElementSliderBox* slider = sliders[i];
    // An empty slider is skipped, because the upper limit below would become -1.
    if (slider == nullptr || slider->ChildCount() == 0) continue;
    // The saved number may come from a layout with more cards, so it is limited to the cards there
    // are: 5 on a slider with three cards becomes 2, and -1 becomes 0.
    int view = parts.At(i)->atoi();
    if (view < 0) view = 0;
    if (view > slider->ChildCount() - 1) view = slider->ChildCount() - 1;
    slider->cardIndex = view;
  }
  // For a skin with this title the saved card of the data slider is overridden with card 1,
  // provided it has at least two cards.
  if (g_skinSettings != nullptr && g_skinSettings->title.strstr("Zodedu") >= 0 && sliders[0] != nullptr &&
      sliders[0]->ChildCount() > 1) {
    sliders[0]->cardIndex = 1;
  }
  // Has to come after the card numbers are final, since it looks at the card in front.
  ApplyDataContainerFlag();
}

void TPageMap::ApplyDataContainerFlag() {
  TPDAUIEngineElementSliderBox* slider = Slider(kSliderBox);
  if (!Landscape() || slider == nullptr || slider->ChildCount() == 0) {
    dataContainer = 1;
    return;
  }
  TPDAUIEngineElement* current = slider->ChildAt(slider->cardIndex);
  // The flag becomes 0 only in landscape with the hiding card in front; portrait, a missing slider
  // and an empty slider give 1.
  dataContainer = (current != nullptr && current->id.Strcmp("boxHidePolivalentDataTemplateContainer") == 0) ? 0 : 1;
}

int TPageMap::ShowFotoView(const TStringNomFitx& file, const DString& caption, int length, uint8_t flag) {
  auto* box = Box(kBoxMainFotoView);
  TPageMain* main = app->MainPage();
  // A length below 1 means close: the box is hidden and emptied, and the mirror is cleared so that
  // a reload does not bring the photo back.
  if (length < 1) {
    SetShown(kBoxMainFotoView, false);
    if (main != nullptr) main->fotoShown = 0;
    if (box != nullptr) box->RemoveAllChildren();
    return 1;
  }
  // In full screen the box stays hidden, but the photo is still mirrored and filled in below.
  SetShown(kBoxMainFotoView, fullScreen == 0);
  if (main != nullptr) {
    main->fotoShown = 1;
    main->fotoFile = file;
    main->fotoCaption = caption;
    main->fotoLength = length;
    main->fotoFlag = flag;
  }
  if (box == nullptr) return 1;
  // Emptied first so that a second photo replaces the earlier one and does not stack under it.
  box->RemoveAllChildren();
  FillFotoBox(*box, file, caption, flag);
  UpdateLayout();
  Invalidate();
  return 1;
}

void TPageMap::FillFotoBox(TPDAUIEngineElementBox& box, const TStringNomFitx& file, const DString& caption,
                           uint8_t flag) {
  const float scale = UiScale();
  TPDAUIEngineElement* captionLabel = nullptr;
  if (caption.Length() != 0) {
    // Line breaks become spaces in a copy, which leaves the caller's caption, possibly the main
    // page's mirrored one, as it was.
    DString text(caption);
    for (int i = 0; i < text.Length(); ++i) {
      if (text[i] == '\n' || text[i] == '\r') text[i] = ' ';
    }
    // Both branches are cast to the common base, since the conditional operator needs one type for
    // its two results.
    captionLabel = flag ? static_cast<TPDAUIEngineElement*>(new TPDAUIEngineElementAutoFitLabel())
                        : static_cast<TPDAUIEngineElement*>(new TPDAUIEngineElementLabel());
    box.AddChild(captionLabel);
    captionLabel->SetText(text);
    captionLabel->font = box.font;
    captionLabel->style.foregrounds[kStateNormal] = box.style.foregrounds[kStateNormal];
    if (flag) {
      captionLabel->SetAttribute("background", "$pageMainMaxVelocity2");
      TPDAUIEnginePadding& padding = captionLabel->style.padding;
      // The pixel values scale with the interface and drop the fraction: at scale 1.5, 10 becomes
      // 15 and 8 becomes 12.
      padding.pixels[TPDAUIEnginePadding::kLeft] = static_cast<int>(10 * scale);
      padding.pixels[TPDAUIEnginePadding::kTop] = static_cast<int>(8 * scale);
      padding.pixels[TPDAUIEnginePadding::kRight] = static_cast<int>(8 * scale);
      padding.pixels[TPDAUIEnginePadding::kBottom] = static_cast<int>(8 * scale);
    } else {
      captionLabel->flex = 1;
    }
  }
  auto* picture = new TPDAUIEngineElementImageBox();
  box.AddChild(picture);
  picture->SetAttribute("image", file.Get_str());
  TPDAUIEnginePadding& padding = box.style.padding;
  // The picture gets the space inside the border and padding: a box 320 wide with a border of 2
  // and paddings of 5 and 5 leaves 320 - 4 - 10 = 306.
  picture->width = box.width - 2 * box.BorderWidth() - padding.GetLeft() - padding.GetRight();
  picture->height = box.height - 2 * box.BorderWidth() - padding.GetTop() - padding.GetBottom();
  if (flag) {
    picture->flex = 1;
    if (captionLabel != nullptr) captionLabel->flex = 2;
    box.layoutKind = TPDAUIEngineElementBox::kHorizontalInvertedSpaced;
    box.AddChild(new TPDAUIEngineElementLabel());
    // With the flag set, the blank labels end up on both sides: the children are blank, caption,
    // picture, blank. Inserting at 0 must come after the caption and picture are added to give
    // this order.
    box.InsertChild(new TPDAUIEngineElementLabel(), 0);
  } else {
    box.layoutKind = TPDAUIEngineElementBox::kHorizontalInverted;
  }
}

void TPageMap::OnMouseWheel(int px, int py, int delta) {
  // The wheel does nothing while a popup is open or when the skin gave the map gadget no host box.
  if (popups.Count() > 0 || gadget == nullptr) return;
  gadget->OnMouseWheel(px, py, delta);
  RefreshControls();
}

void TPageMap::OnContextMenu(int, int, bool& handled) {
  // While a zoom button is held down, the request is left unhandled, so holding the button does
  // not open the map's menu.
  if ((m_elements[kBtnZoomIn] != nullptr && m_elements[kBtnZoomIn]->pressed != 0) ||
      (m_elements[kBtnZoomOut] != nullptr && m_elements[kBtnZoomOut]->pressed != 0)) {
    return;
  }
  handled = true;
  Send("showGadgetVisor2DContextMenu");
}

// Keys are swallowed without effect, including those the main page forwards here.
void TPageMap::OnKeyDown(int, bool&, bool&) {}

int TPageMap::WantsOpenGL() {
  return app->EngineDoor().RequieresOpenGL() ? 1 : 0;
}

int TPageMap::HasAnimation() {
  const int base = TPDAUIEngineElementPage::HasAnimation();
  // The base class's answer wins when it is not 0; otherwise the flag set by SetCPU100Mode
  // decides.
  return base != 0 ? base : cpu100;
}

void TPageMap::SetCPU100Mode(bool on) {
  const uint8_t value = on ? 1 : 0;
  // Returning when nothing changes spares the engine a needless refresh.
  if (value == cpu100) return;
  cpu100 = value;
  // The flag answers HasAnimation: the engine keeps painting while it is set.
  if (engine != nullptr) engine->RefreshIfAnimating();
}
