/*
 * Carries the common life of user-interface elements: OnLoad links one to its engine, page and
 * parent and fills it from a compiled record or an XML node, and Detach or the destructor takes it
 * out of the lists that name it. Setters change a field and ask for a repaint through Invalidate,
 * which does nothing while no engine is linked. Focus and popup membership are looked up in the
 * page that GetPage answers, while hover, press and enabled state come from the element or from a
 * parent that propagates its own. Commands climb the parent chain; events go into the engine's
 * queue.
 */
#include "PDAUIEngineElement.h"

#include <atomic>
#include <cmath>

#include "PDAUIEngine.h"
#include "PDAUIEngineCommand.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementLink.h"
#include "elements/PDAUIEngineElementPage.h"
#include "PDAUIEngineElementPool.h"
#include "PDAUIEngineSkinSettings.h"
#include "PDAUIEngineXml.h"
#include "IDC.h"

namespace {

// Raised in the constructor and lowered in the destructor. Atomic, so that elements made and freed
// on different threads are still counted right.
std::atomic<int> g_liveElements{0};

// Room for the rounding of a float scale when a screen size is turned back.
constexpr double kScaleSlack = 1e-4;

bool SameText(const DString& a, const DString& b) {
  return a.Strcmp(b.Get_str()) == 0;
}

}  // namespace

TPDAUIEngineElement::TPDAUIEngineElement() {
  // The default limit grows with the interface: at a UI scale of 1.5 it is 7500 pixels instead of
  // the 5000 given in the class.
  const int32_t limit = static_cast<int32_t>(5000 * zw_skin::UiScale());
  maximumHeight = maximumWidth = limit;
  rawMaximumHeight = rawMaximumWidth = limit;
  style.foregrounds[kStateDisabled] = TColoresIG::F_Gray;
  // The padding holds a pointer back to its element; its engine pointer can only follow in OnLoad.
  style.padding.element = this;
  ++g_liveElements;
}

TPDAUIEngineElement::~TPDAUIEngineElement() {
  // A page frees its elements by the hundred and almost none was ever named
  // by an engine: those skip the engines' locks and lists.
  if (WasReferenced()) TPDAUIEngine::ForgetSender(this);
  // Needs the page pointer, so it does nothing for an element that was detached before. GetPage is
  // virtual, but called from this destructor it runs in this class's own version.
  ForgetInPages();
  TPDAUIEngineElementLink::DropAll(*this);
  --g_liveElements;
}

void* TPDAUIEngineElement::operator new(std::size_t size) {
  return zw_element_pool::Take(size);
}

void TPDAUIEngineElement::operator delete(void* block, std::size_t size) noexcept {
  // The destructor is virtual, so the size passed here is that of the most derived class even when
  // the element is deleted through a base pointer: the block goes back under the size it was taken
  // with.
  zw_element_pool::Give(block, size);
}

int32_t TPDAUIEngineElement::ScreenFontSize(int32_t stored) {
  if (g_skinSettings == nullptr) return stored;
  // The fraction is cut off, not rounded: 13 at a scale of 1.25 is 16.25 and becomes 16.
  // StoredFontSize relies on this.
  return static_cast<int32_t>(static_cast<float>(stored) * g_skinSettings->GetFontScreenScale());
}

int32_t TPDAUIEngineElement::StoredFontSize(int32_t screen) {
  const float scale = g_skinSettings != nullptr ? g_skinSettings->GetFontScreenScale() : 1.0f;
  if (scale <= 0.0f) return screen;
  // The screen size was cut down from stored x scale: the smallest stored
  // size that scales to it again is the one it came from, where a plain
  // division would give one less.
  return static_cast<int32_t>(std::ceil(static_cast<double>(screen) / static_cast<double>(scale) - kScaleSlack));
}

int TPDAUIEngineElement::LiveCount() {
  return g_liveElements;
}

