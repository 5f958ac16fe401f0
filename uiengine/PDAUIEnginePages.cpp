#include <algorithm>
#include <typeinfo>

#include "DibIG.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineGuard.h"
#include "RelojTierra.h"
#include "VerificaDStrings.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

using PageWatch = TPDAUIEngineElementPage::Watch;

// Transitions run for 175 ms, counted from 16 ms before their first frame.
constexpr int64_t kTransitionMs = 175;
constexpr int64_t kTransitionLeadMs = 16;
constexpr uint32_t kDarkenColour = 0x0A0A0A;
constexpr int kDarkenAlpha = 127;
const char kInitialStepsPage[] = "pageinitialsteps";

// Progress of a transition at t ms: 0 at its start, full at its end.
int64_t Progress(uint32_t t, int64_t full) {
  return std::min<int64_t>(full, (static_cast<int64_t>(t) + kTransitionLeadMs) * full / kTransitionMs);
}

TRectIG ScreenRect(const TPDAUIEngineSkinSettings& settings) {
  return TRectIG(0, 0, settings.screenWidth, settings.screenHeight);
}

TRectIG Shifted(const TRectIG& rect, int dx) {
  return TRectIG(rect.left + dx, rect.top, rect.right + dx, rect.bottom);
}

// Each frame counts at least one millisecond, so that a transition ends
// even when the clock does not move between frames.
class TransitionClock {
 public:
  explicit TransitionClock(TPDAUIEngine& engine) : m_engine(engine), m_start(engine.GetMilliseconds()) {}
  uint32_t Next() {
    const uint32_t elapsed = m_engine.GetMilliseconds() - m_start;
    m_t = m_first ? elapsed : std::max(elapsed, m_t + 1);
    m_first = false;
    return m_t;
  }

 private:
  TPDAUIEngine& m_engine;
  uint32_t m_start;
  uint32_t m_t = 0;
  bool m_first = true;
};

// The two pages of a transition and the stack it began on: the frames run
// other code (reloads of the page below) that may move the stack or free
// either page, and the transition stops as soon as that happened.
class TransitionWatch {
 public:
  TransitionWatch(const TPDAUIEngine& engine, TPDAUIEngineElementPage* page, TPDAUIEngineElementPage* below)
      : m_engine(engine), m_generation(engine.StackGeneration()), m_page(page), m_below(below) {}
  bool Broken() const {
    return m_engine.StackGeneration() != m_generation || !m_page.PageAlive() || !m_below.PageAlive();
  }
  bool PageAlive() const { return m_page.PageAlive(); }
  // Both pages show themselves again, where they still live.
  void ReleasePictures(TPDAUIEngineElementPage* page, TPDAUIEngineElementPage* below) const {
    Release(m_below, below);
    Release(m_page, page);
  }

 private:
  static void Release(const PageWatch& watch, TPDAUIEngineElementPage* page) {
    if (!watch.PageAlive()) return;
    page->transitionPicture = nullptr;
    page->transitionAlpha = 255;
  }

  const TPDAUIEngine& m_engine;
  uint32_t m_generation;
  PageWatch m_page;
  PageWatch m_below;
};

// Counts the running transitions, so that painting does not run the tick
// in the middle of one.
class TransitionScope {
 public:
  explicit TransitionScope(int& depth) : m_depth(depth) { ++m_depth; }
  ~TransitionScope() { --m_depth; }
  TransitionScope(const TransitionScope&) = delete;
  TransitionScope& operator=(const TransitionScope&) = delete;

 private:
  int& m_depth;
};

}  // namespace

