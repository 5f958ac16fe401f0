#include <algorithm>

#include "Config.h"
#include "DibIG.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineGuard.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementVScrollBar.h"

namespace {

constexpr uint32_t kDimColour = 0x0A0A0A;
constexpr int kDimAlpha = 128;
// A held pointer starves the tick when paints keep the queue busy this long.
constexpr uint32_t kTickRescueMs = 400;
constexpr int kLongPressFrames = 10;
constexpr int kLongPressFrameSize = 64;
constexpr uint32_t kTrailColour = 0x7E7EFF;
constexpr uint32_t kTrailLastColour = 255;
constexpr int kTrailArm = 10;
constexpr int kTrailLastArm = 20;

void DrawPicture(IDC& dc, const TPDAUIEngineElementPage& page) {
  TAdvStetchDIBitsData data;
  data.modo = kAdvOpacidad;
  data.alpha = static_cast<uint32_t>(std::clamp(page.transitionAlpha, 0, 255));
  dc.StretchDIBits_Adv(page.transitionDestination, page.transitionSource, page.transitionPicture, data);
}

void DrawCross(IDC& dc, const TPointIG& p, int arm, uint32_t colour) {
  dc.SetPen(TColorIG(colour));
  dc.Line(p.x - arm, p.y, p.x + arm + 1, p.y);
  dc.Line(p.x, p.y - arm, p.x, p.y + arm + 1);
}

}  // namespace

void TPDAUIEngine::Paint() {
  if (m_paint.held && m_paint.count > 1) {
    m_paint.missed = 1;
    return;
  }
  ++m_paint.count;
  m_paint.running = 1;
  // The request belongs to this frame: the painters read it, none clears it.
  m_paint.quick = quickRepaint;
  quickRepaint = 0;
  // Stereo 3D is never reported by the back buffer: one pass.
  RunLoggingFailures("paint", [&] { PaintPages(); });
  // A paint cut short by a failure leaves no note for the next one.
  groundNote.End();
  m_paint.quick = 0;
  // The one place where painting runs other work: a held pointer whose
  // paints keep the message queue busy would starve the tick. Never in the
  // middle of a transition, whose loop holds pointers into the stack.
  if (m_pointer.held && paintTime - lastTick > kTickRescueMs && m_transitionDepth == 0) OnTimerTick();
  m_paint.running = 0;
}

void TPDAUIEngine::PaintPages() {
  paintTime = GetMilliseconds();
  if (busyIndicator) {
    PaintSandClock();
    return;
  }
  if (pages.Count() == 0) return;
  // Pending layouts first: a page's size decides whether it covers the
  // pages below it, and so where painting starts. Layouts change the pages'
  // bounds only; they are the work that painting would do anyway.
  for (int i = 0; i < pages.Count(); ++i) {
    TPDAUIEngineElementPage* page = pages.At(i);
    if (page->relayoutRequested && !page->closing) page->UpdateLayout();
  }
  int top = 0;
  for (int i = pages.Count() - 1; i >= 0; --i) {
    const TPDAUIEngineElementPage* page = pages.At(i);
    if (!page->closing && page->visible) {
      top = i;
      break;
    }
  }
  // A frame that the stack moved under is not kept as the snapshot.
  if (!PaintStack(FirstPageToPaint(top), top)) return;
  if (backgroundSnapshotOn && !backgroundSnapshot && backBuffer.GetTarget() != nullptr) {
    backgroundSnapshot.reset(new TDibIG);
    if (!backgroundSnapshot->Asigna(*backBuffer.GetTarget())) backgroundSnapshot.reset();
  }
  ++m_paint.frames;
  PaintLongPressIndicator();
  PaintPointerTrail();
}

bool TPDAUIEngine::IsAnyPageVisible() {
  if (m_paint.held) {
    m_paint.missed = 1;
    return false;
  }
  for (int i = 0; i < pages.Count(); ++i) {
    const TPDAUIEngineElementPage* page = pages.At(i);
    if (page->opened && page->visible) return true;
  }
  return false;
}

