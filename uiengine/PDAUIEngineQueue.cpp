/*
 * Drives the engine's periodic work and carries commands posted from other threads to the code
 * that handles them. OnTimerTick closes flagged pages, runs due element timers page by page,
 * updates the long-press state and then empties the event queue. PostEvent fills that queue under
 * queueLock, and PopEvent takes commands out under the same lock, so handlers run with the lock
 * released. DeliverEvent picks the receiver from the command's name first and from its sender
 * second. Timers measure against tickTime, which the tick sets once before the refresh lists run.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "EngineClock.h"
#include "PDAUIEngineDownloadManager.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineDownloadEvent.h"
#include "PDAUIEngineGuard.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementVScrollBar.h"

namespace {

constexpr uint32_t kMinTickSpacingMs = 10;
constexpr uint32_t kLongPressIndicatorDelayMs = 250;
const char kDataModified[] = "zunteEngine_datosModificados";
const char kElementEventPrefix[] = "PDAUIEngineElement:";

bool BeginsWith(const DString& text, const char* prefix) {
  return text.strncmp(prefix, static_cast<int>(std::strlen(prefix))) == 0;
}

// A long press inside these scrolls them; it opens no context menu.
bool Scrolls(const TPDAUIEngineElementVScrollBar* bar) {
  return bar != nullptr && bar->visible && bar->MaximumPosition() > 0.0f;
}

// A box counts only with the vertical scroll layout, a list box with whatever layout it has. In
// both cases the bar must be visible and have somewhere to go, so a list whose content fits is not
// a scrolling container.
bool IsScrollingContainer(const TPDAUIEngineElement* element) {
  if (const auto* box = dynamic_cast<const TPDAUIEngineElementBox*>(element)) {
    return box->layoutKind == TPDAUIEngineElementBox::kVerticalScroll && Scrolls(box->scrollBar);
  }
  if (const auto* list = dynamic_cast<const TPDAUIEngineElementListBox*>(element)) return Scrolls(&list->scrollBar);
  return false;
}

}  // namespace

const char kDownloadCompletionEvent[] = "PDAUIEngineDownloadManager.GetBitmapAsyncEndInUIThread";

// Reads "...(id,ok,file,mime,reload)". The first two and the last two commas are the separators,
// so the file name may hold commas itself: "(7,1,a,b.png,image/png,0)" gives id 7, ok, file
// "a,b.png", type "image/png" and no reload. Fewer than four commas fail, and out is then left
// untouched.
bool ParseDownloadCompletion(const DString& name, TDownloadCompletion& out) {
  const int open = name.FindChar('(');
  const int close = name.strchr_inv(')');
  if (open < 0 || close <= open) return false;
  const DString inner = name.SubString(open + 1, close);
  const int first = inner.FindChar(',');
  const int second = first < 0 ? -1 : inner.strchr(first + 1, ',');
  const int last = inner.strchr_inv(',');
  int beforeLast = -1;
  for (int i = last - 1; i > second && beforeLast < 0; --i) {
    if (inner[i] == ',') beforeLast = i;
  }
  if (second < 0 || beforeLast <= second) return false;
  out.elementId = inner.SubString(0, first).atoi();
  out.ok = inner.SubString(first + 1, second).Strcmp("1") == 0;
  out.file = inner.SubString(second + 1, beforeLast);
  out.mimeType = inner.SubString(beforeLast + 1, last);
  out.reload = inner.SubString(last + 1).Strcmp("1") == 0;
  return true;
}

void TPDAUIEngine::AddRefreshElement(TPDAUIEngineElement* element, uint32_t) {
  // The list belongs to the page on the stack: a hosted page's elements
  // run while the page that hosts them is open.
  TPDAUIEngineElementPage* host = element != nullptr ? element->GetPage() : nullptr;
  // An element already listed returns before its fields are touched, so adding it again does not
  // restart its running interval.
  if (host == nullptr || host->RefreshIndexOf(element) >= 0) return;
  element->timerRunning = true;
  element->lastEventTime = GetMilliseconds();
  host->AddRefreshEntry(element);
}

int TPDAUIEngine::OnTimerTick() {
  const uint32_t now = GetMilliseconds();
  // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFFE to 4
  // is 6 ms, still too early. m_tickRan lets the first tick through, when lastTick holds no
  // earlier tick.
  if (m_tickRan && now - lastTick < kMinTickSpacingMs) return 0;
  m_tickRan = true;
  lastTick = now;
  // Each step on its own: one that fails leaves the others running.
  RunLoggingFailures("tick: closing", [&] { CloseFlaggedPages(true); });
  // Read again after the closing step, which may have taken time. Every timer of this pass is
  // compared with and stamped with this one value.
  tickTime = GetMilliseconds();
  RunLoggingFailures("tick: timers", [&] { RunRefreshList(); });
  RunLoggingFailures("tick: long press", [&] { UpdateLongPressIndicator(tickTime); });
  RunLoggingFailures("tick: keys", [&] { KeysManagerTick(); });
  RunLoggingFailures("tick: events", [&] { DispatchQueuedEvents(); });
  int beat = 0;
  RunLoggingFailures("tick: beat", [&] { beat = TBasePostExecute::BeatTimer(); });
  return beat;
}

// Mirrors the guard in OnTimerTick: 4 ms after a tick it answers 6, and from 10 ms on it answers
// 0, when a tick would be accepted.
uint32_t TPDAUIEngine::TickSpacingLeft() {
  if (!m_tickRan) return 0;
  const uint32_t since = GetMilliseconds() - lastTick;
  return since < kMinTickSpacingMs ? kMinTickSpacingMs - since : 0;
}

void TPDAUIEngine::RemoveRefreshElement(TPDAUIEngineElement* element) {
  if (element == nullptr) return;
  element->timerRunning = false;
  element->lastEventTime = 0;
  TPDAUIEngineElementPage* host = element->GetPage();
  if (host != nullptr) host->RemoveRefreshEntry(element);
  // The element's page field can differ from what GetPage returns, so the entry is removed from
  // both lists.
  if (element->page != nullptr && element->page != host) element->page->RemoveRefreshEntry(element);
}

int TPDAUIEngine::PostEvent(const TPDAUIEngineCommand& event) {
  TCriticalSectionITVEntra guard(&queueLock);
  // One wake-up per batch: the tick takes every queued event, so a fast
  // worker thread cannot flood the window's message queue.
  const bool wasEmpty = eventQueue.Count() == 0;
  bool queued = false;
  // At most one data-modified command waits at a time. A second one is dropped whole, its argument
  // and sender included, and the call still returns 1.
  if (event.name.Strcmp(kDataModified) == 0) {
    for (int i = 0; i < eventQueue.Count() && !queued; ++i) {
      queued = eventQueue.At(i)->name.Strcmp(kDataModified) == 0;
    }
  }
  if (!queued) {
    // Counted first: an element destroyed from here on looks for it.
    if (event.sender != nullptr) {
      event.sender->MarkReferenced();
      CountElementReferences(1);
    }
    eventQueue.Insert(event);
  }
  // wasEmpty was taken before the insert and under the same lock, so the command that ends an
  // empty queue is the one that wakes the window.
  if (wasEmpty) WakeUp();
  return 1;
}

void TPDAUIEngine::DispatchQueuedEvents() {
  TPDAUIEngineCommand event;
  // The queue is locked only inside PopEvent, so a handler may post more commands; this same loop
  // delivers them too.
  while (PopEvent(event)) {
    // A sender that left this engine (a closed page, a detached element)
    // ends delivery for this tick.
    if (event.sender != nullptr && event.sender->engine != this) return;
    RunLoggingFailures("event", [&] { DeliverEvent(event); });
  }
}

bool TPDAUIEngine::PopEvent(TPDAUIEngineCommand& event) {
  TCriticalSectionITVEntra guard(&queueLock);
  if (eventQueue.Count() == 0) return false;
  event = *eventQueue.At(0);
  eventQueue.RemoveAt(0);
  // Balances the count that PostEvent added for a command with a sender.
  if (event.sender != nullptr) CountElementReferences(-1);
  return true;
}

bool TPDAUIEngine::IsAnyPageAnimating() {
  if (pages.Count() == 0 || shuttingDown) return false;
  if (m_pointer.held) return true;
  for (int i = pages.Count() - 1; i >= 0; --i) {
    TPDAUIEngineElementPage* page = pages.At(i);
    const int answer = page->HasAnimation();
    // 0 means that the page gives no verdict and the next page down is asked. 1 means moving;
    // another value ends the search with false.
    if (answer != 0) return answer == 1;
    // Nothing below a page that hides the pages under it is seen moving.
    if (page->coversScreen) break;
  }
  return false;
}

void TPDAUIEngine::RunRefreshList() {
  bool anyClosing = false;
  // Goes from the top page down. A timer may remove several pages, so the index is clamped to the
  // new count: after index 3, with one page left, the next is min(2, 0) = 0.
  for (int index = pages.Count() - 1; index >= 0; index = std::min(index - 1, pages.Count() - 1)) {
    if (RunPageTimers(pages.At(index))) anyClosing = true;
  }
  // Closing waits until the loop is over, so the stack is not cut down by this step while it is
  // being walked.
  if (anyClosing) CloseFlaggedPages(true);
}

// Returns true when the page is still on the stack and flagged as closing, which makes
// RunRefreshList close it.
bool TPDAUIEngine::RunPageTimers(TPDAUIEngineElementPage* page) {
  if (!page->opened || page->refreshList.Count() == 0) return false;
  TPDAUIEngineElementPage::Watch watch(page);
  TPDAUIEngineElementPage::DispatchScope scope(page);
  // The pass runs the timers listed when it began; a timer started during
  // it waits for the next tick, and one stopped or destroyed is skipped.
  const uint32_t version = page->RefreshListVersion();
  std::vector<TPDAUIEngineElement*> listed;
  listed.reserve(static_cast<size_t>(page->refreshList.Count()));
  for (int i = 0; i < page->refreshList.Count(); ++i) listed.push_back(page->refreshList.At(i)->element);
  for (TPDAUIEngineElement* element : listed) {
    if (page->closing) break;
    // An unchanged version proves that the list is as it was copied, which saves the search.
    // Otherwise the pointer may belong to a destroyed element and is only compared, not followed,
    // until it is found in the list.
    if (page->RefreshListVersion() != version && page->RefreshIndexOf(element) < 0) continue;
    // An element whose OnTimer is still running is skipped, so a tick that happens inside that
    // call cannot enter it a second time.
    if (!TimerDue(*element) || TimerInCall(element)) continue;
    m_timersInCall.push_back(element);
    RunLoggingFailures("timer", [&] { element->OnTimer(element->timerInterval, tickTime); });
    m_timersInCall.erase(std::find(m_timersInCall.begin(), m_timersInCall.end(), element));
    // The timer took its page off the stack, or deleted it.
    if (!watch.PageAlive() || pages.IndexOf(page) < 0) return false;
    // The element is written to only if it is still listed, since its own timer may have stopped
    // or destroyed it.
    if (page->RefreshListVersion() == version || page->RefreshIndexOf(element) >= 0) {
      element->lastEventTime = tickTime;
    }
  }
  return page->closing != 0;
}

bool TPDAUIEngine::TimerInCall(const TPDAUIEngineElement* element) const {
  return std::find(m_timersInCall.begin(), m_timersInCall.end(), element) != m_timersInCall.end();
}

bool TPDAUIEngine::TimerDue(const TPDAUIEngineElement& element) const {
  if (element.timerInterval == 0) return false;
  // A timer started after the tick time (by code that this pass ran) has
  // had no time to run yet, although the modular difference is huge.
  const int32_t elapsed = static_cast<int32_t>(tickTime - element.lastEventTime);
  // The interval must be exceeded, not just reached: with 100, an elapsed time of 100 waits and
  // 101 fires. A start at 1005 against a tick time of 1000 gives -5 and waits.
  return elapsed > 0 && static_cast<uint32_t>(elapsed) > element.timerInterval;
}

void TPDAUIEngine::UpdateLongPressIndicator(uint32_t now) {
  const bool stillPress = m_pointer.held && !m_pointer.moved && m_pointer.pressedButton == kButtonLeft &&
                          now - m_pointer.pressTime > kLongPressIndicatorDelayMs && pages.Count() > 0;
  if (stillPress) {
    if (!m_longPress.shown) {
      // Set again on each tick until the indicator shows, so start ends up as the moment it
      // appeared, not the moment of the press.
      m_longPress.start = now;
      if (LongPressOpensContextMenu(TopPage())) m_longPress.shown = 1;
    }
  } else if (m_longPress.shown) {
    m_longPress.shown = 0;
    Invalidate(0, false);
  }
}

bool TPDAUIEngine::LongPressOpensContextMenu(TPDAUIEngineElementPage* page) const {
  TPDAUIEngineElement* pressed = page->pressedElement;
  if (pressed == nullptr || pressed->tagName.Strcmp("button") == 0) return false;
  VectorP<TPDAUIEngineElement> ancestors(10, 10, false);
  pressed->CollectAncestors(ancestors);
  for (int i = 0; i < ancestors.Count(); ++i) {
    const TPDAUIEngineElement* element = ancestors.At(i);
    // A scrolling container's own command is passed over, but the search goes on with the
    // remaining ancestors.
    if (IsScrollingContainer(element)) continue;
    // The first command found decides. The word "empty" is a way to say that there is no menu
    // here, and it stops the search.
    if (!element->onContextMenuCommand.IsEmpty()) return element->onContextMenuCommand.Strcmp("empty") != 0;
  }
  return false;
}

// The order matters: the two name prefixes win over the sender, so an element command posted by a
// page still reaches the element. A command with no sender, or with one that is not a page, falls
// through to the hook.
void TPDAUIEngine::DeliverEvent(TPDAUIEngineCommand& event) {
  if (BeginsWith(event.name, kDownloadCompletionEvent)) {
    HandDownloadCompletion(event);
  } else if (BeginsWith(event.name, kElementEventPrefix)) {
    DeliverToElement(event);
  } else if (auto* page = dynamic_cast<TPDAUIEngineElementPage*>(event.sender)) {
    TPDAUIEngineElementPage::DispatchScope scope(page);
    page->OnCommand(event);
  } else if (hooks.engineCommand != nullptr) {
    hooks.engineCommand(hooks.userData, event.name, event.argument, static_cast<int>(event.elapsed),
                        &event.result, event.data);
  }
}

// For "PDAUIEngineElement:12:click" idStart is 19 and nameStart 22, so element 12 receives a
// command named "click". Without a second colon nameStart is 0 and the command is dropped, as it
// is when no page holds the id.
void TPDAUIEngine::DeliverToElement(TPDAUIEngineCommand& event) {
  const int idStart = event.name.FindChar(':') + 1;
  const int nameStart = event.name.strchr(idStart, ':') + 1;
  if (nameStart <= 0) return;
  const int32_t id = event.name.SubString(idStart, nameStart - 1).atoi();
  for (int i = 0; i < pages.Count(); ++i) {
    if (TPDAUIEngineElement* target = pages.At(i)->FindElementByNumericId(id)) {
      event.name = event.name.SubString(nameStart);
      TPDAUIEngineElementPage::DispatchScope scope(target->GetPage());
      target->OnCommand(event);
      return;
    }
  }
}

void TPDAUIEngine::HandDownloadCompletion(const TPDAUIEngineCommand& event) {
  TDownloadCompletion completion;
  if (!ParseDownloadCompletion(event.name, completion)) return;
  if (downloadManager != nullptr) downloadManager->GetBitmapAsyncEndInUIThread(completion);
}
