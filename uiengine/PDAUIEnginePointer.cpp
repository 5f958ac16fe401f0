// Pointer input: the element under the pointer on the top page (its popups
// first) gets presses, moves and releases; the engine keeps the pressed and
// hovered elements, moves the focus, recognises double clicks and long
// presses, and lets a scrolling box's scroll bar take a drag over. A window
// size change lays the pages out again.
#include <algorithm>
#include <cstdlib>

#include "Config.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineSkinSettings.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementVScrollBar.h"

namespace {

// Limits of the pointer code. The two distances are multiplied by the UI scale before use, and the
// long-press margin is subtracted from the engine's longPressTime.
constexpr int kTrailLength = 10;
constexpr int kDoubleClickDistance = 50;
constexpr int kMoveThreshold = 15;
constexpr int kLongPressMargin = 200;
// A y this far above any element's top edge stands for a release that should not land on the
// pressed element.
constexpr int kOffElement = -99999;

// While input is dispatched into a page: the page cannot be closed under
// its own handler, and elements removed meanwhile stay allocated.
class InputScope {
 public:
  // Scopes nest: a double click found during a press opens a second one on the same page. The
  // inner scope saves 1 and puts 1 back, and the outer one then restores the value from before the
  // input.
  explicit InputScope(TPDAUIEngineElementPage* page) : m_watch(page), m_dispatch(page), m_page(page) {
    m_saved = page->closeBlocked;
    page->closeBlocked = 1;
  }
  // A handler may still have caused the page to go away, so the flag is written back only while
  // the watch sees it alive. The body runs before the members are destroyed, so m_watch can still
  // answer here.
  ~InputScope() {
    if (m_watch.PageAlive()) m_page->closeBlocked = m_saved;
  }
  // A copy would write closeBlocked back a second time, perhaps while another scope still needs it
  // set.
  InputScope(const InputScope&) = delete;
  InputScope& operator=(const InputScope&) = delete;
  bool PageAlive() const { return m_watch.PageAlive(); }

 private:
  TPDAUIEngineElementPage::Watch m_watch;
  TPDAUIEngineElementPage::DispatchScope m_dispatch;
  TPDAUIEngineElementPage* m_page = nullptr;
  uint8_t m_saved = 0;
};

// Turns a screen point into one counted from the element's top left corner: with the element at
// (20, 30), the point (25, 50) becomes (5, 20). The result may be negative or past the element's
// size, as when a drag has left it.
TPointIG Relative(TPDAUIEngineElement* element, int x, int y) {
  TRectIG rect;
  element->GetAbsoluteRect(rect);
  return TPointIG(x - rect.left, y - rect.top);
}

using zw_skin::UiScale;

// Double clicks and the wheel go to the top popup, which then counts as
// pressed, else to the focused element, else to the page.
TPDAUIEngineElement* WheelOrDoubleClickTarget(TPDAUIEngineElementPage& page) {
  if (page.popups.Count() > 0) {
    page.pressedElement = page.popups.At(page.popups.Count() - 1);
    return page.pressedElement;
  }
  return page.focusedElement != nullptr ? page.focusedElement.Get() : &page;
}

// Hands a double click or a wheel turn at (x, y) to its target in the top
// page: 1 when it went there, 0 while the screen is locked or without a page.
template <class Deliver>
int ToWheelOrDoubleClickTarget(TPDAUIEngine& engine, int x, int y, Deliver deliver) {
  if (engine.locked) return 0;
  TPDAUIEngineElementPage* page = engine.TopPage();
  if (page == nullptr) return 0;
  // The scope is open before the target is chosen and until its handler returns, so the target
  // stays allocated throughout.
  InputScope scope(page);
  TPDAUIEngineElement* target = WheelOrDoubleClickTarget(*page);
  deliver(*target, Relative(target, x, y));
  return 1;
}

}  // namespace

// Reads the element itself, so the memory must still exist: callers hold a link, or are inside an
// InputScope, which keeps removed elements allocated. Asking again after each handler matters,
// because any handler may remove the element.
bool TPDAUIEngine::IsLive(const TPDAUIEngineElement* element) const {
  return element != nullptr && element->engine == this;
}

