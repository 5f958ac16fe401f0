/*
 * Supplies the default behaviour of a UI element: its bounds, its event handlers, its state
 * queries and its ties to engine, page and parent. OnLoad sets those three links, and without an
 * engine Invalidate, RaiseEvent and the timer calls do nothing. Keys, characters and named
 * commands climb from parent to parent, while hover, pressed and enabled are answered by the
 * parent when its propagateState is set. Detach and the destructor take the element out of the
 * pages that may refer to it, which has to happen while the page link is still set.
 */
#include "PDAUIEngineElement.h"

#include <atomic>

#include "PDAUIEngine.h"
#include "PDAUIEngineCommand.h"
#include "PDAUIEngineElementBox.h"
#include "PDAUIEngineElementPage.h"

namespace {

// Raised in the constructor and lowered in the destructor; being atomic, it can be read and
// changed from several threads.
std::atomic<int> g_liveElements{0};

// Falls back to 1 while there are no skin settings.
float CurrentUiScale() {
  return g_skinSettings != nullptr ? g_skinSettings->uiScale : 1.0f;
}

bool SameText(const DString& a, const DString& b) {
  return a.Strcmp(b.Get_str()) == 0;
}

}  // namespace

TPDAUIEngineElement::TPDAUIEngineElement() {
  // Computed once, with the scale in force at construction: a scale of 1.5 gives 7500.
  const int32_t limit = static_cast<int32_t>(5000 * CurrentUiScale());
  maximumHeight = maximumWidth = limit;
  rawMaximumHeight = rawMaximumWidth = limit;
  style.foregrounds[kStateDisabled] = TColoresIG::F_Gray;
  // The padding points back at its own element. Copying a decoded style record transfers only the
  // padding's values, so this link survives it.
  style.padding.element = this;
  ++g_liveElements;
}

TPDAUIEngineElement::~TPDAUIEngineElement() {
  // Called on the class and not through the engine pointer, so it also runs for an element that
  // Detach has already cut off.
  TPDAUIEngine::ForgetSender(this);
  ForgetInPages();
  --g_liveElements;
}

int TPDAUIEngineElement::LiveCount() {
  return g_liveElements;
}

void TPDAUIEngineElement::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                 TPDAUIEngineElement* parentIn, TPDAUIEngineXml*, TFicheroITV*) {
  engine = engineIn;
  page = pageIn;
  parent = parentIn;
  style.padding.engine = engine;
  // With the counter at 0 the element gets id 1001. RaiseEvent puts this id into the event names.
  if (engine != nullptr) numericId = ++engine->elementCounter + 1000;
  // FIXME: the node's attributes and the compiled record are read here once
  // the attribute vocabulary and the compiled element record exist.
}

void TPDAUIEngineElement::SetBounds(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
  x = newX;
  y = newY;
  // One negative side empties the whole element: 40 by -1 becomes 0 by 0, with the position kept.
  if (newWidth < 0 || newHeight < 0) newWidth = newHeight = 0;
  width = newWidth;
  height = newHeight;
}

// This and the two lookups below test the element itself and do not descend.
TPDAUIEngineElement* TPDAUIEngineElement::FindElementByNumericId(int32_t n) {
  return numericId == n ? this : nullptr;
}

TPDAUIEngineElement* TPDAUIEngineElement::FindElementByClass(const DString& name) {
  return SameText(className, name) ? this : nullptr;
}

TPDAUIEngineElement* TPDAUIEngineElement::FindElementByTag(const DString& name) {
  return SameText(tagName, name) ? this : nullptr;
}

void TPDAUIEngineElement::CollectElements(VectorP<TPDAUIEngineElement>&, bool) {}

// The element itself comes first, then its ancestors from the nearest outwards.
void TPDAUIEngineElement::CollectAncestors(VectorP<TPDAUIEngineElement>& out) {
  out.Insert(this);
  if (parent != nullptr) parent->CollectAncestors(out);
}

TPDAUIEngineElementPage* TPDAUIEngineElement::GetPage() {
  if (page == nullptr) return nullptr;
  // A page placed inside another element yields the page of that element. This goes up a single
  // level, and the result is null if the hosting element has no page.
  if (page->parent != nullptr) return page->parent->page;
  return page;
}

void TPDAUIEngineElement::OnMouseLeave(int px, int py, int button) {
  // The hover test lets an element that was disabled while under the pointer still drop its mark.
  // An element that takes the event passes it on only to a parent that shares its state; otherwise
  // the parent gets it directly.
  if ((enabled && isFocusable) || hover) {
    hover = false;
    if (parent != nullptr && parent->propagateState) parent->OnMouseLeave(px, py, button);
    Invalidate();
  } else if (parent != nullptr) {
    parent->OnMouseLeave(px, py, button);
  }
}

// Keys and characters go up unchanged; without a parent the flags stay as the caller set them.
void TPDAUIEngineElement::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  if (parent != nullptr) parent->OnKeyDown(key, handled, noCharacters);
}

void TPDAUIEngineElement::OnChar(int character, bool& handled, bool& noMore) {
  if (parent != nullptr) parent->OnChar(character, handled, noMore);
}

void TPDAUIEngineElement::OnKeyUp(int key, bool& handled, uint32_t heldMs) {
  if (parent != nullptr) parent->OnKeyUp(key, handled, heldMs);
}

