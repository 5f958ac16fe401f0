/*
 * Carries a page from load through layout and paint to close, and moves the focus among its
 * elements and popups. Layout is lazy: Relayout raises a flag and the next Paint turns it into
 * bounds before drawing. OnLoad records the skin settings that NeedsReload later compares with the
 * current ones. A page hosted in another page's tree passes focus and popup calls on to its host,
 * so that state is kept in the outer page. Handlers may delete the page or its elements, so
 * methods hold a Watch across such calls, and DispatchScope postpones the deletion of elements.
 */
#include "PDAUIEngineElementPage.h"

#include <cmath>

#include <stdexcept>
#include <typeinfo>

#include "EngineClock.h"
#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineElementListBox.h"
#include "PDAUIEngineElementMenu.h"
#include "PDAUIEngineElementVScrollBar.h"
#include "PDAUIEngineKeyCodes.h"

namespace {

// Maximum sizes at or above this leave the page at the screen's size.
constexpr int32_t kNoMaximum = 2048;

// The scroll bar a list box or a scrolling box keeps for itself, or null.
TPDAUIEngineElementVScrollBar* OwnBar(TPDAUIEngineElement* element) {
  // A list box holds its bar as a member, so there is one to return; a box holds a pointer, which
  // is null without a bar.
  if (auto* list = dynamic_cast<TPDAUIEngineElementListBox*>(element)) return &list->scrollBar;
  if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(element)) return box->scrollBar;
  return nullptr;
}

// Whether the element is a popup or inside one: popups are painted above
// the page, however the page's tree shows or hides them.
bool InPopup(TPDAUIEngineElement* element) {
  for (TPDAUIEngineElement* up = element; up != nullptr; up = up->parent) {
    if (up->IsPopup()) return true;
  }
  return false;
}

// Only its owner's paint steps a bar's fling: a bar whose owner is no longer
// painted (hidden itself, or inside a hidden box, and no popup) stops where
// it is.
void StopHiddenScrolling(TPDAUIEngineElementPage& page) {
  VectorP<TPDAUIEngineElement> elements(20, 20, false);
  page.CollectElements(elements, false);
  for (int i = 0; i < elements.Count(); ++i) {
    TPDAUIEngineElement* element = elements.At(i);
    TPDAUIEngineElementVScrollBar* bar = OwnBar(element);
    if (bar == nullptr || !bar->animating) continue;
    // IsShown alone would also stop a bar inside an open popup, which is still being painted.
    if (!bar->visible || !(element->IsShown() || InPopup(element))) bar->StopMotion();
  }
}

}  // namespace

TPDAUIEngineElementPage::TPDAUIEngineElementPage(TPDAUIEngine* engineIn, const DString& name)
    : resources(engineIn) {
  static const DString kTag = DString::Interned("page");
  tagName = kTag;
  id = name;
  engine = engineIn;
  // The page is its own page, so code that goes through an element's page pointer works on the
  // root too.
  page = this;
  style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kColor;
  style.backgrounds[kStateNormal].color = TColoresIG::F_Gray;
  flex = 1;
  creationTick = GetTickCountAdv();
}

TPDAUIEngineElementPage::~TPDAUIEngineElementPage() {
  // A page deleted while open leaves the stack, which would keep a freed entry.
  TPDAUIEngine::ForgetPage(this);
  // The children go while the page is whole, so that their destructors can
  // clear the page's pointers to them.
  children.Clear(true);
  // The bar hangs on its own pointer, outside the children cleared above. Nulling it keeps base
  // class code that runs later from seeing a freed bar.
  delete scrollBar;
  scrollBar = nullptr;
  // A delivery still running into the page learns that it is gone.
  for (DispatchScope* scope = m_dispatch; scope != nullptr; scope = scope->m_outer) scope->m_page = nullptr;
  // A Watch with a null page skips unlinking in its destructor, so it can end after the page's
  // memory is gone.
  for (Watch* watch = m_watches; watch != nullptr; watch = watch->m_next) watch->m_page = nullptr;
  m_deferredDeletes.Clear(true);
}