void TPDAUIEngine::AddTrailPoint(int x, int y) {
  if (touchPointsSetting == nullptr || touchPointsSetting->GetValor() == 0) return;
  while (m_pointer.trail.Count() > kTrailLength) m_pointer.trail.RemoveAt(0);
  // The trim above runs before this insert, so the trail can hold kTrailLength + 1 points, that is
  // 11.
  m_pointer.trail.Insert(TPointIG(x, y));
  Invalidate(0);
}

// Searches the popups from the last opened down, then the page. onPopup tells which of the two
// gave the hit.
TPDAUIEngineElement* TPDAUIEngine::ElementUnder(TPDAUIEngineElementPage* page, int x, int y, bool& onPopup) const {
  onPopup = false;
  for (int i = page->popups.Count() - 1; i >= 0; --i) {
    if (TPDAUIEngineElement* hit = page->popups.At(i)->HitTest(x, y)) {
      onPopup = true;
      return hit;
    }
  }
  // An open popup shuts off the page beneath it: a point outside every popup hits nothing, so the
  // page's elements get neither hover nor moves through this method.
  if (page->popups.Count() > 0) return nullptr;
  return page->HitTest(x, y);
}

// Finds the scroll bar that should follow a drag begun on element, and sets origin to the bar's
// screen position. Null means that the element keeps the drag to itself, and origin is then left
// untouched. Press, move and release each ask again, so the answer follows the elements' present
// state.
TPDAUIEngineElement* TPDAUIEngine::ScrollBarTakeover(TPDAUIEngineElement* element, bool hitPopup,
                                                     TPointIG& origin) const {
  if (element == nullptr) return nullptr;
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(element);
  TPDAUIEngineElement* start = nullptr;
  // A vertically scrolling box starts the search at itself even when it is clickable. Any other
  // element gives its drag away only when it is disabled or not clickable; an enabled button
  // inside a scrolling box leaves start null, and the loop is skipped.
  if (box != nullptr && box->layoutKind == TPDAUIEngineElementBox::kVerticalScroll) start = element;
  else if (!element->enabled || !element->isClickable) start = hitPopup ? element : element->parent;
  // The nearest fitting box wins. One whose bar is missing, hidden or in another scroll mode is
  // passed over, so an outer box can still take the drag.
  for (TPDAUIEngineElement* up = start; up != nullptr; up = up->parent) {
    auto* scroller = dynamic_cast<TPDAUIEngineElementBox*>(up);
    if (scroller == nullptr || scroller->layoutKind != TPDAUIEngineElementBox::kVerticalScroll) continue;
    TPDAUIEngineElementVScrollBar* bar = scroller->scrollBar;
    if (bar == nullptr || !bar->visible) continue;
    if (bar->scrollMode != TPDAUIEngineElementVScrollBar::kIScroll &&
        bar->scrollMode != TPDAUIEngineElementVScrollBar::kIScroll3) {
      continue;
    }
    TRectIG rect;
    // The qualified name calls the base class's version directly, past any override. The bar's x
    // and y count from this rectangle: a box at left 20 with its bar at x 90 gives origin.x 110.
    scroller->TPDAUIEngineElement::GetAbsoluteRect(rect);
    origin = TPointIG(rect.left + bar->x, rect.top + bar->y);
    return bar;
  }
  return nullptr;
}