uint8_t TPDAUIEngine::ShowModal(TPDAUIEngineElementPage* page, bool replace) {
  VerificaTodosLosDStrings();
  TPDAUIEngineElementPage* top = TopPage();
  if (top != nullptr && !top->opened) top->Relayout();
  m_paint.held = 0;
  page->modal = 1;
  const int depth = pages.Count();
  // The caller owns the page; the watch only tells whether someone freed it.
  PageWatch watch(page);
  if (!replace || ReplaceOpenPages(page)) OpenSettledPage(page, nullptr);
  RunMessageLoop(depth);
  if (!watch.PageAlive()) return 0;
  if (shuttingDown && hooks.modalQuit != nullptr) UnwindModalOnShutdown(page);
  // The loop also ends at shutdown without a quit hook, and at once without
  // a window: the caller may delete the page as soon as this returns.
  if (watch.PageAlive() && pages.IndexOf(page) >= 0) TakeOffStack(page);
  WakeUp();
  return watch.PageAlive() ? page->result : 0;
}

TPageOpening TPDAUIEngine::OpenPage(std::unique_ptr<TPDAUIEngineElementPage> page,
                                    TPDAUIEngineElementBox* parent, bool replace) {
  // A refused page leaves with the pointer that held it.
  if (parent == nullptr && replace && !ReplaceOpenPages(page.get())) return TPageOpening::kRefused;
  return OpenSettledPage(page.release(), parent);
}

TPageOpening TPDAUIEngine::OpenKeptPage(TPDAUIEngineElementPage& page, bool replace) {
  // The engine deletes no modal page; any other is marked to be kept.
  if (!page.modal) page.keepAlive = 1;
  if (replace && !ReplaceOpenPages(&page)) return TPageOpening::kRefused;
  return OpenSettledPage(&page, nullptr);
}

int TPDAUIEngine::ClosePage(TPDAUIEngineElementPage* page, bool deletePage) {
  if (pages.Count() == 0 || page == nullptr || page->closeBlocked || page != TopPage()) return 0;
  PageWatch watch(page);
  if (TransitionsApply(page)) {
    RunClosingTransition(page);
    // The frames of the transition ran other code (reloads of the page
    // below): when that took the page away, it is no longer ours to close.
    if (!watch.PageAlive() || TopPage() != page) return 0;
  }
  // Copied first: a receiver may delete the closed page, and the event with it.
  const TPDAUIEngineCommand event = page->returnEvent;
  const uint8_t result = page->result;
  UnstackPage(page);
  // What the page and the page below run here may fail; the closing goes on.
  RunLoggingFailures("closing page", [&] { page->Detach(); });
  // A focus handler run by the detach may have deleted the page: the
  // receiver then gets no sender rather than a freed one.
  TPDAUIEngineElementPage* sender = watch.PageAlive() ? page : nullptr;
  RunLoggingFailures("return event", [&] { DeliverReturnEvent(event, sender, result); });
  if (deletePage && watch.PageAlive()) delete page;
  if (!shuttingDown && pages.Count() > 0) RunLoggingFailures("new top page", [&] { AfterTopPageChanged(); });
  RefreshIfAnimating();
  DropSnapshotWithoutKeepers();
  return 1;
}

void TPDAUIEngine::CloseFlaggedPages(bool flag) {
  while (pages.Count() > 0) {
    TPDAUIEngineElementPage* top = TopPage();
    if (!top->closing) break;
    if (!ClosePage(top, !(top->modal || top->keepAlive))) break;
    Invalidate(1);
  }
  if (!shuttingDown || !flag) return;
  while (pages.Count() > 1) {
    TPDAUIEngineElementPage* top = TopPage();
    // A modal page belongs to its opener and a keep-alive page to its owner.
    if (!ClosePage(top, !(top->modal || top->keepAlive))) break;
  }
  Invalidate(0);
}

void TPDAUIEngine::CloseFlaggedPagesBeforeInput() {
  const TPDAUIEngineElementPage* top = TopPage();
  if (top != nullptr && top->closing) CloseFlaggedPages(false);
}

void TPDAUIEngine::ClosePagesUntilFirst(uint32_t tick) {
  for (int i = 1; i < pages.Count(); ++i) {
    TPDAUIEngineElementPage* page = pages.At(i);
    if (page->closing || page->pageName.Strcmp(kInitialStepsPage) == 0) continue;
    if (tick != 0 && static_cast<int32_t>(page->creationTick - tick) >= 0) continue;
    page->Close(0);
  }
}