bool TPDAUIEngine::WantsOpenGL() {
  for (int i = pages.Count() - 1; i >= 0; --i) {
    TPDAUIEngineElementPage* page = pages.At(i);
    if (!page->opened || !page->visible || page->closing) continue;
    const int answer = page->WantsOpenGL();
    if (answer != 0) return answer > 0;
    if (page->coversScreen) break;
  }
  return skinSettings.openGLSetting != nullptr && skinSettings.openGLSetting->GetValor() != 0;
}

int TPDAUIEngine::FirstPageToPaint(int top) const {
  int floor = 0;
  for (int i = pages.Count() - 1; i >= 0; --i) {
    const TPDAUIEngineElementPage* page = pages.At(i);
    if (page->coversScreen && page->visible && page->opened) {
      floor = i;
      break;
    }
  }
  int first = std::min(top, floor);
  if (skinSettings.pageTransitions && pages.At(top)->transitionPicture != nullptr) first = std::max(0, top - 1);
  return first;
}

bool TPDAUIEngine::PaintStack(int first, int top) {
  if (backgroundSnapshotOn && backgroundSnapshot && backBuffer.GetTarget() != nullptr) {
    first = top;
    for (int i = top; i >= 0; --i) {
      if (pages.At(i)->keepBackground) {
        first = i;
        break;
      }
    }
    const TRectIG area(0, 0, backgroundSnapshot->Width(), backgroundSnapshot->AbsHeight());
    backBuffer.StretchDIBits(area, area, backgroundSnapshot.get());
  }
  const uint32_t generation = m_stackGeneration;
  bool dimmed = false;
  for (int i = first; i <= top; ++i) {
    TPDAUIEngineElementPage* page = pages.At(i);
    if (!ReloadBeforePaint(page)) return false;
    if (i == top) {
      if (!page->opened && top != 0) continue;
      PaintTopPage(page);
    } else {
      if (page->opened && page->visible) page->Paint(backBuffer, 0, 0);
      if (!StackUnchanged(generation)) return false;
      if (page->transitionPicture != nullptr) {
        DrawPicture(backBuffer, *page);
      } else if (pages.At(i + 1)->visible && !pages.At(i + 1)->avoidPreviousPageBackgroundEffect && !dimmed) {
        // A page that is closing (hidden, still on the stack) draws nothing
        // over this one: the page above it decides.
        backBuffer.SetBrush(TColorIG(kDimColour));
        backBuffer.RectangleA(TRectIG(0, 0, skinSettings.screenWidth, skinSettings.screenHeight), kDimAlpha);
        dimmed = true;
      }
    }
    if (!StackUnchanged(generation)) return false;
  }
  return true;
}

void TPDAUIEngine::PaintTopPage(TPDAUIEngineElementPage* page) {
  if (page->transitionPicture != nullptr) {
    DrawPicture(backBuffer, *page);
  } else {
    const uint32_t generation = m_stackGeneration;
    page->Paint(backBuffer, 0, 0);
    for (int p = 0; StackUnchanged(generation) && p < page->popups.Count(); ++p) {
      page->popups.At(p)->Paint(backBuffer, 0, 0);
    }
    if (!StackUnchanged(generation)) return;
  }
  page->lastPaintTime = paintTime;
}

bool TPDAUIEngine::StackUnchanged(uint32_t generation) {
  if (m_stackGeneration == generation) return true;
  // Something the paint ran opened or closed a page: this frame is stale.
  Invalidate(0);
  return false;
}

bool TPDAUIEngine::ReloadBeforePaint(TPDAUIEngineElementPage* page) {
  if (!(page->NeedsReload() || page->reloadRequested) || page->closing) return true;
  // Painting rebuilds a page whose skin changed; the rebuild runs the
  // page's "load" handlers, which may open or close pages. Then this frame
  // ends and another is asked for.
  const uint32_t generation = m_stackGeneration;
  page->Reload(0, 0);
  return StackUnchanged(generation);
}

