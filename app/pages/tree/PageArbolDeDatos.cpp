/*
 * Drives the data tree page from load to close: named events arrive in OnCommand, which looks up
 * their method in kEvents. FirstFill builds the rows from the root; DataChanged builds them anew
 * or leaves the change to the row-move animation. A new selection updates the path, the OK button
 * and the context buttons, whose commands pass through MenuItemClicked and come back to
 * MenuItemDone. Ok, Cancel and the destructor report the end of the list through AnswerEngine.
 * Calls into the engine can end the page, so methods that go on after one test a Watch before they
 * touch a member.
 */
#include "PageArbolDeDatos.h"

#include <algorithm>

#include "AppCommands.h"
#include "CommandButtons.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineKeyCodes.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/PageContextMenu.h"
#include "pages/dialogs/TreeItem.h"
#include "pages/menu/PageToolsMenu.h"
#include "widgets/WidgetSupport.h"

namespace {

// The kind of a friend's chat list, whose tree offers the track-category filter.
constexpr int kKindChatRoot = 26;
// The context buttons go between the box's first two and last two children.
constexpr int kFirstContextButton = 2;
constexpr int kKeptButtons = 4;
constexpr uint32_t kToolsAsButtons = 0x80000000u;
constexpr int32_t kContextMenuFlag = 0x40;
// The data change whose new object may glide to its row.
const char kLoadAnimation[] = "DM_loadAnim";

}  // namespace

// Notes whether the root was already expanded, because showing the tree expands it and the
// destructor has to put that back. A root that is not valid counts as not expanded.
TPageArbolDeDatos::TPageArbolDeDatos(TWayfenApp* appIn, TElementoGPS* rootIn, int modeIn, const int* kinds,
                                     bool showOkIn, const char* titleIn, bool showRootLineIn)
    : TAppPage(appIn, "pageArbolDeDatos"),
      root(rootIn),
      rootWasExpanded(ElementoGPS_EsValido(rootIn) && (rootIn->flags & kFlagElemExpandido) != 0 ? 1 : 0),
      mode(modeIn),
      acceptedKinds(kinds),
      showOk(showOkIn ? 1 : 0),
      showRootLine(showRootLineIn ? 1 : 0),
      title(titleIn != nullptr ? titleIn : "") {
  std::fill(columnValues, columnValues + kDepthValues, -1);
  onContextMenuCommand = "showContextMenu";
}

// Answers 0 for a page that ends without an answer; after Ok or Cancel has answered, the call does
// nothing. The view is then told that this page is gone, since fetches are made in the page's
// name.
TPageArbolDeDatos::~TPageArbolDeDatos() {
  bool keepOpen = false;
  AnswerEngine(0, nullptr, keepOpen);
  if (TVisor_ZuntemapPocket* view = MapView()) view->Tree_Obten_Hijos_ClosedView(this);
  // What a filter still on forced open goes back as it was.
  RestoreSavedExpansions();
  // Only the expanded bit is cleared, and only on a root that is still alive and was collapsed
  // when the page opened.
  if (rootWasExpanded == 0 && Known(root)) root->flags &= uint8_t(~kFlagElemExpandido);
}

TVisor_ZuntemapPocket* TPageArbolDeDatos::MapView() const {
  return app->EngineDoor().MapView();
}

// Guards the plain pointers the page keeps: the map view decides whether an object still exists,
// and the library's own validity test stands in while there is no view. Null is never known.
bool TPageArbolDeDatos::Known(const TElementoGPS* object) const {
  if (object == nullptr) return false;
  const TVisor_ZuntemapPocket* view = MapView();
  return view != nullptr ? view->IsValidObject(object) : ElementoGPS_EsValido(object);
}

bool TPageArbolDeDatos::OnTop() const { return engine != nullptr && engine->TopPage() == this; }