void TPDAUIEngine::CloseLastPage() {
  if (pages.Count() > 1) TopPage()->Close(0);
}

void TPDAUIEngine::ClosePageByName(const DString& name, intptr_t key) {
  for (int i = pages.Count() - 1; i >= 0; --i) {
    TPDAUIEngineElementPage* page = pages.At(i);
    if (page->id.Strcmp(name.Get_str()) == 0 && (key == 0 || page->key == key)) {
      page->Close(0);
      return;
    }
  }
}

void TPDAUIEngine::PaintPageInto(TDibIG& bitmap, TPDAUIEngineElementPage* page) {
  IDC dc(&bitmap);
  // A page's paint (its animations) may close and delete it.
  PageWatch watch(page);
  page->Paint(dc, 0, 0);
  for (int i = 0; watch.PageAlive() && i < page->popups.Count(); ++i) page->popups.At(i)->Paint(dc, 0, 0);
}

void TPDAUIEngine::MoveTimersToHost(TPDAUIEngineElementPage* hosted) {
  TPDAUIEngineElementPage* host = hosted->GetPage();
  if (host == nullptr || host == hosted) return;
  while (hosted->refreshList.Count() > 0) {
    TPDAUIEngineElement* element = hosted->refreshList.At(0)->element;
    hosted->RemoveRefreshEntry(element);
    if (host->RefreshIndexOf(element) < 0) host->AddRefreshEntry(element);
  }
}

bool TPDAUIEngine::ReplaceOpenPages(TPDAUIEngineElementPage* page) {
  for (int i = 0; i < pages.Count(); ++i) {
    TPDAUIEngineElementPage* open = pages.At(i);
    if (typeid(*open) != typeid(*page)) continue;
    const int rule = open->ClosedByReplace();
    const bool sameTarget = open->ReplaceTarget() == page->ReplaceTarget();
    if (rule == TPDAUIEngineElementPage::kReplaceAlways ||
        (rule == TPDAUIEngineElementPage::kReplaceSameTarget && sameTarget)) {
      open->Close(1);
    } else if (rule == TPDAUIEngineElementPage::kRefuseSameTarget && sameTarget) {
      return false;
    }
  }
  return true;
}

TPageOpening TPDAUIEngine::OpenSettledPage(TPDAUIEngineElementPage* page, TPDAUIEngineElementBox* parent) {
  TRelojTierra busy(true);
  PageWatch watch(page);
  if (parent != nullptr) {
    parent->AddChild(page);
    if (!watch.PageAlive()) return TPageOpening::kGone;
    MoveTimersToHost(page);
    TPDAUIEngineCommand load(nullptr, "load");
    page->OnCommand(load);
    if (!watch.PageAlive()) return TPageOpening::kGone;
    page->opened = 1;
    if (parent->parent != nullptr) parent->parent->Relayout();
    Invalidate(1);
  } else {
    LoadPushedPage(page);
    // The load handlers may have closed or deleted the page, or opened
    // another above it: a transition only shows the page arriving on top.
    if (!watch.PageAlive()) return TPageOpening::kGone;
    if (TopPage() == page && TransitionsApply(page)) RunOpeningTransition(page);
    if (!watch.PageAlive()) return TPageOpening::kGone;
    Invalidate(1);
  }
  RefreshIfAnimating();
  if (!watch.PageAlive()) return TPageOpening::kGone;
  if (page->keepBackground) {
    backgroundSnapshotOn = 1;
    backgroundSnapshot.reset();
  }
  return TPageOpening::kOpened;
}

void TPDAUIEngine::LoadPushedPage(TPDAUIEngineElementPage* page) {
  StackPage(page);
  PageWatch watch(page);
  page->OnLoad(this, page, nullptr, nullptr, nullptr);
  if (!watch.PageAlive()) return;
  if (page->focusToFirstVisibleElementOnLoad) page->FocusNext();
  TPDAUIEngineCommand load(nullptr, "load");
  if (watch.PageAlive()) page->OnCommand(load);
  if (!watch.PageAlive()) return;
  page->FocusMainList();
  if (!watch.PageAlive()) return;
  page->opened = 1;
  if (page->className.Strcmp("popupMaximized") == 0) {
    page->UpdateLayout();
    page->Invalidate();
    Invalidate(1);
  } else {
    page->Relayout();
  }
}

