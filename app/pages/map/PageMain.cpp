/*
 * Hosts inner pages in the frames of the main layout and passes input, animation queries and
 * unclaimed events on to the map page. Loading the layout walks the frames, creates a page for
 * each one it recognises and remembers the map page in a plain pointer. Events go through a table
 * to the handlers, which often send a further event straight away. Opening, reloading or sending
 * can destroy this page, so a Watch is tested before members are used again.
 */
#include "PageMain.h"

#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PageMap.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementIFrame.h"
#include "pages/dialogs/PageInitialSteps.h"
#include "pages/tree/PageArbolDeDatos.h"

namespace {

// A square frame counts as portrait, because the comparison is strict.
bool WiderThanHigh(const TPDAUIEngineElement& frame) {
  return frame.height < frame.width;
}

}  // namespace

TPageMain::TPageMain(TWayfenApp* appIn) : TAppPage(appIn, "pageMain") {}

TPageMain::~TPageMain() {
  // The map page goes with the element tree after this page's own part:
  // it must not reach back.
  if (mapPage != nullptr) mapPage->mainHost = nullptr;
  mapPage = nullptr;
}

void TPageMain::OnLayoutLoaded() {
  UpdateLayout();
  CreateFramePages();
}

TPDAUIEngineElementIFrame* TPageMain::FrameAt(int index) {
  VectorP<TPDAUIEngineElement> all(50, 50, false);
  CollectElements(all, false);
  int seen = 0;
  for (int i = 0; i < all.Count(); ++i) {
    auto* frame = dynamic_cast<TPDAUIEngineElementIFrame*>(all.At(i));
    // The counter moves on frames alone, since other elements fail the null test first. With a
    // label, a frame, a box and a frame, index 1 gives the last element.
    if (frame != nullptr && seen++ == index) return frame;
  }
  return nullptr;
}

void TPageMain::CreateFramePages() {
  frames.Clear(false);
  // The old pointer is dropped before the walk; InnerPageFor sets it again when it meets the map
  // frame.
  mapPage = nullptr;
  const uint32_t load = ++framesLoads;
  Watch alive(this);
  // Opening a page paints it at once, and that paint may rebuild this page
  // (the night look at start-up) and free every element: the frames are
  // found again after each opening, and a rebuild, which made the pages of
  // its own frames, ends this walk.
  for (int i = 0;; ++i) {
    TPDAUIEngineElementIFrame* frame = FrameAt(i);
    if (frame == nullptr) return;
    frames.Insert(frame);
    std::unique_ptr<TPDAUIEngineElementPage> inner = InnerPageFor(*frame);
    if (inner == nullptr) continue;
    const bool landscape = WiderThanHigh(*frame);
    // The two flags are set as opposites, and FollowFrameShapes later reads them to tell which
    // variant the page was loaded with.
    inner->forceLandscapeFile = landscape ? 1 : 0;
    inner->forcePortraitFile = landscape ? 0 : 1;
    engine->OpenPage(std::move(inner), frame, false);
    if (!alive.PageAlive() || framesLoads != load) return;
  }
}

std::unique_ptr<TPDAUIEngineElementPage> TPageMain::InnerPageFor(const TPDAUIEngineElementIFrame& frame) {
  if (frame.innerPageName.Strcmp("pageMap") == 0) {
    auto map = std::make_unique<TPageMap>(app);
    // The link runs both ways: the map page's destructor uses mainHost to clear mapPage here, and
    // this page's destructor clears mainHost. Ownership leaves with the returned pointer, so
    // mapPage is only a borrowed view of it.
    map->mainHost = this;
    mapPage = map.get();
    return map;
  }
  if (frame.innerPageName.Strcmp("pageArbolDeDatos") == 0) {
    TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
    return std::make_unique<TPageArbolDeDatos>(app, view != nullptr ? view->GetDataObject() : nullptr,
                                               TPageArbolDeDatos::kBrowse, nullptr, false, "", true);
  }
  return nullptr;
}

void TPageMain::OnMouseWheel(int px, int py, int delta) {
  if (mapPage != nullptr) {
    mapPage->OnMouseWheel(px, py, delta);
  } else {
    TPDAUIEngineElementPage::OnMouseWheel(px, py, delta);
  }
}

void TPageMain::OnKeyDown(int code, bool& handled, bool& noCharacters) {
  // Arrow keys never move the focus on the main page.
  if (mapPage != nullptr) mapPage->OnKeyDown(code, handled, noCharacters);
}

void TPageMain::Reload(int, int) {
  // Read before detaching, because the answer comes from the hosted map page, which the reload
  // replaces. SetCPU100Mode below hands it to the map page in place after the load.
  const int wasAnimating = HasAnimation();
  const int32_t oldX = x;
  const int32_t oldY = y;
  const int32_t oldWidth = width;
  const int32_t oldHeight = height;
  // Detaching forgets the engine and the page's place: the new tree is
  // built with the ones it had.
  TPDAUIEngine* owner = engine;
  TPDAUIEngineElement* host = parent;
  Watch alive(this);
  Detach();
  if (!alive.PageAlive()) return;
  OnLoad(owner, this, host, nullptr, nullptr);
  if (!alive.PageAlive()) return;
  SetBounds(oldX, oldY, oldWidth, oldHeight);
  SetCPU100Mode(wasAnimating != 0);
  Invalidate();
}