void TPageArbolDeDatos::OnLayoutLoaded() {
  onContextMenuCommand = "showContextMenu";
  FindElements();
  ApplyMode();
  ShowTitle();
  widgets::Show(ctmContextMenu, false);
  widgets::Show(btnItemButtonTemplate, false);
  if (lstItems != nullptr) {
    lstItems->showImage = showIcons != 0;
    // Both hooks get this page as their user pointer. The one that runs after the list is painted
    // also drives the row-move animation, one step per paint.
    lstItems->SetPaintHooks(&TPageArbolDeDatos::PaintTreeRow, &TPageArbolDeDatos::AfterPaintTreeList, this);
  }
  // For the objects that paint their rows themselves.
  for (const char* name : {"commonMiniArrowDirection", "buttonsCampos24", "buttonsCampos16"}) {
    app->EngineDoor().CacheBMP_SetDIB(name, resources.GetBitmap(name));
  }
  // With no list to fill, GetTools serves as a question: the tools button shows only if the root
  // has tools.
  widgets::Show(btnToolsMenu, app->EngineDoor().GetTools(nullptr, Known(root) ? root : nullptr, 0));
}

// Looks up the layout's elements once. An id that is absent, or a list or box of another type,
// leaves a null pointer, which is why later code tests the elements before using them.
void TPageArbolDeDatos::FindElements() {
  lblTitle = FindElementById(DString("lblTitle"));
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems")));
  lblInfo = FindElementById(DString("lblInfo"));
  ctmContextMenu = FindElementById(DString("ctmContextMenu"));
  boxButtons = dynamic_cast<TPDAUIEngineElementBox*>(FindElementById(DString("boxButtons")));
  btnItemButtonTemplate = FindElementById(DString("btnItemButtonTemplate"));
  btnCancel = FindElementById(DString("btnCancel"));
  btnOk = FindElementById(DString("btnOk"));
  btnToolsMenu = FindElementById(DString("btnToolsMenu"));
  txtFind = FindElementById(DString("txtFind"));
  if (showFilterBox != 0) widgets::Show(FindElementById(DString("boxFilter")), true);
}

// Browsing has no OK button but has context buttons. The other modes show OK if the opener wants
// it, disabled until SelectionChanged finds a suitable object; picking also does without context
// buttons.
void TPageArbolDeDatos::ApplyMode() {
  if (mode == kBrowse) {
    widgets::Show(btnOk, false);
    contextButtons = 1;
  } else {
    widgets::Show(btnOk, showOk != 0);
    if (btnOk != nullptr) btnOk->SetEnabled(false);
    contextButtons = mode == kChoose ? 1 : 0;
    if (mode == kPick) focusToFirstVisibleElementOnLoad = true;
  }
  widgets::Show(boxButtons, true);
}

// The opener's title wins over the translated default. DataChanged calls this again, so the
// scanning note comes and goes with the scan.
void TPageArbolDeDatos::ShowTitle() {
  DString shown = engine->GetTranslatedText(DString("{B30}"));
  if (!title.IsEmpty()) shown = title;
  if (scanningNote != 0 && app->EngineDoor().IsScanningMaps()) {
    shown << " (" << engine->GetTranslatedText(DString("{H530}")) << ")";
  }
  widgets::SetText(lblTitle, shown);
}

void TPageArbolDeDatos::OnContextMenu(int, int, bool& handled) {
  handled = true;
  TPDAUIEngineCommand event(this, "showContextMenu");
  OnCommand(event);
}

// Up and Down go straight to the list while it has rows; with an empty list they get the page's
// ordinary key handling like other keys.
void TPageArbolDeDatos::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  if ((keyCode == kKeyUp || keyCode == kKeyDown) && lstItems != nullptr && RowCount() > 0) {
    lstItems->OnKeyDown(keyCode, handled, noCharacters);
    return;
  }
  TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
}

