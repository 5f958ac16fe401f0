// Building a command menu: one entry per command item, separators between
// them, icons from the skin, states from the map view and sub-menus for
// the items with sub-lists.
#include "AppMenus.h"

#include <initializer_list>

#include "ComandasCatalogo.h"
#include "ComandasZuntemap.h"
#include "MapCommandState.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementSeparator.h"
#include "skin/PDAUIEngineSkinNames.h"

namespace {

constexpr int kIconCell = 16;
// A sub-menu takes its menu's padding unless that is this wide or wider.
constexpr int kWidePadding = 10;
// The strip is a fallback for commands whose named icon is not found, and the darkness skins do
// not use it.
const char* const kIconStrip = "toolbar_zunte_wf";

using Element = TPDAUIEngineElement;

// A null element gives false, because dynamic_cast of null is null. TidySeparators relies on this
// for the first child and for an empty menu.
bool IsSeparator(const Element* element) {
  return dynamic_cast<const TPDAUIEngineElementSeparator*>(element) != nullptr;
}

// Inserting goes to index 0 each time, so a list A, B, C placed at the front ends up as C, B, A
// before the children that were already there.
void Place(TPDAUIEngineElementMenu& menu, Element* element, bool insertAtFront) {
  if (insertAtFront) menu.InsertChild(element, 0);
  else menu.AddChild(element);
}

// The fixed look of the "Debug" sub-menu, whatever the skin says.
void SetDebugLook(TPDAUIEngineElementMenu& subMenu) {
  // The values are taken by state index, so their order must follow the state constants of the
  // element. A state added without a value here would silently get 0.
  const uint32_t backgrounds[Element::kStateCount] = {8224125, 16777215, 6579300, 3289650, 9868950};
  for (int state = 0; state < Element::kStateCount; ++state) {
    subMenu.style.backgrounds[state].kind = TPDAUIEngineBackground::kColor;
    subMenu.style.backgrounds[state].color = TColorIG(backgrounds[state]);
  }
  subMenu.style.foregrounds[Element::kStateDisabled] = TColorIG(13158600u);
  subMenu.style.foregrounds[Element::kStateHover] = TColorIG(16777215u);
  TPDAUIEngineBorder& border = subMenu.style.borders[Element::kStateNormal];
  border.width = 1;
  border.kind = TPDAUIEngineBorder::kSolid;
  border.color = TColorIG(0u);
}

}  // namespace

// Checks the pointers and packs the caller's values, then leaves the work to a temporary
// TWayfenAppMenus that holds only a reference to the application. Null for the menu or the list
// gives 0. AddSubList relies on that, since it passes a command's sub-list on without a test and
// reads 0 as nothing to show.
int TWayfenApp::BuildCommandMenu(TPDAUIEngineElementMenu* menu, TPDAUIEngineElementMenuItem* templateEntry,
                                 TVectorComandas* list, int depth, const char* eventName, intptr_t pointer,
                                 int32_t value1, int32_t value2, bool insertAtFront, bool noIcons) {
  if (menu == nullptr || list == nullptr) return 0;
  TCommandMenuCaller caller;
  caller.eventName = eventName != nullptr ? eventName : "";
  caller.pointer = pointer;
  caller.value1 = value1;
  caller.value2 = value2;
  return TWayfenAppMenus(*this).Build(*menu, templateEntry, *list, depth, caller, insertAtFront, noIcons);
}

void TWayfenApp::RefreshCommandMenu(TPDAUIEngineElementMenu* menu, uint8_t& changed) {
  if (menu != nullptr) TWayfenAppMenus(*this).Refresh(*menu, changed);
}