bool TPDAUIEngine::TopPageElementRect(TPDAUIEngineElement* element, TRectIG& rect) const {
  TPDAUIEngineElementPage* top = TopPage();
  if (element == nullptr || top == nullptr || element->GetPage() != top || top->relayoutRequested) return false;
  // Every box paints its children offset by its own position; a popup is
  // painted at its own position, above the page; a scrolling box paints its
  // children moved up by its scroll position.
  int left = 0;
  int upper = 0;
  for (const TPDAUIEngineElement* at = element; at != nullptr; at = at->parent) {
    left += at->x;
    upper += at->y;
    const auto* box = dynamic_cast<const TPDAUIEngineElementBox*>(at);
    if (at != element && box != nullptr && box->layoutKind == TPDAUIEngineElementBox::kVerticalScroll &&
        box->scrollBar != nullptr) {
      upper -= static_cast<int>(box->scrollBar->position);
    }
    if (at != element && at->page != nullptr && at->page->relayoutRequested) return false;
    if (top->popups.IndexOf(at) >= 0) break;
  }
  rect = TRectIG(left, upper, left + element->width, upper + element->height);
  return true;
}

void TPDAUIEngine::PaintLongPressIndicator() {
  if (!m_longPress.shown) return;
  TDibIG* strip = GetCommonBitmap(skinSettings.commonBitmapNames[TPDAUIEngineSkinSettings::kCommonContextMenuAnimation].Get_str());
  if (strip == nullptr) return;
  const uint32_t shown = paintTime - m_longPress.start;
  // The strip runs through its frames in the first half of the long press.
  const uint64_t doubled = 2 * static_cast<uint64_t>(shown);
  const int frame = doubled > longPressTime || longPressTime == 0
                        ? kLongPressFrames - 1
                        : static_cast<int>(doubled * (kLongPressFrames - 1) / longPressTime);
  const int side = static_cast<int>(kLongPressFrameSize * skinSettings.uiScale);
  const TRectIG source(frame * kLongPressFrameSize, 0, (frame + 1) * kLongPressFrameSize, kLongPressFrameSize);
  const TPointIG& at = m_pointer.pressPoint;
  const TRectIG target(at.x - side / 2, at.y - side / 2, at.x - side / 2 + side, at.y - side / 2 + side);
  backBuffer.StretchDIBits_Transparent(target, source, strip, skinSettings.transparencyColor);
}

void TPDAUIEngine::PaintPointerTrail() {
  if (touchPointsSetting == nullptr || touchPointsSetting->GetValor() == 0) return;
  const int n = m_pointer.trail.Count();
  for (int i = 0; i < n; ++i) {
    const bool last = i == n - 1;
    DrawCross(backBuffer, *m_pointer.trail.At(i), last ? kTrailLastArm : kTrailArm,
              last ? kTrailLastColour : kTrailColour);
  }
}

void TPDAUIEngine::PaintSandClock() {
  TDibIG* clock = GetCommonBitmap("commonSandClock");
  const TDibIG* target = backBuffer.GetTarget();
  if (clock == nullptr || target == nullptr) return;
  const int w = static_cast<int>(clock->Width() * skinSettings.uiScale);
  const int h = static_cast<int>(clock->AbsHeight() * skinSettings.uiScale);
  const int left = (target->Width() - w) / 2;
  const int top = (target->AbsHeight() - h) / 2;
  backBuffer.StretchDIBits_Transparent(TRectIG(left, top, left + w, top + h),
                                       TRectIG(0, 0, clock->Width(), clock->AbsHeight()), clock,
                                       skinSettings.transparencyColor);
}

TDibIG* TPDAUIEngine::GetCommonBitmap(const char* name) {
  return commonResources.GetBitmap(name);
}