int TPDAUIEngine::OnPointerDown(int x, int y, int button, int a, int b) {
  const uint32_t now = GetMilliseconds();
  m_pointer.lastInputTime = now;
  m_pointer.lastTime = now;
  if (locked) return 0;
  AddTrailPoint(x, y);
  // The time and distance to the previous press or move must be taken before the lines below
  // overwrite them. The unsigned subtraction survives a wrap of the millisecond counter: from
  // 0xFFFFFFF0 to 0x10 is 32 ms. A gap too long for the signed type turns negative and is refused
  // further down.
  const int32_t sincePrevious = static_cast<int32_t>(now - m_pointer.pressTime);
  const int dx = std::abs(x - m_pointer.last.x), dy = std::abs(y - m_pointer.last.y);
  const bool hadPress = m_pointer.pressedButton != kButtonNone;
  m_pointer.last = m_pointer.pressPoint = TPointIG(x, y);
  m_pointer.pressedButton = button;
  m_pointer.pressTime = now;
  m_pointer.moved = 0;
  // Runs before TopPage, so that the press goes to the page that is on top once the flagged ones
  // are closed.
  CloseFlaggedPagesBeforeInput();
  TPDAUIEngineElementPage* page = TopPage();
  if (page == nullptr) return 0;
  // Set only when a page takes the press; without it OnPointerMove neither marks the pointer as
  // moved nor extends the trail.
  m_pointer.held = 1;
  {
    InputScope scope(page);
    if (button == kButtonLeft) {
      PressLeft(page, x, y, a, b);
      // At a UI scale of 1.5 the limit is 75: a second press 74 away on both axes still counts,
      // one 75 away on either does not.
      const int limit = static_cast<int>(kDoubleClickDistance * UiScale());
      const int32_t doubleTime = static_cast<int32_t>(skinSettings.doubleClickTime);
      if (scope.PageAlive() && hadPress && sincePrevious >= 0 && sincePrevious < doubleTime && dx < limit &&
          dy < limit) {
        // The second press has already been delivered as an ordinary one, so its target sees
        // OnMouseDown first. The double click then picks its own target, which need not be the
        // element just pressed.
        OnPointerDoubleClick(x, y, button, static_cast<uint32_t>(sincePrevious));
      }
    } else {
      PressOther(page, x, y, button, a, b);
    }
  }
  RefreshIfAnimating();
  return 1;
}

// Tries the popups first. Outside them it closes them, moves the focus, then presses the page's
// element, and last offers the press to a scroll bar. Each step may run handlers, so the page or
// the link is checked again before the next one.
void TPDAUIEngine::PressLeft(TPDAUIEngineElementPage* page, int x, int y, int a, int b) {
  popupsClosedByPress = 0;
  for (int i = page->popups.Count() - 1; i >= 0; --i) {
    TPDAUIEngineElementLink hit = page->popups.At(i)->HitTest(x, y);
    if (hit.Get() == nullptr) continue;
    page->pressedElement = hit;
    const TPointIG at = Relative(hit, x, y);
    hit->OnMouseDown(at.x, at.y, kButtonLeft, a, b);
    TPointIG origin;
    if (IsLive(hit) && (!hit->enabled || !hit->isClickable)) {
      if (TPDAUIEngineElement* bar = ScrollBarTakeover(hit, true, origin)) {
        m_pointer.scrollBarTop = origin.y;
        bar->OnMouseDown(x - origin.x, y - origin.y, kButtonLeft, a, b);
      }
    }
    // A press inside a popup ends here: the popups stay open, and the page's focus is not moved by
    // this method.
    return;
  }
  // Closing the popups and moving the focus run focus handlers, which may
  // delete the page.
  TPDAUIEngineElementPage::Watch alive(page);
  if (page->popups.Count() > 0) {
    page->CloseAllPopups();
    if (!alive.PageAlive()) return;
    page->pressedElement = nullptr;
    page->Invalidate();
    popupsClosedByPress = 1;
  }
  TPDAUIEngineElementLink hit = page->HitTest(x, y);
  if (hit.Get() == nullptr) hit = page;
  // The press that closed popups is used up by that, unless the element under it asks for it too.
  // pressedElement is then null, so the following release has no element to go to.
  if (popupsClosedByPress && !hit->allowMouseDownAfterPopupClose) return;
  if (hit != page && hit->isFocusable && !hit->IsFocused()) {
    page->SetFocus(hit);
    if (!alive.PageAlive()) return;
    // The focus ended up elsewhere than on the element pressed, so the point is tested again, as
    // the handlers may have changed what lies there. Clearing focusedElement first makes the
    // second SetFocus start from no focus. There is no third attempt.
    if (page->focusedElement != hit) {
      hit = page->HitTest(x, y);
      if (hit.Get() == nullptr) hit = page;
      page->focusedElement = nullptr;
      page->SetFocus(hit);
      if (!alive.PageAlive()) return;
    }
  }
  // The focus handlers may have removed the element under the pointer.
  if (hit.Get() == nullptr) return;
  page->pressedElement = hit;
  const TPointIG at = Relative(hit, x, y);
  hit->OnMouseDown(at.x, at.y, kButtonLeft, a, b);
  TPointIG origin;
  // The element gets its press before the bar does, and the bar is asked for only if that handler
  // left the element in place.
  if (IsLive(hit)) {
    if (TPDAUIEngineElement* bar = ScrollBarTakeover(hit, false, origin)) {
      m_pointer.scrollBarTop = origin.y;
      bar->OnMouseDown(x - origin.x, y - origin.y, kButtonLeft, a, b);
    }
  }
}