// Makes one child per valid list item. Each entry is filled in, placed in the menu, given its icon
// and state, and last its sub-menu. The returned count comes from the whole menu, so children that
// were there before the call are counted too.
int TWayfenAppMenus::Build(TPDAUIEngineElementMenu& menu, TPDAUIEngineElementMenuItem* templateEntry,
                           const TVectorComandas& list, int depth, const TCommandMenuCaller& caller,
                           bool insertAtFront, bool noIcons) {
  menu.SetText(list.nombre);
  // The list need not start at 0: with a base index of 1 and three items the loop visits 1, 2 and
  // 3. Slots that are not valid are passed over.
  for (int i = list.BaseIndex(); i < list.BaseIndex() + list.Count(); ++i) {
    if (!list.IsValid(i)) continue;
    TItemComanda& command = *list.At(i);
    if (command.idComanda == kCmdSeparator) {
      AddSeparator(menu, insertAtFront);
      continue;
    }
    TPDAUIEngineElementMenuItem* entry = NewEntry(menu, templateEntry);
    entry->SetText(EntryText(command.Nombre()));
    entry->eventName = caller.eventName;
    entry->onCommand = caller.eventName;
    entry->command = &command;
    entry->pointer = caller.pointer;
    entry->callerValue1 = caller.value1;
    entry->callerValue2 = caller.value2;
    entry->raiseMultipleCommandsWhenPressed = m_app.engineInterface.ComandaRepetitiva(command.idComanda);
    Place(menu, entry, insertAtFront);
    // Icons are looked up once the entry is on the menu's page.
    if (!noIcons && entry->label.Strcmp("AAA") != 0) SetIcon(*entry, command);
    if (command.idComanda == kCmdRecentFiles) AddRecentFilesMenu(menu, *entry);
    ApplyState(*entry, command);
    // This comes last because AddSubList reads the entry's label and hangs the sub-menu under the
    // entry. When the sub-list shows nothing, the entry that was already placed is taken out
    // again, so no entry opens onto an empty menu.
    if (command.HasSubLista() && !AddSubList(menu, *entry, command, depth, caller, insertAtFront)) {
      menu.RemoveChild(entry);
    }
  }
  return TidySeparators(menu);
}

// Works by hiding, so the children and their indexes stay as they were. For A, separator,
// separator, B, separator it hides the second and the last separator and returns 4, although 3
// children remain visible, because the last one was counted before it was hidden.
int TWayfenAppMenus::TidySeparators(TPDAUIEngineElementMenu& menu) {
  int count = 0;
  Element* previous = nullptr;
  for (int i = 0; i < menu.ChildCount(); ++i) {
    Element* child = menu.ChildAt(i);
    // Hidden children do not become the previous one, so two separators with only hidden entries
    // between them count as neighbours and the second is hidden.
    if (!child->visible) continue;
    if (IsSeparator(child) && IsSeparator(previous)) {
      child->SetVisible(false);
      continue;
    }
    ++count;
    previous = child;
  }
  if (IsSeparator(previous)) previous->SetVisible(false);
  return count;
}

// The entry returned is not yet in the menu; Build fills it in and places it. The menu's look is
// applied only to a new entry, while a clone keeps what it has from the template.
TPDAUIEngineElementMenuItem* TWayfenAppMenus::NewEntry(TPDAUIEngineElementMenu& menu,
                                                       TPDAUIEngineElementMenuItem* templateEntry) {
  if (templateEntry != nullptr) {
    // A template that cannot be cloned (not on an engine, not an entry)
    // gives way to an entry in the menu's look.
    Element* copy = templateEntry->Clone();
    if (auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(copy)) return entry;
    // The clone may be null or an element of another kind. Deleting null does nothing, and the
    // other kind would leak without this line.
    delete copy;
  }
  auto* entry = new TPDAUIEngineElementMenuItem();
  CopyLook(menu, *entry, kLookForegrounds | kLookBackgrounds | kLookFont);
  // The borders are copied state by state, not through kLookBorders, because the disabled state is
  // left out and keeps the entry's own border.
  for (int state : {Element::kStateNormal, Element::kStatePressed, Element::kStateFocus, Element::kStateHover}) {
    entry->style.borders[state] = menu.style.borders[state];
  }
  // This has to follow CopyLook, which would overwrite it. Normal and disabled entries draw no
  // background of their own, while the pressed, focus and hover states keep the ones taken from
  // the menu.
  entry->style.backgrounds[Element::kStateNormal].kind = TPDAUIEngineBackground::kNone;
  entry->style.backgrounds[Element::kStateDisabled].kind = TPDAUIEngineBackground::kNone;
  if (menu.layoutKind == TPDAUIEngineElementBox::kHorizontal) {
    entry->align = menu.align;
    entry->pack = menu.pack;
  }
  entry->showImage = menu.showImages;
  return entry;
}

void TWayfenAppMenus::AddSeparator(TPDAUIEngineElementMenu& menu, bool insertAtFront) {
  auto* separator = new TPDAUIEngineElementSeparator();
  separator->style.foregrounds[Element::kStateNormal] = menu.style.foregrounds[Element::kStateNormal];
  Place(menu, separator, insertAtFront);
}