void TPDAUIEngineElement::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                 TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  // The links are set before anything is read, because SetAttribute already uses them: images and
  // styles are looked up in the page's resources.
  engine = engineIn;
  page = pageIn;
  parent = parentIn;
  style.padding.engine = engine;
  style.padding.element = this;
  // A counter at 0 gives the id 1001. Loading the same object again gives it a new id, so a
  // numeric id must not be kept across a reload.
  if (engine != nullptr) numericId = ++engine->elementCounter + 1000;
  // The record wins when both sources are given. With neither, the fields stay as they are and
  // only the font is created.
  if (stream != nullptr) {
    ReadRecord(*stream);
  } else if (node != nullptr) {
    // An explicit "fontSize" is scaled as it is set; the default likewise.
    if (!m_defaultFontScaled) font.size = ScreenFontSize(font.size);
    m_defaultFontScaled = true;
    // In document order, so that a later attribute overrides an earlier one.
    for (int i = 0; i < node->GetAttributeCount(); ++i) {
      const TPDAUIEngineXml::TAttribute* attribute = node->GetAttributeAt(i);
      SetAttribute(attribute->name.Get_str(), attribute->value.Get_str());
    }
    // Created after the loop, so that the font takes in the font attributes just read.
    font.CreateFont(nullptr);
  } else {
    font.CreateFont(nullptr);
  }
  const float scale = zw_skin::UiScale();
  // Pixel lengths from attributes were multiplied by the scale as they were parsed; elements that
  // ask for it get them divided back here. A padding of 10 at a scale of 1.5 was stored as 15 and
  // returns to 10. The loop ends before kInner, so the inner spacing stays scaled.
  if (scale > 1.0f) {
    if (avoidPaddingRescale) {
      for (int side = 0; side < TPDAUIEnginePadding::kInner; ++side) {
        style.padding.pixels[side] = static_cast<int32_t>(style.padding.pixels[side] / scale);
      }
    }
    if (avoidMarginRescale) {
      TPDAUIEngineMargin& m = style.margin;
      // SetMarginSide stores a percentage unscaled, so only the sides in pixels are divided.
      if (!m.leftPercent) m.left = static_cast<int32_t>(m.left / scale);
      if (!m.topPercent) m.top = static_cast<int32_t>(m.top / scale);
      if (!m.rightPercent) m.right = static_cast<int32_t>(m.right / scale);
      if (!m.bottomPercent) m.bottom = static_cast<int32_t>(m.bottom / scale);
    }
  }
  // Also covers a name set before the element had a page, which SetAttribute stores without
  // looking it up.
  if (!image.IsEmpty()) LookUpImage();
  // Runs last, because the rules replace colours that the record or the attributes must have put
  // in place first.
  ApplyThemeColours();
}

void TPDAUIEngineElement::LookUpImage() {
  // Falls back to null without a name or a page, so that the bitmap of an earlier name does not
  // stay behind.
  imageBitmap = !image.IsEmpty() && page != nullptr ? page->resources.GetBitmap(image.Get_str()) : nullptr;
}

void TPDAUIEngineElement::ApplyThemeColours() {
  // Compiled pages keep the skin's own colours: the theme applies when they load.
  if (g_skinSettings == nullptr || page == nullptr || (engine != nullptr && engine->skinCompiling)) return;
  const TPDAUIEngineTheme& theme = g_skinSettings->theme;
  // Without colour rules no colour changes: most skins have none.
  if (theme.colorRules.Count() == 0) return;
  const CDString& pageName = page->pageName;
  static const int kOrder[] = {kStateNormal, kStateHover, kStateFocus, kStateDisabled, kStatePressed};
  for (int s : kOrder) theme.ReplaceColor(pageName, style.foregrounds[s]);
  for (int s : kOrder) theme.ReplaceColor(pageName, style.borders[s].color);
  for (int s : kOrder) {
    if (style.backgrounds[s].kind == TPDAUIEngineBackground::kColor) {
      theme.ReplaceColor(pageName, style.backgrounds[s].color);
    }
  }
}

void TPDAUIEngineElement::ApplyThemeColour(TColorIG& colour) const {
  if (g_skinSettings == nullptr || page == nullptr || (engine != nullptr && engine->skinCompiling)) return;
  const TPDAUIEngineTheme& theme = g_skinSettings->theme;
  if (theme.colorRules.Count() != 0) theme.ReplaceColor(page->pageName, colour);
}

// The base knows no children and can only answer for itself; the same holds for the searches by
// class and by tag below.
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