// Names ending in "End" are mostly replies to something this page started, so they must match the
// names given to the reply events. Where a method has two overloads, the table's type picks the
// one that takes the event.
const TPDAUIEngineEventRow<TPageArbolDeDatos> TPageArbolDeDatos::kEvents[] = {
    {"load", &TPageArbolDeDatos::FirstFill},
    {"listboxSelectedIndexChanged", &TPageArbolDeDatos::SelectionChanged},
    {"refreshPathElementoGPSSeleccionado", &TPageArbolDeDatos::RebuildPath},
    {"listBoxElementSelected", &TPageArbolDeDatos::RowTapped},
    {"listBoxElementImageSelected", &TPageArbolDeDatos::ExpanderTapped},
    {"listBoxElementCheckedUnchecked", &TPageArbolDeDatos::CheckToggled},
    {"showContextMenu", &TPageArbolDeDatos::ShowContextMenu},
    {"showContextMenuEnd", &TPageArbolDeDatos::ContextMenuEnded},
    {"zunteEngine_cambiadoObjetoSeleccionado", &TPageArbolDeDatos::SelectedOnMap},
    {"showContextMenuAsButtons", &TPageArbolDeDatos::ShowContextButtons},
    {"menuItemClicked", &TPageArbolDeDatos::MenuItemClicked},
    {"menuItemClickedEnd", &TPageArbolDeDatos::MenuItemDone},
    {"zunteEngine_datosModificados", &TPageArbolDeDatos::DataChanged},
    {kMoveAnimationEnded, &TPageArbolDeDatos::FinishMoveAnimation},
    {"filterSelect", &TPageArbolDeDatos::FilterSelect},
    {"filterSelectEnd", &TPageArbolDeDatos::FilterSelectEnd},
    {"textFinderChanged", &TPageArbolDeDatos::FindTextChanged},
    {"filterTrackCategoriesSelect", &TPageArbolDeDatos::ChooseTrackCategories},
    {"ok", &TPageArbolDeDatos::Ok},
    {"cancel", &TPageArbolDeDatos::Cancel},
    {"showToolsMenu", &TPageArbolDeDatos::ShowToolsMenu},
};

void TPageArbolDeDatos::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageArbolDeDatos::ChooseTrackCategories(TPDAUIEngineCommand&) {
  TPDAUIEngineCommand reply(this, "filterTrackCategoriesSelectEnd");
  app->ExecuteAppCommand(kCmdMapSettings, &reply, -1, "catfilters");
}

void TPageArbolDeDatos::ShowToolsMenu(TPDAUIEngineCommand&) {
  engine->OpenPage(std::make_unique<TPageToolsMenu>(app, Known(root) ? root : nullptr, 0));
}

// The root's own row, if wanted, must be in place before the root is expanded, because the
// children are inserted below it.
void TPageArbolDeDatos::FirstFill(TPDAUIEngineCommand&) {
  Watch alive(this);
  if (showRootLine != 0 && Known(root)) {
    int position = -1, count = 0;
    CreateTreeItem(root, position, 0, count);
  }
  ResetMoveAnimation();
  ExpandNodeBusy(root, true);
  // Expanding calls the engine, which may have closed the page.
  if (!alive.PageAlive() || lstItems == nullptr) return;
  if (RowCount() > 0) {
    SetFocus(lstItems);
    SelectRow(0, true);
  } else {
    SetFocus(focusToFirstVisibleElementOnLoad && btnCancel != nullptr ? btnCancel : lstItems);
  }
  // Sent even for an empty list, so that the path and the context buttons match what is shown from
  // the start.
  TPDAUIEngineCommand changed(this, "listboxSelectedIndexChanged");
  OnCommand(changed);
}

void TPageArbolDeDatos::SelectionChanged() {
  RebuildPath();
  TElementoGPS* object = GetSelectedObject();
  if (object != nullptr && btnOk != nullptr) {
    // Picking takes any object; choosing also needs an accepted kind and an active object, the
    // same test Ok makes again.
    if (mode == kPick) btnOk->SetEnabled(true);
    if (mode == kChoose) btnOk->SetEnabled(KindAccepted(object) && object->IsActive());
  }
  if (contextButtons != 0) ShowContextButtons();
}