// The order of the steps matters. Translation goes first because the translated text can bring its
// own "&", and the capital goes last because the first character could still be that sign: "&open"
// becomes "open" and then "Open".
DString TWayfenAppMenus::EntryText(const DString& name) const {
  DString text(name);
  m_app.engineInterface.Sustituye_Id_Idioma(text);
  text.Elimina_Umpersand();
  text.Primera_Letra_Mayusculas();
  return text;
}

// Tries the command's own icon name or, if it has none, one made from its id: id 57 gives
// "commonCommand57", or "tools/commonCommand57" in a darkness skin. If that bitmap is not found, a
// darkness skin uses one common icon, and other skins try the strip and then the check box for
// kCmdCheck.
void TWayfenAppMenus::SetIcon(TPDAUIEngineElementMenuItem& entry, const TItemComanda& command) {
  const bool darkness = DarknessSkin();
  DString name(command.icono);
  if (name.IsEmpty()) {
    name = darkness ? "tools/commonCommand" : "commonCommand";
    name << command.idComanda;
  }
  if (SetNamedIcon(entry, name)) return;
  entry.icon = "";
  entry.image = "";
  // An entry cloned from a template may already carry an image. Clearing it also matters for the
  // tests below, which take a non-null bitmap to mean that the fallback was found.
  entry.imageBitmap = nullptr;
  TPDAUIEngineResourceManager* resources = Resources(entry);
  if (resources == nullptr) return;
  if (darkness) {
    entry.icon = "tools/commonAttachments";
    entry.imageBitmap = resources->GetBitmap(entry.icon.Get_str());
    return;
  }
  const int cell = IDiconComanda(command.idComanda, false, false);
  if (cell != -1) entry.imageBitmap = resources->GetSubBitmap(kIconStrip, cell, kIconCell, kIconCell);
  if (entry.imageBitmap != nullptr) {
    entry.icon = kIconStrip;
    // The name records the cut-out as well as the strip: cell 5 gives "toolbar_zunte_wf[5,16,16]".
    entry.icon << "[" << cell << "," << kIconCell << "," << kIconCell << "]";
  } else if (command.idComanda == kCmdCheck) {
    entry.icon = "commonCheckBoxSmall";
    entry.imageBitmap = resources->GetBitmap(entry.icon.Get_str());
  }
  if (entry.imageBitmap != nullptr) entry.image = entry.icon;
}

// The bitmap is looked up before the entry is touched, so SetIcon can go on to its fallbacks after
// a failure. Only the plain icon decides the result. For "home" the variants are "homePressed" and
// "homeDisabled"; their names are stored even if no such bitmap exists.
bool TWayfenAppMenus::SetNamedIcon(TPDAUIEngineElementMenuItem& entry, const DString& name) {
  TPDAUIEngineResourceManager* resources = Resources(entry);
  TDibIG* bitmap = resources != nullptr ? resources->GetBitmap(name.Get_str()) : nullptr;
  if (bitmap == nullptr) return false;
  entry.icon = name;
  entry.image = name;
  entry.imageBitmap = bitmap;
  entry.iconPressed = name;
  entry.iconPressed << "Pressed";
  entry.imagePressedName = entry.iconPressed;
  entry.imagePressed = resources->GetBitmap(entry.iconPressed.Get_str());
  entry.iconDisabled = name;
  entry.iconDisabled << "Disabled";
  entry.imageDisabledName = entry.iconDisabled;
  entry.imageDisabled = resources->GetBitmap(entry.iconDisabled.Get_str());
  return true;
}

bool TWayfenAppMenus::ApplyState(TPDAUIEngineElementMenuItem& entry, const TItemComanda& command) {
  // Before the engine library made its map view nobody knows the states:
  // the entry shows as an unticked, usable one.
  const TMapCommandState state = MapViewCommandState(m_app.engineInterface.visor, command);
  // Read before SetVisible, since afterwards the comparison at the end could no longer show a
  // change.
  const bool wasVisible = entry.visible;
  entry.SetChecked(state.checked);
  entry.SetVisible(state.visible);
  entry.SetEnabled(state.enabled);
  return wasVisible != state.visible;
}