int TPageMain::WantsOpenGL() {
  return mapPage != nullptr ? mapPage->WantsOpenGL() : 0;
}

int TPageMain::HasAnimation() {
  return mapPage != nullptr ? mapPage->HasAnimation() : 0;
}

void TPageMain::SetCPU100Mode(bool on) {
  if (mapPage != nullptr) mapPage->SetCPU100Mode(on);
}

void TPageMain::RefreshMapPage() {
  if (mapPage != nullptr) mapPage->RefreshControls();
  Invalidate();
}

void TPageMain::Send(const char* name) {
  TPDAUIEngineCommand event(nullptr, name);
  // The handler runs inside this call, so when Send returns the whole chain it started has run and
  // the page may be gone.
  OnCommand(event);
}

bool TPageMain::ForwardToMapPage(TPDAUIEngineCommand& event) {
  if (mapPage == nullptr) {
    // With no map page to take it, the event is marked as not handled.
    event.handled = 0;
    return false;
  }
  mapPage->OnCommand(event);
  return true;
}

void TPageMain::ShowInitialSteps(TPDAUIEngineCommand&) {
  const DString steps = app->EngineDoor().Config().initialSteps.GetValor();
  // Without configured steps the end event is sent at once, so the chain finishes the same way as
  // after the steps page.
  if (steps.Length() == 0) {
    Send("showPageInitialStepsEnd");
    return;
  }
  auto stepsPage = std::make_unique<TPageInitialSteps>(app, steps);
  stepsPage->returnEvent.name = "showPageInitialStepsEnd";
  engine->OpenPage(std::move(stepsPage), nullptr, 0);
}

void TPageMain::FollowFrameShapes(TPDAUIEngineCommand&) {
  for (int i = 0; i < frames.Count(); ++i) {
    TPDAUIEngineElementIFrame* frame = frames.At(i);
    TPDAUIEngineElementPage* inner = frame->hostedPage;
    if (inner == nullptr) continue;
    const bool landscape = WiderThanHigh(*frame);
    // Only the flag for the wanted shape is tested: a frame of 800 by 480 wants landscape, so its
    // page is wrong when forceLandscapeFile is 0.
    const bool wrongVariant = landscape ? inner->forceLandscapeFile == 0 : inner->forcePortraitFile == 0;
    // Nothing is switched while other pages are open or reloading is disabled; a later event has
    // to bring the check back.
    if (!wrongVariant || reloadDisabled != 0 || engine->PageCount() != 1) continue;
    inner->forceLandscapeFile = landscape ? 1 : 0;
    inner->forcePortraitFile = landscape ? 0 : 1;
    Watch alive(this);
    inner->Reload(0, 0);
    if (!alive.PageAlive()) return;
    // The frame is set as parent again after the reload, and the walk ends here, so a second page
    // of the wrong shape waits for the next event.
    inner->parent = frame;
    return;
  }
}

// The start-up chain: radars, then the initial steps, whose end is the
// chain's end. Events no row names go to the map page.
const TPDAUIEngineEventRow<TPageMain> TPageMain::kEvents[] = {
    {"load", &TPageMain::FirstShow},
    {"showPageRadars", &TPageMain::ShowRadars},
    {"showPageRadarsEnd", &TPageMain::RadarsShown},
    {"showPageInitialSteps", &TPageMain::ShowInitialSteps},
    {"splitterMoved", &TPageMain::FollowFrameShapes},
    {"pageSizeChanged", &TPageMain::FollowFrameShapes},
    {"repaint", &TPageMain::Repaint},
    {"refresh", &TPageMain::CloseOnShutdown},
};

void TPageMain::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) ForwardToMapPage(event);
}

void TPageMain::FirstShow(TPDAUIEngineCommand&) {
  Watch alive(this);
  RefreshMapPage();
  if (!alive.PageAlive()) return;
  Send("showPageRadars");
  // Reached after the chain sent above has returned, so an initial steps page has been handed to
  // the engine before this call.
  if (alive.PageAlive() && app->EngineDoor().MapView() != nullptr)
    app->EngineDoor().MapView()->Carga_AutoOpen2();
}

void TPageMain::ShowRadars(TPDAUIEngineCommand&) {
  // No page is opened for this step; it passes straight to its end event to keep the chain going.
  Send("showPageRadarsEnd");
}

void TPageMain::RadarsShown(TPDAUIEngineCommand&) {
  Send("showPageInitialSteps");
}

void TPageMain::Repaint(TPDAUIEngineCommand&) {
  Invalidate();
}

void TPageMain::CloseOnShutdown(TPDAUIEngineCommand& event) {
  // During shutdown a refresh closes this page; at other times it belongs to the map page.
  if (engine != nullptr && engine->shuttingDown != 0) {
    Close(1);
  } else {
    ForwardToMapPage(event);
  }
}