// Walks the list up to its -1 end mark. With {3, 7, -1} kind 7 is accepted and kind 5 is not; a
// list holding only -1 accepts nothing, while a null list accepts everything.
bool TPageArbolDeDatos::KindAccepted(const TElementoGPS* object) const {
  if (acceptedKinds == nullptr) return true;
  for (const int* kind = acceptedKinds; *kind != -1; ++kind) {
    if (*kind == object->GetTipo()) return true;
  }
  return false;
}

void TPageArbolDeDatos::ShowContextMenu(TPDAUIEngineCommand&) {
  TElementoGPS* object = GetSelectedObject();
  if (object != nullptr && app->EngineDoor().CanShowContextMenu()) {
    // The menu page is handed no object, so the row's object is first made the map's selection. A
    // page that is not on top leaves that selection alone.
    if (OnTop()) MapView()->SetObjetoSeleccionado(object, -1, true);
    auto menu = std::make_unique<TPageContextMenu>(app, options, TPageContextMenu::kMapMenu, 0);
    menu->returnEvent.name = "showContextMenuEnd";
    contextMenuOpen = 1;
    engine->OpenPage(std::move(menu));
    return;
  }
  contextMenuOpen = 1;
}

void TPageArbolDeDatos::ContextMenuEnded(TPDAUIEngineCommand&) {
  // A page already closing gets no new buttons.
  if (closing == 0) ShowContextButtons();
  contextMenuOpen = 0;
}

// Searches from the last row up, so an object with several rows is selected at its lowest one.
// With no matching row the list's selection stays as it is.
void TPageArbolDeDatos::SelectedOnMap() {
  TVisor_ZuntemapPocket* view = MapView();
  TElementoGPS* selected = view != nullptr ? view->GetObjetoSeleccionado() : nullptr;
  if (selected == nullptr || lstItems == nullptr) return;
  for (int i = RowCount() - 1; i >= 0; --i) {
    if (Row(i)->data != selected) continue;
    SelectRow(i, true);
    lstItems->Invalidate();
    return;
  }
}

void TPageArbolDeDatos::MenuItemClicked(TPDAUIEngineCommand& event) {
  contextMenuOpen = 0;
  if (event.sender == nullptr || event.sender->userData == nullptr) return;
  const auto* item = static_cast<const TItemComanda*>(event.sender->userData);
  TPDAUIEngineCommand reply(this, "menuItemClickedEnd");
  // The command's id travels in x, and MenuItemDone reads it there to tell which command has
  // ended.
  reply.x = item->idComanda;
  // A copy, because running the command can rebuild the context buttons, and that clears the list
  // holding their items.
  const DString argument(item->parametro);
  app->ExecuteAppCommand(item->idComanda, &reply, -1, argument.Get_str());
}

// A result of 0 normally means nothing to refresh, but a reply from the chat page refreshes the
// tree regardless. The rows are renewed before the buttons, since the buttons depend on the
// selected object.
void TPageArbolDeDatos::MenuItemDone(TPDAUIEngineCommand& event) {
  const bool fromChat = event.sender != nullptr && event.sender->page != nullptr &&
                        event.sender->page->id.CompareNoCase(DString("pageChat")) == 0;
  Watch alive(this);
  if (event.result != 0) {
    if (IsCommandIn(kCmdsTreeBackToMap, event.x)) {
      engine->ClosePagesUntilFirst();
      // Nothing may follow here: closing the pages down to the first takes this one along.
      return;
    }
  }
  if (event.result == 0 && !fromChat) return;
  TPDAUIEngineCommand changed(nullptr, "zunteEngine_datosModificados");
  OnCommand(changed);
  if (!alive.PageAlive()) return;
  TPDAUIEngineCommand buttons(this, "showContextMenuAsButtons");
  OnCommand(buttons);
}