// Tests the page alone and leaves open popups as they are. Only the right button moves the focus,
// and every button other than the right one is passed on as the middle one.
void TPDAUIEngine::PressOther(TPDAUIEngineElementPage* page, int x, int y, int button, int a, int b) {
  TPDAUIEngineElementLink hit = page->HitTest(x, y);
  if (hit.Get() == nullptr) hit = page;
  if (button == kButtonRight && hit != page && hit->isFocusable && !hit->IsFocused()) page->SetFocus(hit);
  if (hit.Get() == nullptr) return;
  page->pressedElement = hit;
  const TPointIG at = Relative(hit, x, y);
  hit->OnMouseDown(at.x, at.y, button == kButtonRight ? kButtonRight : kButtonMiddle, a, b);
}

int TPDAUIEngine::OnPointerMove(int x, int y, int button, int a, int b) {
  if (locked) return 0;
  if (m_pointer.held) {
    // At a scale of 1.5 the limit is 22.5 cut to 22, so 23 on either axis counts as moved. Once
    // set, moved stays set until the next press, even if the pointer returns; it then rules out a
    // context menu on release.
    const int limit = static_cast<int>(kMoveThreshold * UiScale());
    const TPointIG& press = m_pointer.pressPoint;
    if (std::abs(x - press.x) > limit || std::abs(y - press.y) > limit) m_pointer.moved = 1;
    AddTrailPoint(x, y);
  }
  TPDAUIEngineElementPage* page = TopPage();
  if (page != nullptr) {
    InputScope scope(page);
    UpdateHover(page, x, y);
    bool handled = false;
    TPDAUIEngineElement* pressed = page->pressedElement;
    if (scope.PageAlive() && IsLive(pressed)) {
      TPDAUIEngineElementPage* owner = pressed->page;
      // The pressed element may belong to a page that is itself a child within the top page; one
      // such level is accepted. Elements of other pages get no move here.
      const bool inPage = owner == page || (owner != nullptr && owner->parent != nullptr &&
                                            owner->parent->page == page);
      const TPointIG at = Relative(pressed, x, y);
      if (inPage) pressed->OnMouseMove(at.x, at.y, button, handled, a, b);
    } else if (scope.PageAlive()) {
      bool onPopup = false;
      if (TPDAUIEngineElement* under = ElementUnder(page, x, y, onPopup)) {
        const TPointIG at = Relative(under, x, y);
        under->OnMouseMove(at.x, at.y, button, handled, a, b);
      }
    }
    TPointIG origin;
    // The bar gets the move only if no handler claimed it. pressedElement is read afresh, since
    // the move handler may have changed it.
    if (!handled && scope.PageAlive() && IsLive(page->pressedElement)) {
      if (TPDAUIEngineElement* bar = ScrollBarTakeover(page->pressedElement, false, origin)) {
        bar->OnMouseMove(x - origin.x, y - origin.y, 0, handled, a, b);
      }
    }
  }
  m_pointer.last = TPointIG(x, y);
  return 1;
}

// Changes the hovered element and sends the leave before the enter. hoverElement is set before
// both, so the handlers already find the new one there.
void TPDAUIEngine::UpdateHover(TPDAUIEngineElementPage* page, int x, int y) {
  bool onPopup = false;
  TPDAUIEngineElement* under = ElementUnder(page, x, y, onPopup);
  if (under == page->hoverElement) return;
  const bool noPopups = page->popups.Count() == 0;
  // Without popups, a held element keeps others from being hovered: dragging from one button
  // across another sends no enter to the second. With a popup open the hover follows the pointer
  // even during a press.
  if (noPopups && page->pressedElement != nullptr && page->pressedElement != under) return;
  // Both ends are held as links, because the leave handler may remove the element about to be
  // entered.
  TPDAUIEngineElementLink old = page->hoverElement;
  TPDAUIEngineElementLink entered = under;
  page->hoverElement = under;
  if (IsLive(old)) {
    const TPointIG at = Relative(old, x, y);
    old->OnMouseLeave(at.x, at.y, m_pointer.pressedButton);
  }
  if (IsLive(entered)) {
    const TPointIG at = Relative(entered, x, y);
    entered->OnMouseEnter(at.x, at.y, m_pointer.pressedButton);
  }
}