void TPDAUIEngineElementPage::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage*,
                                     TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                     TFicheroITV* stream) {
  // Reload runs OnLoad again on the same object, so layout, padding, pointers and flags go back to
  // their starting values first.
  layoutKind = kVertical;
  style.margin.Clear();
  for (int side = 0; side < TPDAUIEnginePadding::kInner; ++side) {
    style.padding.pixels[side] = style.padding.raw[side] = style.padding.unit[side] = 0;
  }
  pressedElement = hoverElement = focusedElement = nullptr;
  keyDownTarget = trackedElement1 = trackedElement2 = lastLostFocusTextBox = nullptr;
  result = 0;
  closing = 0;
  reloadRequested = 0;
  // A page built in code has no load of its own to wait for.
  m_translateAdded = true;
  // The snapshot for NeedsReload. Without skin settings the old values stay, and NeedsReload
  // answers false.
  if (g_skinSettings != nullptr) {
    skinNameAtLoad = g_skinSettings->skinName;
    landscapeAtLoad = g_skinSettings->landscape;
    layoutNumberAtLoad = g_skinSettings->layoutNumber;
    secondSkinNameAtLoad = g_skinSettings->secondSkinName;
    uiScaleAtLoad = g_skinSettings->uiScale;
  }
  if (stream != nullptr) {
    // The container's part of the record: the mark and the tag.
    unsigned char mark = 0;
    DString tag;
    *stream >> mark >> tag;
    // Checked before the box reads its part, so a wrong or cut-off record is refused before any
    // children are built from it.
    if (stream->Failed() || mark != 42) throw std::runtime_error("not a compiled page of this version");
  }
  TPDAUIEngineElementBox::OnLoad(engineIn, this, parentIn, node, stream);
  if (stream != nullptr) ReadTrailer(*stream);
  // Set again because the box's load has run since the constructor set it.
  flex = 1;
  creationTick = GetTickCountAdv();
  if (engine != nullptr) engine->OnPageLoaded(this);
}

// Writes: a page runs its pending layout and steps its animations a frame as it paints.
void TPDAUIEngineElementPage::Paint(IDC& dc, int ox, int oy) {
  // Runs before the visibility test, so a hidden page that is not closing still brings its bounds
  // up to date.
  if (relayoutRequested) UpdateLayout();
  if (!visible || closing) return;
  if (animations.Count() > 0) {
    // An animation step may delete or close the page, and may ask for a new layout; all three are
    // checked before the box paints.
    Watch alive(this);
    animations.StepAnimations();
    if (!alive.PageAlive() || closing) return;
    if (relayoutRequested) UpdateLayout();
  }
  TPDAUIEngineElementBox::Paint(dc, ox, oy);
  if (elementAnimating) StopHiddenScrolling(*this);
}

void TPDAUIEngineElementPage::CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) {
  // An exact type test, not a cast: a derived page falls back to the plain element's answer,
  // because its own Paint may leave parts uncovered.
  if (typeid(*this) == typeid(TPDAUIEngineElementPage)) {
    CollectPageOpaqueAreas(ox, oy, out);
  } else {
    TPDAUIEngineElement::CollectOpaqueAreas(ox, oy, out);
  }
}

void TPDAUIEngineElementPage::CollectPageOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) {
  // A pending layout or animation step would change the bounds or looks at the start of Paint, so
  // areas worked out now could be wrong by then.
  if (visible && !closing && !relayoutRequested && animations.Count() == 0) CollectBoxOpaqueAreas(ox, oy, out);
}

void TPDAUIEngineElementPage::OnKeyUp(int keyCode, bool& handled, uint32_t) {
  // Escape acts on release. The caller's flag takes the command's answer, so with the base
  // OnCommand, which reports 0, the key stays unhandled.
  if (keyCode != kKeyEscape) return;
  TPDAUIEngineCommand cancel(this, "cancel");
  OnCommand(cancel);
  handled = cancel.handled != 0;
}

void TPDAUIEngineElementPage::OnCommand(TPDAUIEngineCommand& event) {
  event.handled = 0;
}