// The order of the tests matters. A change that starts the animation needs no rebuild now, one
// that comes during the animation is only passed to the root, and one that comes while the page is
// busy is dropped here so that the rows are not cleared under the running work.
void TPageArbolDeDatos::DataChanged(TPDAUIEngineCommand& event) {
  auto* object = static_cast<TElementoGPS*>(event.data);
  if (event.argument.Strcmp(kLoadAnimation) == 0 && object != nullptr && StartMoveAnimation(event)) return;
  // The rebuild at the animation's end shows every change made meanwhile.
  if (move.active != 0) {
    if (Known(object) && Known(root)) root->NotifyChildChanged(object);
    return;
  }
  if (busy != 0) return;
  // Without its root the page has nothing to show, so it closes with result 0.
  if (!Known(root)) {
    if (closing == 0) Close(0);
    return;
  }
  Watch alive(this);
  ShowTitle();
  ClearList();
  if (showRootLine != 0) {
    int position = -1, count = 0;
    CreateTreeItem(root, position, 0, count);
  }
  // The scroll position survives if the opener asked for it, during an uncheck, or when the event
  // carries bit 0x200; otherwise the list starts again from the top.
  const bool keep = keepScroll != 0 || unchecking != 0 || (event.y & 0x200) != 0;
  const float scroll = lstItems != nullptr && keep ? lstItems->scrollBar.position : 0.0f;
  if (lstItems != nullptr) lstItems->scrollBar.position = 0.0f;
  ExpandNodeBusy(root, true);
  if (!alive.PageAlive()) return;
  SelectedOnMap();
  if (contextButtons != 0) SelectionChanged();
  // Has to come after SelectedOnMap, which scrolls to the selected row and would override the
  // restored position.
  if (lstItems != nullptr && keep) lstItems->scrollBar.position = scroll;
  Relayout();
}

void TPageArbolDeDatos::Ok(TPDAUIEngineCommand&) {
  TElementoGPS* object = GetSelectedObject();
  if (object == nullptr) return;
  Watch alive(this);
  const bool accepted = mode != kChoose || acceptedKinds == nullptr || KindAccepted(object);
  if (accepted && (mode != kChoose || object->IsActive())) {
    // With this option the choice goes to the map, which selects the object and zooms to it; the
    // engine gets no answer and the page is not closed here.
    if ((options & kOptionOkSelectsOnMap) != 0) {
      MapView()->SetObjetoSeleccionado(object, -1, true);
      app->ExecuteAppCommand(kCmdZoomToIt, nullptr, -1, nullptr);
    } else {
      chosen = object;
      // Hidden while the engine deals with the choice, and shown again only if the engine keeps
      // the page open and nothing has closed it meanwhile.
      SetVisible(false);
      bool keepOpen = false;
      AnswerEngine(1, object, keepOpen);
      if (!alive.PageAlive()) return;
      if (!keepOpen) {
        Close(1);
      } else if (closing == 0) {
        SetVisible(true);
      }
    }
  }
  if (!alive.PageAlive() || returnEvent.name.IsEmpty()) return;
  // The opener hears the choice once: the close does not send it again.
  TPDAUIEngineCommand reply = returnEvent;
  returnEvent.name = "";
  reply.sender = this;
  reply.result = 1;
  // The opener is the page just below in the stack: at index 3 it is page 2. Index 0, or a page no
  // longer in the stack, has no opener to tell.
  TPDAUIEngineElementPage* opener = engine->IndexOfPage(this) > 0 ? engine->PageAt(engine->IndexOfPage(this) - 1)
                                                                   : nullptr;
  if (opener != nullptr) opener->OnCommand(reply);
}