void TPDAUIEngineElement::CollectAncestors(VectorP<TPDAUIEngineElement>& out) {
  out.Insert(this);
  if (parent != nullptr) parent->CollectAncestors(out);
}

// A page with a parent element is hosted by another page, and the answer is then the page of that
// parent. This climbs one step only, and gives null when the parent has no page.
TPDAUIEngineElementPage* TPDAUIEngineElement::GetPage() {
  if (page == nullptr) return nullptr;
  if (page->parent != nullptr) return page->parent->page;
  return page;
}

void TPDAUIEngineElement::OnGotFocus() {
  // VisualState treats focusMark like focus, so the partner is drawn as focused although the
  // page's focused element is this one.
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
  // An event without a name goes no further, and neither does one that has reached the topmost
  // element.
  if (parent != nullptr && !event.name.IsEmpty()) parent->OnCommand(event);
}

void TPDAUIEngineElement::Detach() {
  // The popup list, the timer and the page lists are reached through page and engine, so both
  // pointers are cleared only at the end.
  if (page != nullptr) {
    // GetPage cannot be null here: IsPopup answers true only after finding this element in that
    // page's list.
    if (IsPopup()) GetPage()->popups.Clear(false);
    StopTimer();
    ForgetInPages();
  }
  TPDAUIEngineElementLink::DropAll(*this);
  page = nullptr;
  engine = nullptr;
}