void TPDAUIEngineElementPage::Detach() {
  // A focus handler may delete the page: then nothing is left to detach.
  Watch alive(this);
  // Comes first, while the tree is still attached, so that the focused element can get its
  // OnLostFocus. On a closing page SetFocus returns at once and no such call is made.
  SetFocus(nullptr);
  if (!alive.PageAlive()) return;
  TPDAUIEngineElementBox::Detach();
  resources.Clear();
  // The backgrounds may point at bitmaps that the resource manager has just let go.
  for (TPDAUIEngineBackground& background : style.backgrounds) background.bitmap = nullptr;
}

void TPDAUIEngineElementPage::Relayout() {
  relayoutRequested = 1;
}

void TPDAUIEngineElementPage::Reload(int, int) {
  // Taking over the new orientation keeps NeedsReload from reporting the same rotation again.
  if (reloadDisabled) {
    if (g_skinSettings != nullptr) landscapeAtLoad = g_skinSettings->landscape;
    return;
  }
  // Copied before Detach, so that OnLoad gets the same engine and parent whatever the detach does
  // to the members.
  TPDAUIEngine* owner = engine;
  TPDAUIEngineElement* host = parent;
  // The detach and the "load" handlers may delete the page.
  Watch alive(this);
  Detach();
  if (!alive.PageAlive()) return;
  OnLoad(owner, this, host, nullptr, nullptr);
  if (!alive.PageAlive()) return;
  // The "load" command goes straight to this page's OnCommand once the new tree stands, so a
  // handler can already find its elements.
  TPDAUIEngineCommand load(nullptr, "load");
  OnCommand(load);
  if (!alive.PageAlive()) return;
  Relayout();
  reloadRequested = 0;
  Invalidate();
}

void TPDAUIEngineElementPage::MarkForReload() {
  reloadRequested = 1;
  Invalidate();
}

void TPDAUIEngineElementPage::OnFocusChanged(TPDAUIEngineElement*) {}

int TPDAUIEngineElementPage::WantsOpenGL() {
  return 0;
}

int TPDAUIEngineElementPage::HasAnimation() {
  return animations.Count() > 0 || elementAnimating ? 1 : 0;
}

void TPDAUIEngineElementPage::SetCPU100Mode(bool) {}

int TPDAUIEngineElementPage::ClosedByReplace() const {
  return kReplaceNever;
}

const void* TPDAUIEngineElementPage::ReplaceTarget() const {
  return nullptr;
}

void TPDAUIEngineElementPage::Close(uint8_t closeResult) {
  result = closeResult;
  // Set before the page is hidden, so that a SetFocus or UpdateLayout set off by SetVisible
  // returns at once. The page is not deleted here, as the caller may be one of its own handlers.
  closing = 1;
  SetVisible(false);
  if (engine != nullptr) engine->WakeUp();
}

bool TPDAUIEngineElementPage::NeedsReload() {
  if (closing || g_skinSettings == nullptr) return false;
  const TPDAUIEngineSkinSettings& now = *g_skinSettings;
  if (now.skinName.Strcmp(skinNameAtLoad.Get_str()) != 0) return true;
  if (now.secondSkinName.Strcmp(secondSkinNameAtLoad.Get_str()) != 0) return true;
  if (now.landscape != landscapeAtLoad) return true;
  // A covered page ignores a changed layout number until it is the top page, or hosted by it.
  if (now.layoutNumber != layoutNumberAtLoad && IsTopPage()) return true;
  // The change must exceed 0.5: going from 1.0 to 1.5 keeps the page, going from 1.0 to 1.75
  // reloads it.
  return std::fabs(now.uiScale - uiScaleAtLoad) > 0.5f;
}