// Sets the sub-menu's look before filling it, because its entries are built without a template and
// copy their look from the sub-menu. The sub-menu stays under the entry even when the result is
// false, and Build then removes the entry.
bool TWayfenAppMenus::AddSubList(TPDAUIEngineElementMenu& menu, TPDAUIEngineElementMenuItem& entry,
                                 const TItemComanda& command, int depth, const TCommandMenuCaller& caller,
                                 bool insertAtFront) {
  auto* subMenu = new TPDAUIEngineElementMenu();
  subMenu->SetVisible(false);
  if (entry.label.Strcmp("Debug") == 0) {
    SetDebugLook(*subMenu);
  } else {
    CopyLook(menu, *subMenu, kLookForegrounds | kLookBorders | kLookBackgrounds);
    subMenu->style.borders[Element::kStateNormal].kind = TPDAUIEngineBorder::kSolid;
    // With a left padding of 4 the sub-menu takes all four sides from the menu; from 10 upwards it
    // keeps its own. Only the left side is tested.
    if (menu.style.padding.pixels[TPDAUIEnginePadding::kLeft] < kWidePadding) CopyLook(menu, *subMenu, kLookPadding);
  }
  entry.AddChild(subMenu);
  // Filling goes back through BuildCommandMenu, so sub-lists can nest to whatever depth the lists
  // have. The entries below the first level keep the event name but get 0 for the pointer and both
  // values, and they have no icons.
  const int shown = m_app.BuildCommandMenu(subMenu, nullptr, command.subMenu, depth + 1, caller.eventName, 0, 0, 0,
                                           insertAtFront, true);
  // The count keeps a trailing separator that the tidying hid: a sub-list of
  // separators alone would leave an entry that opens an empty sub-menu.
  return shown > 0 && subMenu->CountVisibleChildren() > 0;
}

// The sub-menu is only created and styled here and holds no entries yet. It comes from the command
// id, not from a sub-list in the command.
void TWayfenAppMenus::AddRecentFilesMenu(TPDAUIEngineElementMenu& menu, TPDAUIEngineElementMenuItem& entry) {
  auto* subMenu = new TPDAUIEngineElementMenu();
  CopyLook(entry, *subMenu, kLookPadding);
  CopyLook(menu, *subMenu, kLookForegrounds | kLookBorders | kLookBackgrounds | kLookPadding | kLookFont);
  entry.AddChild(subMenu);
}

// A page's own resources come before the engine's common ones. The result is null when the element
// is on no page and there is no engine, so callers have to test it.
TPDAUIEngineResourceManager* TWayfenAppMenus::Resources(TPDAUIEngineElement& element) const {
  if (TPDAUIEngineElementPage* page = element.GetPage()) return &page->resources;
  TPDAUIEngine* engine = m_app.Engine();
  return engine != nullptr ? &engine->commonResources : nullptr;
}

bool TWayfenAppMenus::DarknessSkin() const {
  const TPDAUIEngine* engine = m_app.Engine();
  return engine != nullptr && skin_names::IsSkinOfKind(engine->skinSettings.skinName, skin_names::kDarkness);
}

// The parts are bits to be joined with "|": foregrounds, backgrounds and font make 1 + 4 + 16 =
// 21. Parts that are not named keep what the target had, so successive calls can build up a look
// from several sources.
void TWayfenAppMenus::CopyLook(const TPDAUIEngineElement& from, TPDAUIEngineElement& to, unsigned parts) {
  for (int state = 0; state < Element::kStateCount; ++state) {
    if ((parts & kLookForegrounds) != 0) to.style.foregrounds[state] = from.style.foregrounds[state];
    if ((parts & kLookBorders) != 0) to.style.borders[state] = from.style.borders[state];
    if ((parts & kLookBackgrounds) != 0) to.style.backgrounds[state] = from.style.backgrounds[state];
  }
  if ((parts & kLookPadding) != 0) {
    for (int side = 0; side < TPDAUIEnginePadding::kSideCount; ++side) {
      // The pixels, the raw value and the unit describe the same padding and are copied together,
      // so that the three cannot disagree in the target.
      to.style.padding.pixels[side] = from.style.padding.pixels[side];
      to.style.padding.raw[side] = from.style.padding.raw[side];
      to.style.padding.unit[side] = from.style.padding.unit[side];
    }
  }
  if ((parts & kLookFont) != 0) to.font = from.font;
}