int TPDAUIEngine::OnPointerUp(int x, int y, int button) {
  m_pointer.lastInputTime = GetMilliseconds();
  m_pointer.lastTime = m_pointer.lastInputTime;
  if (locked) return hooks.touchWhileLocked != nullptr ? hooks.touchWhileLocked(hooks.userData) : 0;
  AddTrailPoint(x, y);
  if (m_longPress.shown) {
    m_longPress.shown = 0;
    Invalidate(0);
    // Tells ReleaseLeft, called below, that the long press was shown to the user and may now open
    // the context menu.
    m_longPress.due = 1;
  }
  m_pointer.held = 0;
  TPDAUIEngineElementPage* page = TopPage();
  if (page != nullptr) {
    InputScope scope(page);
    if (button == kButtonLeft) ReleaseLeft(page, x, y);
    else if (button == kButtonMiddle || (button == kButtonRight && contextMenuOnRightRelease)) {
      ReleaseOther(page, x, y, button);
    }
  }
  m_pointer.last = TPointIG(x, y);
  RefreshIfAnimating();
  return 1;
}

void TPDAUIEngine::ReleaseLeft(TPDAUIEngineElementPage* page, int x, int y) {
  TPDAUIEngineElementLink pressed = page->pressedElement;
  const uint32_t held = GetMilliseconds() - m_pointer.pressTime;
  // With longPressTime at 1000, a hold of more than 800 ms is enough, provided the pointer did not
  // move and due was set.
  if (!m_pointer.moved && m_longPress.due && held > longPressTime - kLongPressMargin) {
    m_longPress.due = 0;
    if (IsLive(pressed)) {
      TPDAUIEngineElementPage::Watch alive(page);
      bool handled = false;
      // The position is that of the last press or move, since OnPointerUp stores the release point
      // only after this method returns.
      const TPointIG at = Relative(pressed, m_pointer.last.x, m_pointer.last.y);
      pressed->OnContextMenu(at.x, at.y, handled);
      if (!alive.PageAlive()) return;
    }
    Invalidate(0);
  }
  m_longPress.due = 0;
  // Cleared before the release handlers run, so they find no pressed element on the page; the
  // local link carries it on. After a context menu the element still gets its release.
  page->pressedElement = nullptr;
  int releaseY = y;
  TPointIG origin;
  if (IsLive(pressed)) {
    if (auto* bar = dynamic_cast<TPDAUIEngineElementVScrollBar*>(ScrollBarTakeover(pressed, false, origin))) {
      bool handled = false;
      bar->OnMouseUp(x - origin.x, y - origin.y, kButtonLeft, handled);
      // After a real drag of the bar, the element's release is reported far outside it, so that
      // scrolling does not also act as a click on what was under the finger.
      if (bar->dragged) releaseY = kOffElement;
    }
  }
  if (!IsLive(pressed)) return;
  const TPointIG at = Relative(pressed, x, y);
  bool handled = false;
  // Read before OnMouseUp, whose handler may remove the element.
  const bool textBox = pressed->tagName.Strcmp("textbox") == 0;
  pressed->OnMouseUp(at.x, releaseY == kOffElement ? kOffElement : at.y, kButtonLeft, handled);
  if (keyHandled && !textBox) ClearKeyHandled();
}

void TPDAUIEngine::ReleaseOther(TPDAUIEngineElementPage* page, int x, int y, int button) {
  // With nothing live pressed, the page itself gets the release.
  TPDAUIEngineElementLink target = IsLive(page->pressedElement) ? page->pressedElement.Get() : page;
  const TPointIG at = Relative(target, x, y);
  bool handled = false;
  target->OnMouseUp(at.x, at.y, button, handled);
  // The context menu needs an unmoved pointer and a release that nobody handled. The handler may
  // also have cleared or changed pressedElement, and then no menu follows.
  if (button == kButtonRight && !handled && !m_pointer.moved && page->pressedElement == target && IsLive(target)) {
    target->OnContextMenu(at.x, at.y, handled);
  }
  page->pressedElement = nullptr;
}