void TPDAUIEngineElementPage::UpdateLayout() {
  if (closing) return;
  ClearSizeCache();
  // A hosted page gets its bounds from its parent's layout, so it passes the request up and drops
  // its own flag.
  if (parent != nullptr) {
    parent->Relayout();
    relayoutRequested = 0;
    return;
  }
  const int32_t screenWidth = g_skinSettings != nullptr ? g_skinSettings->screenWidth : 0;
  const int32_t screenHeight = g_skinSettings != nullptr ? g_skinSettings->screenHeight : 0;
  int32_t left = 0, top = 0, w = screenWidth, h = screenHeight;
  // A limited page is centred: on a screen 800 wide, a maximum of 600 gives left = 400 - 300 =
  // 100. A maximum wider than the screen hangs over both sides: 1000 gives left = 400 - 500 =
  // -100.
  if (maximumWidth < kNoMaximum) {
    w = maximumWidth;
    left = screenWidth / 2 - maximumWidth / 2;
    coversScreen = 0;
  }
  if (maximumHeight < kNoMaximum) {
    h = maximumHeight;
    top = screenHeight / 2 - maximumHeight / 2;
    coversScreen = 0;
  }
  const TPDAUIEngineMargin& m = style.margin;
  // Margins shrink the centred rectangle: left 100 and width 600 with margins of 10 on both sides
  // become 110 and 580.
  left += m.GetLeft();
  w -= m.GetLeft() + m.GetRight();
  top += m.GetTop();
  h -= m.GetTop() + m.GetBottom();
  if (m.left != 0 || m.right != 0 || m.top != 0 || m.bottom != 0) coversScreen = 0;
  SetBounds(left, top, w, h);
  // Cleared after SetBounds, so a request raised while the bounds are being set counts as done.
  relayoutRequested = 0;
}

// Moves the focus in the order lost, got, changed. Each handler may move it again, and then this
// call gives way to the newer choice. Focusing the element that already has the focus runs its
// lost and got handlers once more. Clearing the focus ends without OnFocusChanged.
void TPDAUIEngineElementPage::SetFocus(TPDAUIEngineElement* element, bool force) {
  if (closing || (!force && avoidChangeFocus)) return;
  if (parent != nullptr) {
    TPDAUIEngineElementPage* host = parent->GetPage();
    if (host != nullptr && host != this) {
      host->SetFocus(element, force);
      return;
    }
  }
  // Looked up again by id in this page's tree, so an element that is not found there counts as
  // null and the focus is just cleared.
  TPDAUIEngineElement* target = element != nullptr ? FindElementByNumericId(element->numericId) : nullptr;
  // The focus handlers may delete the page, or move the focus themselves.
  Watch alive(this);
  if (focusedElement != nullptr) {
    TPDAUIEngineElement* old = focusedElement;
    // Emptied before the handler runs, so a SetFocus from inside it does not call OnLostFocus on
    // the same element twice.
    focusedElement = nullptr;
    // The id is kept because the pointer may be dead after the handler.
    const int32_t targetId = target != nullptr ? target->numericId : 0;
    if (old->engine == engine) old->OnLostFocus(target, false);
    if (!alive.PageAlive()) return;
    // The handler may also have removed the element about to get the focus.
    if (target != nullptr) target = FindElementByNumericId(targetId);
    if (focusedElement != nullptr) {
      OnFocusChanged(focusedElement);
      return;
    }
  }
  focusedElement = target;
  if (target == nullptr) return;
  target->OnGotFocus();
  if (!alive.PageAlive() || focusedElement != target) return;
  if (engine == nullptr || !engine->focusMode) target->ScrollIntoView();
  OnFocusChanged(target);
}

void TPDAUIEngineElementPage::FocusNext() {
  if (parent != nullptr) {
    TPDAUIEngineElementPage* host = parent->GetPage();
    if (host != nullptr && host != this) {
      host->FocusNext();
      return;
    }
  }
  VectorP<TPDAUIEngineElement> candidates(20, 20, false);
  CollectElements(candidates, true);
  const int n = candidates.Count();
  // Starts after the focused element and wraps: with 5 candidates and the focus on index 4, start
  // is 5 and 5 % 5 gives 0. An empty list skips the loop, so there is no modulo by zero.
  const int start = focusedElement != nullptr ? candidates.IndexOf(focusedElement) + 1 : 0;
  for (int step = 0; step < n; ++step) {
    TPDAUIEngineElement* candidate = candidates.At((start + step) % n);
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(candidate);
    // A scrolling box offers its bar before itself. A bar that already has the focus is passed
    // over, or the focus would stay on it.
    if (box != nullptr && box->layoutKind == kVerticalScroll && box->scrollBar != nullptr) {
      TPDAUIEngineElement* bar = box->scrollBar;
      if (bar->visible && bar->isFocusable && bar != focusedElement) {
        SetFocus(bar);
        return;
      }
    }
    if (candidate->isFocusable && (focusedElement == nullptr || candidate->IsShown())) {
      SetFocus(candidate);
      return;
    }
  }
}