void TPDAUIEngine::RunOpeningTransition(TPDAUIEngineElementPage* page) {
  TDibIG oldScreen;
  TDibIG newScreen;
  const TRectIG screen = ScreenRect(skinSettings);
  // Nothing has been shown yet when there is no last frame to move away.
  if (!backBuffer.SavePaintDBuffer(oldScreen) || !newScreen.Crea(screen.right, -screen.bottom, 32)) return;
  if (page->transition == TPDAUIEngineElementPage::kTransitionFade) {
    IDC dc(&newScreen);
    dc.StretchDIBits(screen, TRectIG(0, 0, oldScreen.Width(), oldScreen.AbsHeight()), &oldScreen);
    dc.SetBrush(TColorIG(kDarkenColour));
    dc.RectangleA(screen, kDarkenAlpha);
  }
  TPDAUIEngineElementPage* below = pages.At(pages.Count() - 2);
  const TransitionScope running(m_transitionDepth);
  const TransitionWatch watch(*this, page, below);
  PaintPageInto(newScreen, page);
  if (watch.Broken()) return;
  below->transitionPicture = &oldScreen;
  below->transitionSource = TRectIG(0, 0, oldScreen.Width(), oldScreen.AbsHeight());
  page->transitionPicture = &newScreen;
  page->transitionSource = screen;
  const bool slide = page->transition == TPDAUIEngineElementPage::kTransitionSlide;
  const int quarter = screen.right / 4;
  TransitionClock clock(*this);
  for (;;) {
    const uint32_t t = clock.Next();
    const int alpha = static_cast<int>(Progress(t, 255));
    const int offset = slide ? quarter - static_cast<int>(Progress(t, quarter)) : 0;
    page->transitionAlpha = alpha;
    page->transitionDestination = Shifted(screen, offset);
    below->transitionAlpha = 255 - alpha;
    // The page below leaves the screen on the left while the new page arrives.
    below->transitionDestination = Shifted(screen, slide ? -(quarter - offset) * 4 : 0);
    Invalidate(1);
    if (watch.Broken() || (slide ? offset == 0 : alpha == 255) || shuttingDown) break;
  }
  watch.ReleasePictures(page, below);
}

void TPDAUIEngine::RunClosingTransition(TPDAUIEngineElementPage* page) {
  TDibIG closingScreen;
  TDibIG belowScreen;
  const TRectIG screen = ScreenRect(skinSettings);
  if (!backBuffer.SavePaintDBuffer(closingScreen) || !belowScreen.Crea(screen.right, -screen.bottom, 32)) return;
  TPDAUIEngineElementPage* below = pages.At(pages.Count() - 2);
  const TransitionScope running(m_transitionDepth);
  const TransitionWatch watch(*this, page, below);
  PaintPageInto(belowScreen, below);
  if (watch.Broken()) return;
  const bool slide = page->transition == TPDAUIEngineElementPage::kTransitionSlide;
  // A page that asked to close is hidden; it stays on screen while it leaves.
  const uint8_t wasClosing = page->closing;
  const bool wasVisible = page->visible;
  const bool noDim = page->avoidPreviousPageBackgroundEffect;
  page->closing = 0;
  page->SetVisible(true);
  if (!slide) page->avoidPreviousPageBackgroundEffect = true;
  page->transitionPicture = &closingScreen;
  page->transitionSource = TRectIG(0, 0, closingScreen.Width(), closingScreen.AbsHeight());
  if (slide) {
    below->transitionPicture = &belowScreen;
    below->transitionSource = screen;
  }
  const int quarter = screen.right / 4;
  TransitionClock clock(*this);
  for (;;) {
    const uint32_t t = clock.Next();
    const int alpha = 255 - static_cast<int>(Progress(t, 255));
    const int moved = slide ? static_cast<int>(Progress(t, quarter)) : 0;
    page->transitionAlpha = alpha;
    page->transitionDestination = Shifted(screen, moved);
    below->transitionAlpha = 255 - alpha;
    below->transitionDestination = Shifted(screen, moved - quarter);
    Invalidate(1);
    if (watch.Broken() || (slide ? moved == quarter : alpha == 0) || shuttingDown) break;
  }
  watch.ReleasePictures(page, below);
  if (!watch.PageAlive()) return;
  page->closing = wasClosing;
  page->SetVisible(wasVisible);
  page->avoidPreviousPageBackgroundEffect = noDim;
}