// Closes whatever the engine says about staying open; keepOpen is only there to satisfy the call.
void TPageArbolDeDatos::Cancel(TPDAUIEngineCommand&) {
  bool keepOpen = false;
  Watch alive(this);
  AnswerEngine(0, nullptr, keepOpen);
  if (alive.PageAlive() && closing == 0) Close(0);
}

void TPageArbolDeDatos::AnswerEngine(int answer, TElementoGPS* chosenObject, bool& keepOpen) {
  keepOpen = false;
  if (m_answered) return;
  // Set before the call, so that an end reached from inside EndLists does not answer a second
  // time. Callers must check that the page is still alive afterwards.
  m_answered = true;
  app->EngineDoor().EndLists(Known(root) ? root : nullptr, answer, chosenObject, keepOpen);
  // Kept open, the page answers again at its next end.
  if (keepOpen) m_answered = false;
}

// Replaces the context buttons with those for the selected object, or for the root when no row is
// selected. The pointer state is saved first and restored last because the buttons it refers to
// may be removed in between.
void TPageArbolDeDatos::ShowContextButtons() {
  if (boxButtons == nullptr || btnItemButtonTemplate == nullptr) return;
  TPagePointerIds pointer;
  SavePointerState(pointer);
  while (boxButtons->ChildCount() > kKeptButtons) boxButtons->RemoveChild(boxButtons->ChildAt(kFirstContextButton));
  TElementoGPS* object = GetSelectedObject();
  if (object == nullptr && Known(root)) object = root;
  if (object != nullptr && OnTop()) MapView()->SetObjetoSeleccionado(object, -1, true);
  // Cleared only once the old buttons are gone, since their user data points at these items.
  buttonCommands.Clear(true);
  // A page with an OK button gets no command buttons. Otherwise the object's tools come first, and
  // the map's context menu fills the list only when GetTools reports none.
  if (showOk == 0 && object != nullptr &&
      !app->EngineDoor().GetTools(&buttonCommands, object, kToolsAsButtons)) {
    app->EngineDoor().GetContextMenuMapa(buttonCommands, uint32_t(options | kContextMenuFlag), object);
  }
  int position = kFirstContextButton;
  for (int i = 0; i < buttonCommands.Count(); ++i) {
    TItemComanda* item = buttonCommands.At(buttonCommands.BaseIndex() + i);
    // A separator takes no position, so the buttons around it stay next to each other.
    if (item != nullptr && item->idComanda != kCmdSeparator) AddContextButton(*item, position++);
  }
  const TElementoGPS* shownRoot = Known(root) ? root : nullptr;
  if (shownRoot != nullptr && shownRoot->GetTipo() == kKindChatRoot &&
      !app->EngineDoor().Config().trackCategories.GetValor().IsEmpty()) {
    TPDAUIEngineElement* button = btnItemButtonTemplate->Clone();
    if (button != nullptr) {
      button->visible = true;
      button->onCommand = "filterTrackCategoriesSelect";
      button->SetAttribute("image", "commonFilterTrackCategories");
      // Lands just before the last two children, after the command buttons: with 7 children it
      // goes in at index 5.
      boxButtons->InsertChild(button, std::max(0, boxButtons->ChildCount() - 2));
    }
  }
  RestorePointerState(pointer);
  UpdateLayout();
  Invalidate();
}

// The map view's state replaces the visible flag set on the copy. A hidden command still gets its
// button and keeps its place in the box.
void TPageArbolDeDatos::AddContextButton(TItemComanda& item, int position) {
  const DString caption = engine->GetTranslatedText(item.Nombre());
  TPDAUIEngineElement* button = command_buttons::New(*btnItemButtonTemplate, item, caption, item.icono);
  if (button == nullptr) return;
  const command_buttons::State state = command_buttons::StateOf(MapView(), item);
  button->visible = state.shown;
  button->enabled = state.usable;
  boxButtons->InsertChild(button, std::min(position, boxButtons->ChildCount()));
}