void TPDAUIEngineElementPage::FocusPrevious() {
  if (parent != nullptr) {
    TPDAUIEngineElementPage* host = parent->GetPage();
    if (host != nullptr && host != this) {
      host->FocusPrevious();
      return;
    }
  }
  // The first cell of a table hands the focus back to its table, and the
  // search goes on from there.
  if (focusedElement != nullptr) {
    auto* table = dynamic_cast<TPDAUIEngineElementBox*>(focusedElement->parent);
    if (table != nullptr && table != this && table->layoutKind == kTable &&
        table->IndexOfChild(focusedElement) == 0) {
      Watch alive(this);
      SetFocus(table);
      if (!alive.PageAlive()) return;
    }
  }
  VectorP<TPDAUIEngineElement> candidates(20, 20, false);
  CollectElements(candidates, true);
  const int n = candidates.Count();
  if (focusedElement == nullptr) {
    for (int i = n - 1; i >= 1; --i) {
      if (candidates.At(i)->isFocusable) {
        SetFocus(candidates.At(i));
        return;
      }
    }
    return;
  }
  const int at = candidates.IndexOf(focusedElement);
  // From the first candidate, or from an element not in the list, the search goes on at the last
  // one.
  const int start = at > 0 ? at - 1 : n - 1;
  for (int step = 0; step < n; ++step) {
    // In C++ the remainder of a negative number is negative, hence the second step: with n = 5,
    // start = 1 and step = 3, -2 % 5 is -2, and adding 5 gives index 3.
    TPDAUIEngineElement* candidate = candidates.At(((start - step) % n + n) % n);
    if (candidate->isFocusable && candidate->IsShown()) {
      SetFocus(candidate);
      return;
    }
  }
}

void TPDAUIEngineElementPage::ShowPopup(TPDAUIEngineElement* element) {
  TPDAUIEngineElementPage* top = GetPage();
  if (top != nullptr && top != this) {
    top->ShowPopup(element);
    return;
  }
  if (element == nullptr) Error_Vectores_DG_x(16, "TPDAUIEngineElementPage", popups.Count(), -1, -1, -1);
  // A removed element is no popup: nothing would take it off the list again.
  if (element->page == nullptr) return;
  popups.Insert(element);
  // Saved as an id, not a pointer, since the element may be removed while the popup is open. 0
  // means that nothing had the focus.
  element->savedFocusId = focusedElement != nullptr ? focusedElement->numericId : 0;
  // The focus handlers may delete the page.
  Watch alive(this);
  if (element->isFocusable) {
    SetFocus(element);
  } else {
    VectorP<TPDAUIEngineElement> inside(20, 20, false);
    element->CollectElements(inside, true);
    for (int i = 0; i < inside.Count(); ++i) {
      if (inside.At(i)->isFocusable) {
        SetFocus(inside.At(i));
        break;
      }
    }
  }
  if (!alive.PageAlive()) return;
  Invalidate();
}

void TPDAUIEngineElementPage::ClosePopup(TPDAUIEngineElement* element) {
  TPDAUIEngineElementPage* top = GetPage();
  if (top != nullptr && top != this) {
    top->ClosePopup(element);
    return;
  }
  const int index = popups.IndexOf(element);
  if (index < 0) return;
  // Taken off before the handlers run, so a nested ClosePopup for the same element finds nothing
  // and returns.
  popups.RemoveAt(index);
  bool restored = false;
  // The focus handlers may delete the page, or remove the popup.
  Watch alive(this);
  TPDAUIEngineElementLink closed = element;
  if (element->savedFocusId != 0) {
    if (TPDAUIEngineElement* previous = FindElementByNumericId(element->savedFocusId)) {
      SetFocus(previous);
      restored = true;
    }
  }
  if (!alive.PageAlive()) return;
  Invalidate();
  // With nothing to go back to, the pointer is dropped without a lost-focus call.
  if (!restored) focusedElement = nullptr;
  // Last: the receiver of a menu's hide command may close the page.
  auto* menu = dynamic_cast<TPDAUIEngineElementMenu*>(closed.Get());
  // The command string is copied, so it outlives a menu that its receiver deletes. If the popup
  // went away during the focus change, the link is null and no command is sent.
  if (menu != nullptr && !menu->onHideCommand.IsEmpty()) menu->RaiseCommand(DString(menu->onHideCommand), 0, 0, false);
}