void TPDAUIEngineElement::OnGotFocus() {
  // The partner is only marked and scrolled to; the focus itself stays with this element.
  // OnLostFocus takes the mark away.
  if (focusPartner != nullptr) {
    focusPartner->focusMark = true;
    focusPartner->ScrollIntoView();
  }
  Invalidate();
}

void TPDAUIEngineElement::OnLostFocus(TPDAUIEngineElement*, bool) {
  if (focusPartner != nullptr) focusPartner->focusMark = false;
  Invalidate();
}

void TPDAUIEngineElement::OnTimer(uint32_t, uint32_t) {}

void TPDAUIEngineElement::OnCommand(TPDAUIEngineCommand& event) {
  if (parent != nullptr && !event.name.IsEmpty()) parent->OnCommand(event);
}

void TPDAUIEngineElement::Detach() {
  if (page != nullptr) {
    // IsPopup is true only when GetPage returned a page, so the result needs no test here.
    if (IsPopup()) GetPage()->popups.Clear(false);
    StopTimer();
    ForgetInPages();
  }
  // Cleared last, because the steps above need both links. The parent link stays.
  page = nullptr;
  engine = nullptr;
}

void TPDAUIEngineElement::RaiseEvent(const char* name, int32_t px, int32_t py, void* data) {
  if (engine == nullptr) return;
  TPDAUIEngineCommand event(this, "", data);
  // With id 1001 and the name "click" this gives "PDAUIEngineElement:1001:click".
  event.name << "PDAUIEngineElement:" << numericId << ":" << name;
  event.x = px;
  event.y = py;
  // The elapsed time is filled in only while the timer runs: a last event at 4800 and a clock at
  // 5000 give 200.
  if (timerRunning) {
    const uint32_t now = engine->GetMilliseconds();
    event.elapsed = now - lastEventTime;
    lastEventTime = now;
  }
  engine->PostEvent(event);
}

void TPDAUIEngineElement::Relayout() {
  SetBounds(x, y, width, height);
}

void TPDAUIEngineElement::ScrollIntoView() {
  // FIXME: walks up to the scrolling boxes once boxes scroll; no ancestor
  // scrolls yet, so the walk would end without change.
}

bool TPDAUIEngineElement::IsShown() {
  if (!visible) return false;
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(parent);
  // In a card layout only the child at cardIndex counts as shown: with cardIndex 0, the child at
  // index 2 is hidden even if its own visible flag is set.
  if (box != nullptr && (box->layoutKind == TPDAUIEngineElementBox::kCardVertical ||
                         box->layoutKind == TPDAUIEngineElementBox::kCardHorizontal)) {
    return box->IndexOfChild(this) == box->cardIndex;
  }
  return parent == nullptr || parent->IsShown();
}

bool TPDAUIEngineElement::IsAnimating() {
  return animating;
}

void TPDAUIEngineElement::Invalidate() {
  if (engine != nullptr) engine->InvalidateElement(this);
}

void TPDAUIEngineElement::StartTimer() {
  // The flag is tested here but not set; while it is set, the element is not registered a second
  // time.
  if (!timerRunning && engine != nullptr) engine->AddRefreshElement(this, timerInterval);
}

void TPDAUIEngineElement::StopTimer() {
  if (timerRunning && engine != nullptr) engine->RemoveRefreshElement(this);
}

void TPDAUIEngineElement::SetAnimating(bool on) {
  if (on == animating) return;
  animating = on;
  if (page != nullptr) {
    // Cleared before the page is asked, so that its old value cannot influence the new one. The
    // element's own flag is already updated by then.
    page->elementAnimating = 0;
    page->elementAnimating = page->IsAnimating() ? 1 : 0;
  }
  if (engine != nullptr) engine->RefreshIfAnimating();
}

bool TPDAUIEngineElement::IsFocused() {
  TPDAUIEngineElementPage* owner = GetPage();
  if (owner != nullptr && owner->focusedElement == this) return true;
  // Focus on a parent that shares its state counts for its children too, up through an unbroken
  // chain of such parents.
  return parent != nullptr && parent->propagateState && parent->IsFocused();
}

// Under a parent that shares its state the element's own flag is ignored, whichever way it is set.
// The same holds for IsPressed and IsEnabled, so a child disabled by itself still reports enabled
// there if the parent does.
bool TPDAUIEngineElement::IsHover() const {
  return parent != nullptr && parent->propagateState ? parent->IsHover() : hover;
}

bool TPDAUIEngineElement::IsPressed() const {
  return parent != nullptr && parent->propagateState ? parent->IsPressed() : pressed != 0;
}

bool TPDAUIEngineElement::IsEnabled() const {
  return parent != nullptr && parent->propagateState ? parent->IsEnabled() : enabled;
}

bool TPDAUIEngineElement::IsPopup() {
  TPDAUIEngineElementPage* owner = GetPage();
  return owner != nullptr && owner->popups.IndexOf(this) >= 0;
}

// An element can be known to its own page and to the page hosting that one. A page is an element
// too, hence the tests that keep it from being asked to forget itself, and the one that avoids
// telling the same page twice.
void TPDAUIEngineElement::ForgetInPages() {
  if (page == nullptr) return;
  TPDAUIEngineElementPage* host = GetPage();
  if (page != this) page->ForgetElement(this);
  if (host != nullptr && host != page && host != this) host->ForgetElement(this);
}