void TPDAUIEngineElement::RaiseEvent(const char* name, int32_t px, int32_t py, void* data) {
  // Before OnLoad and after Detach there is no engine, and the event is dropped.
  if (engine == nullptr) return;
  TPDAUIEngineCommand event(this, "", data);
  event.name << "PDAUIEngineElement:" << numericId << ":" << name;
  event.x = px;
  event.y = py;
  // Only an element with a running timer reports the time since its last event. The subtraction is
  // unsigned and survives a wrap of the 32-bit count: from 0xFFFFFFF0 to 0x10 it gives 32.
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

bool TPDAUIEngineElement::IsShown() {
  if (!visible) return false;
  // A card box shows one child at a time: with cardIndex 2, the children 0 and 1 answer false
  // although their visible flags are set. The cast gives null for a missing parent, so a topmost
  // element passes on to the last line.
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(parent);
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

void TPDAUIEngineElement::SetVisible(bool on) {
  if (visible == on) return;
  visible = on;
  Invalidate();
}

void TPDAUIEngineElement::SetEnabled(bool on) {
  if (enabled == on) return;
  enabled = on;
  Invalidate();
}

void TPDAUIEngineElement::SetText(const DString& text) {
  if (SameText(label, text)) return;
  label = text;
  Invalidate();
}

void TPDAUIEngineElement::SetChecked(bool on) {
  // The field is an integer and any non-zero value counts as on: a 2 stays 2 when it is set to
  // true.
  if ((checked != 0) == on) return;
  checked = on ? 1 : 0;
  Invalidate();
}

void TPDAUIEngineElement::SetPressed(bool on) {
  if ((pressed != 0) == on) return;
  pressed = on ? 1 : 0;
  Invalidate();
}

void TPDAUIEngineElement::StartTimer() {
  // A running timer is not added again, so a changed timerInterval is handed over only if the
  // timer is stopped at the time of the call.
  if (!timerRunning && engine != nullptr) engine->AddRefreshElement(this, timerInterval);
}

void TPDAUIEngineElement::StopTimer() {
  if (timerRunning && engine != nullptr) engine->RemoveRefreshElement(this);
}

void TPDAUIEngineElement::SetAnimating(bool on) {
  if (on == animating) return;
  animating = on;
  if (page != nullptr) {
    // Zeroed before the page is asked, so that the old value cannot take part in its answer. The
    // element's own flag has to be up to date by then too.
    page->elementAnimating = 0;
    page->elementAnimating = page->IsAnimating() ? 1 : 0;
  }
  if (engine != nullptr) engine->RefreshIfAnimating();
}

bool TPDAUIEngineElement::IsFocused() {
  // Focus adds up: the element shows it when it is the page's focused element itself, or when a
  // parent that propagates its state is focused.
  TPDAUIEngineElementPage* owner = GetPage();
  if (owner != nullptr && owner->focusedElement == this) return true;
  return parent != nullptr && parent->propagateState && parent->IsFocused();
}

bool TPDAUIEngineElement::IsHover() const {
  // Here a propagating parent replaces the element's own flag, which is not looked at. The
  // question climbs until it reaches an element whose parent does not propagate; IsPressed and
  // IsEnabled work the same way.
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

void TPDAUIEngineElement::ForgetInPages() {
  if (page == nullptr) return;
  // The host differs from the page only when the page is nested. The checks below keep a page from
  // being asked to forget itself and one page from being asked twice.
  TPDAUIEngineElementPage* host = GetPage();
  if (page != this) page->ForgetElement(this);
  if (host != nullptr && host != page && host != this) host->ForgetElement(this);
}

void TPDAUIEngineElement::SnapFontSize() {
  if (engine != nullptr) engine->SnapFontSize(font);
}

void TPDAUIEngineElement::TranslateTexts() {
  // Without a translator every text stays as it is: no copy of each label.
  if (page == nullptr || engine == nullptr || engine->hooks.translateText == nullptr) return;
  label = engine->GetTranslatedText(label);
}

void TPDAUIEngineElement::EnsureId() {
  // An id from the skin is kept. The number is 0 until OnLoad has run with an engine, so a call
  // before that would give several elements the same id, uniqueId0.
  if (id.IsEmpty()) id << "uniqueId" << numericId;
}

bool TPDAUIEngineElement::IsSelectable() {
  return true;
}

DString TPDAUIEngineElement::GetInheritedId() const {
  if (!lookupId.IsEmpty()) return lookupId;
  return parent != nullptr ? parent->GetInheritedId() : DString();
}

int TPDAUIEngineElement::VisualState() {
  if (!IsEnabled()) return kStateDisabled;
  if (IsPressed()) return kStatePressed;
  if (IsFocused() || focusMark) return kStateFocus;
  if (IsHover()) return kStateHover;
  return kStateNormal;
}

void TPDAUIEngineElement::PaintStateFrame(IDC& dc, const TRectIG& rect, int state, bool background) const {
  TRectIG inner = rect;
  // Only the copy is shrunk by the border; the border itself is painted last and needs the full
  // rectangle.
  style.borders[state].Deflate(inner);
  if (background) style.backgrounds[state].Paint(dc, inner);
  style.borders[state].Paint(dc, rect);
}

void TPDAUIEngineElement::PaintStateFrame(IDC& dc, const TRectIG& rect, int state,
                                          const std::vector<TRectIG>& covered) const {
  TRectIG inner = rect;
  style.borders[state].Deflate(inner);
  style.backgrounds[state].PaintAround(dc, inner, covered);
  style.borders[state].Paint(dc, rect);
}

void TPDAUIEngineElement::CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) {
  // From an origin of (100, 50), an element at (10, 5) of 30 by 20 adds the rectangle 110, 55,
  // 140, 75.
  if (PaintsOpaqueRect()) out.emplace_back(ox + x, oy + y, ox + x + width, oy + y + height);
}

bool TPDAUIEngineElement::CollectOpaqueBackground(int ox, int oy, int state,
                                                  std::vector<TRectIG>& out) const {
  const TPDAUIEngineBackground& background = style.backgrounds[state];
  // With an alpha below 255 the parent shows through, so the area must not be reported as covered.
  // Past this line the answer is true even when the border leaves nothing inside to add.
  if (background.kind != TPDAUIEngineBackground::kColor || background.alpha != 255) return false;
  TRectIG inner(ox + x, oy + y, ox + x + width, oy + y + height);
  style.borders[state].Deflate(inner);
  if (!inner.IsEmpty()) out.push_back(inner);
  return true;
}

bool TPDAUIEngineElement::FrameIsOpaqueFill(int state) const {
  const TPDAUIEngineBackground& background = style.backgrounds[state];
  const TPDAUIEngineBorder& border = style.borders[state];
  return background.kind == TPDAUIEngineBackground::kColor && background.alpha == 255 &&
         border.kind == TPDAUIEngineBorder::kNone && border.width == 0;
}

float TPDAUIEngineElement::UiScale() const {
  return zw_skin::UiScale();
}