int TPDAUIEngine::OnPointerDoubleClick(int x, int y, int button, uint32_t time) {
  return ToWheelOrDoubleClickTarget(*this, x, y, [button, time](TPDAUIEngineElement& target, const TPointIG& at) {
    target.OnMouseDoubleClick(at.x, at.y, button, time);
  });
}

int TPDAUIEngine::OnMouseWheel(int x, int y, int delta) {
  // Done before the target is looked up, so the wheel does not go to a page about to close. A
  // locked screen closes none.
  if (!locked) CloseFlaggedPagesBeforeInput();
  return ToWheelOrDoubleClickTarget(*this, x, y, [delta](TPDAUIEngineElement& target, const TPointIG& at) {
    // The sign is turned: a delta of 120 reaches the element as -120.
    target.OnMouseWheel(at.x, at.y, -delta);
  });
}

void TPDAUIEngine::OnSize(int x, int y, int width, int height) {
  if (fullScreenOn || (width == 0 && height == 0)) return;
  skinSettings.windowX = x;
  skinSettings.windowY = y;
  // A size given at the start placed the window; from then on the pages
  // follow the window's client size, whatever the user makes it.
  skinSettings.screenWidth = width;
  skinSettings.screenHeight = height;
  // 320 by 240 is landscape, 240 by 320 is not, and a square counts as not landscape.
  if (!fullScreenLayout) skinSettings.landscape = height < width ? 1 : 0;
  // A size change arriving while the pages are being laid out only records its numbers above; the
  // outer call does the layout.
  if (m_resizing) return;
  m_resizing = true;
  backgroundSnapshot.reset();
  // Comes before any layout, so that the pages are laid out with the scale of the new size.
  UpdateScaleForScreen();
  // Remembers the state of the page stack. If a handler changes the stack, the later steps notice
  // the difference and stop using it.
  const uint32_t generation = StackGeneration();
  for (int i = 0; i < pages.Count(); ++i) {
    if (pages.At(i)->coversScreen) pages.At(i)->Relayout();
  }
  if (TPDAUIEngineElementPage* top = TopPage()) {
    TPDAUIEngineElementPage::Watch alive(top);
    top->popups.Clear(false);
    top->Invalidate();
    if (top->NeedsReload()) top->Reload(0, 0);
    if (alive.PageAlive() && StackGeneration() == generation) {
      top->UpdateLayout();
      top->Invalidate();
    }
  }
  // Once a handler opens or closes a page, the index no longer fits the stack, so the loop ends
  // and the remaining pages get no command.
  for (int i = 0; i < pages.Count() && StackGeneration() == generation; ++i) {
    TPDAUIEngineElementPage* page = pages.At(i);
    if (!page->coversScreen) continue;
    TPDAUIEngineCommand changed(nullptr, "pageSizeChanged");
    page->OnCommand(changed);
  }
  SaveWindowPlacement();
  TPDAUIEngineElementPage* top = TopPage();
  if (top != nullptr && top->focusedElement != nullptr) top->focusedElement->ScrollIntoView();
  m_resizing = false;
}

// Scaling by dpi goes before scaling by screen size; with neither set, uiScale keeps its value.
// Both results stay between 1.0 and 2.5.
void TPDAUIEngine::UpdateScaleForScreen() {
  const int w = skinSettings.screenWidth, h = skinSettings.screenHeight;
  if (skinSettings.scaleByDpi) {
    const float byDpi = skinSettings.dpi / 96.0f;
    // 144 dpi gives 1.5, 72 dpi is raised to 1.0 and 480 dpi is cut to 2.5. A screen with either
    // side under 241 stays at 1.0 whatever its dpi.
    skinSettings.uiScale = (w < 241 || h < 241) ? 1.0f : std::min(std::max(byDpi, 1.0f), 2.5f);
  } else if (skinSettings.scaleByScreenSize) {
    // The shorter side decides, so turning the screen keeps the scale: 480 by 800 gives 2.0 either
    // way, and 720 by 1280 gives 3.0, cut to 2.5.
    const float byScreen = static_cast<float>(std::min(w, h)) / 240.0f;
    skinSettings.uiScale = std::min(std::max(byScreen, 1.0f), 2.5f);
  }
}