void TPDAUIEngineElementPage::CloseAllPopups() {
  TPDAUIEngineElementPage* top = GetPage();
  if (top != nullptr && top != this) {
    top->CloseAllPopups();
    return;
  }
  // Goes from the newest popup to the oldest, so each saved focus is restored in turn: first into
  // the popup below, at last into the page. The count is read anew because handlers may change the
  // list.
  Watch alive(this);
  while (alive.PageAlive() && popups.Count() > 0) ClosePopup(popups.At(popups.Count() - 1));
}

bool TPDAUIEngineElementPage::IsTopPage() {
  if (engine == nullptr) return false;
  TPDAUIEngineElementPage* top = engine->TopPage();
  if (top == this) return true;
  return parent != nullptr && parent->GetPage() == top;
}

void TPDAUIEngineElementPage::ForgetElement(const TPDAUIEngineElement* element) {
  // Unlike ClosePopup, this restores no focus and sends no hide command: the element is going
  // away.
  const int popup = popups.IndexOf(element);
  if (popup >= 0) popups.RemoveAt(popup);
  RemoveRefreshEntry(element);
}

int TPDAUIEngineElementPage::RefreshIndexOf(const TPDAUIEngineElement* element) const {
  for (int i = 0; i < refreshList.Count(); ++i) {
    if (refreshList.At(i)->element == element) return i;
  }
  return -1;
}

void TPDAUIEngineElementPage::AddRefreshEntry(TPDAUIEngineElement* element) {
  // Does not look for an existing entry: adding an element twice makes two, and RemoveRefreshEntry
  // takes off the first match.
  refreshList.Insert(RefreshEntry{element->numericId, element});
  ++m_refreshListVersion;
}

bool TPDAUIEngineElementPage::RemoveRefreshEntry(const TPDAUIEngineElement* element) {
  const int index = RefreshIndexOf(element);
  if (index < 0) return false;
  refreshList.RemoveAt(index);
  ++m_refreshListVersion;
  return true;
}

bool TPDAUIEngineElementPage::DeferDelete(TPDAUIEngineElement* element) {
  if (m_dispatch == nullptr) return false;
  m_deferredDeletes.Insert(element);
  return true;
}

TPDAUIEngineElementPage::DispatchScope::DispatchScope(TPDAUIEngineElementPage* page) : m_page(page) {
  if (m_page == nullptr) return;
  // Scopes form a stack through m_outer, so they must end in the reverse order of their start, as
  // local variables do.
  m_outer = m_page->m_dispatch;
  m_page->m_dispatch = this;
}

TPDAUIEngineElementPage::DispatchScope::~DispatchScope() {
  if (m_page == nullptr) return;
  m_page->m_dispatch = m_outer;
  // m_dispatch is already null here, so a DeferDelete called from these destructors refuses
  // instead of adding to the list being cleared.
  if (m_outer == nullptr) m_page->m_deferredDeletes.Clear(true);
}

TPDAUIEngineElementPage::Watch::Watch(TPDAUIEngineElementPage* page) : m_page(page) {
  if (m_page == nullptr) return;
  m_next = m_page->m_watches;
  m_page->m_watches = this;
}

TPDAUIEngineElementPage::Watch::~Watch() {
  if (m_page == nullptr) return;
  // Walks the links rather than the nodes, so the head and a middle entry are unlinked the same
  // way and watches may end in any order.
  for (Watch** link = &m_page->m_watches; *link != nullptr; link = &(*link)->m_next) {
    if (*link == this) {
      *link = m_next;
      return;
    }
  }
}