bool TPDAUIEngine::TransitionsApply(TPDAUIEngineElementPage* page) const {
  return skinSettings.pageTransitions && pages.Count() > 1 &&
         page->transition != TPDAUIEngineElementPage::kTransitionNone;
}

void TPDAUIEngine::DeliverReturnEvent(TPDAUIEngineCommand event, TPDAUIEngineElementPage* closed,
                                      uint8_t result) {
  if (shuttingDown || event.name.IsEmpty() || pages.Count() == 0) return;
  event.handled = 1;
  if (event.sender == nullptr) event.sender = closed;
  event.result = result;
  TPDAUIEngineElementPage* receiver = TopPage();
  {
    TPDAUIEngineElementPage::DispatchScope scope(receiver);
    receiver->OnCommand(event);
  }
  if (!event.handled && hooks.engineCommand != nullptr) {
    hooks.engineCommand(hooks.userData, event.name, DString(), static_cast<int>(event.elapsed),
                        &event.result, nullptr);
  }
}

void TPDAUIEngine::AfterTopPageChanged() {
  TPDAUIEngineElementPage* top = TopPage();
  if (top->NeedsReload()) {
    PageWatch watch(top);
    top->Reload(0, 0);
    // The reload's "load" handlers may have moved the stack.
    if (!watch.PageAlive() || TopPage() != top) return;
  } else {
    top->Invalidate();
  }
  if (TPDAUIEngineElement* hovered = top->hoverElement) {
    top->hoverElement = nullptr;
    hovered->OnMouseLeave(0, 0, kButtonNone);
  }
}

void TPDAUIEngine::DropSnapshotWithoutKeepers() {
  for (int i = 0; i < pages.Count(); ++i) {
    const TPDAUIEngineElementPage* page = pages.At(i);
    if (page->opened && page->visible && page->keepBackground) return;
  }
  backgroundSnapshotOn = 0;
  backgroundSnapshot.reset();
}

void TPDAUIEngine::UnwindModalOnShutdown(TPDAUIEngineElementPage* page) {
  PageWatch watch(page);
  const int index = pages.IndexOf(page);
  if (index >= 0) {
    while (pages.Count() > index + 1 && pages.Count() > 1) {
      TPDAUIEngineElementPage* top = TopPage();
      if (!ClosePage(top, !(top->modal || top->keepAlive))) break;
    }
  }
  hooks.modalQuit(hooks.userData);
  if (watch.PageAlive() && TopPage() == page) ClosePage(page, false);
}

void TPDAUIEngine::TakeOffStack(TPDAUIEngineElementPage* page) {
  PageWatch watch(page);
  // Bounded: return-event handlers may open pages while those above go.
  for (int rounds = 2 * pages.Count() + 2; rounds > 0; --rounds) {
    if (!watch.PageAlive() || pages.IndexOf(page) < 0) return;
    TPDAUIEngineElementPage* top = TopPage();
    const bool owned = top != page && !(top->modal || top->keepAlive);
    if (ClosePage(top, owned)) continue;
    // Refused (blocked meanwhile): it leaves without the closing work.
    PageWatch topWatch(top);
    UnstackPage(top);
    top->Detach();
    if (owned && topWatch.PageAlive()) delete top;
  }
  if (watch.PageAlive()) UnstackPage(page);
}
