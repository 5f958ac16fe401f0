/*
 * Rotates banners in a slider. Loading shows a default image and asks the controller for a list;
 * the callback leaves the list in a locked inbox and posts an event, on which the slider's
 * children are rebuilt. One timer serves both the turn to the next banner and the new fetch once
 * the set is older than the refresh period. The controller belongs to the map view, so it is
 * checked again before each call on it.
 */
#include "UserControlWayfenAds.h"

#include "ComandasZuntemap.h"
#include "EngineClock.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineDownloadManager.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementImageBox.h"
#include "elements/PDAUIEngineElementSliderBox.h"

namespace {

constexpr const char* kUpdateBanner = "UpdateBanner";
constexpr const char* kDefaultBanner = "DefaultBanner";
constexpr const char* kDefaultBannerImage = "defaultBanner";
constexpr uint32_t kMsPerSecond = 1000;

}  // namespace

TUserControlWayfenAds::TUserControlWayfenAds(TWayfenApp* appIn)
    : TAppUserControl(appIn, "usercontrolWayfenAds"), m_inbox(std::make_unique<TInbox>()) {
  // Without a map view the controller stays null for the control's whole life: downloads are
  // skipped and the default image remains.
  TVisor_ZuntemapPocket* visor = app != nullptr ? app->EngineDoor().MapView() : nullptr;
  controller = visor != nullptr ? visor->GetInAppAdsController() : nullptr;
}

TUserControlWayfenAds::~TUserControlWayfenAds() {
  // No delivery may reach the control once it is gone. The program closes
  // the engine (and with its map view the controller, which stops its
  // downloads) before it deletes the pages: then nothing is left to cancel.
  if (LiveController() != nullptr) controller->CancelDownload();
}

InAppAdsController* TUserControlWayfenAds::LiveController() const {
  TVisor_ZuntemapPocket* visor = app != nullptr ? app->EngineDoor().MapView() : nullptr;
  if (visor == nullptr || controller == nullptr) return nullptr;
  // The kept pointer is only compared here, not followed, because the view may already have taken
  // the controller with it.
  return visor->GetInAppAdsController() == controller ? controller : nullptr;
}

void TUserControlWayfenAds::OnContentLoaded() {
  imageTemplate = RequiredChild("imgbTemplate");
  slider = RequiredChild<TPDAUIEngineElementSliderBox>("sliderBoxContainer");
  // Both must be set before the download starts: the callback reads them on another thread, and
  // without an engine its event is dropped.
  m_postEngine = engine;
  m_postId = numericId;
  ShowDefaultBanner(new TPDAUIEngineElementImageBox());
  Download();
  loaded = 1;
}

void TUserControlWayfenAds::Download() {
  if (LiveController() == nullptr || engine == nullptr) return;
  const TPDAUIEngineSkinSettings& screen = engine->skinSettings;
  DString key;
  controller->DownloadBanner(key, screen.screenWidth, screen.screenHeight, screen.uiScale, screen.landscape != 0,
                             &OnBannersDownloaded, this);
}

void TUserControlWayfenAds::OnBannersDownloaded(VectorS<AdsData>& list, void* user, bool success) {
  auto* self = static_cast<TUserControlWayfenAds*>(user);
  if (self == nullptr) return;
  if (success) {
    // The lock covers only the copy and is released before the event is posted. A failed fetch
    // leaves the inbox as it was.
    std::lock_guard<std::mutex> hold(self->m_inbox->lock);
    self->m_inbox->list.Assign(list);
  }
  self->PostFromThread(success ? kUpdateBanner : kDefaultBanner);
}

void TUserControlWayfenAds::PostFromThread(const char* name) {
  if (m_postEngine == nullptr) return;
  TPDAUIEngineCommand event(this, "");
  // With id 12 the name becomes "PDAUIEngineElement:12:UpdateBanner".
  event.name << "PDAUIEngineElement:" << m_postId << ":" << name;
  TPDAUIEngine::PostEventToLiveEngine(m_postEngine, event);
}

void TUserControlWayfenAds::ShowDefaultBanner(TPDAUIEngineElement* banner) {
  if (banner == nullptr) return;
  if (imageTemplate == nullptr || slider == nullptr) {
    // The function owns the banner it is given, so it must delete it when there is no slider to
    // hand it to.
    delete banner;
    return;
  }
  slider->RemoveAllChildren();
  if (banners.Count() > 0) banners.Clear(true);
  slider->AddChild(banner);
  banner->SetAttribute("image", kDefaultBannerImage);
  banner->SetAttribute("maintainAspect", "true");
  banner->SetAttribute("maximizeImageSize", "true");
  banner->SetAttribute("align", "Center");
  banner->flex = 1;
  banner->SetVisible(true);
  showingDefault = 1;
  setStart = GetTickCountAdv();
  current = -1;
  slider->SetCurrent(0);
  // The default image has nothing to turn to, so the timer waits for the refresh period instead of
  // a banner's time.
  timerInterval = refreshPeriod;
  StartTimer();
  Relayout();
  Invalidate();
}

void TUserControlWayfenAds::UpdateBanners() {
  {
    std::lock_guard<std::mutex> hold(m_inbox->lock);
    banners.Assign(m_inbox->list);
  }
  if (slider == nullptr || imageTemplate == nullptr) return;
  slider->RemoveAllChildren();
  for (int i = 0; i < banners.Count(); ++i) {
    TPDAUIEngineElement* banner = imageTemplate->Clone();
    if (banner == nullptr) continue;
    slider->AddChild(banner);
    banner->SetVisible(true);
    banner->SetAttribute("imageScale", "1.0");
    banner->SetAttribute("maximizeImageSize", "false");
    TPDAUIEngineDownloadManager* downloads = engine != nullptr ? engine->DownloadManager() : nullptr;
    // The image arrives later; the banner takes its place in the slider without waiting for it.
    if (downloads != nullptr) downloads->GetBitmapAsync(banner, banners.At(i)->imagen, DString(""), true);
  }
  showingDefault = 0;
  setStart = GetTickCountAdv();
  current = 0;
  if (banners.Count() == 0) return;
  ShowEntry(0);
}

void TUserControlWayfenAds::ShowEntry(int index) {
  // The index must lie within the list: UpdateBanners returns early on an empty one, and
  // NextBanner wraps around.
  const AdsData& entry = *banners.At(index);
  currentLink = entry.enlace;
  // The slide goes on to the next image; a new list starts at its first
  // image, so that the image on show and the link always belong together.
  if (slider != nullptr) {
    // With three slides, card 2 is followed by 0, so entry 0 slides in. On a new list at card 0
    // the next would be 1, so entry 0 is set directly.
    const int next = slider->cardIndex + 1 >= slider->ChildCount() ? 0 : slider->cardIndex + 1;
    if (next == index) {
      slider->SlideNext();
    } else {
      slider->SetCurrent(index);
    }
  }
  // A time of zero or less takes the default; a negative one would turn into a huge unsigned
  // interval below. 8 seconds give 8000.
  const int32_t seconds = entry.segundos > 0 ? entry.segundos : InAppAdsController::kSegundosDefecto;
  timerInterval = static_cast<uint32_t>(seconds) * kMsPerSecond;
  StartTimer();
  Relayout();
  Invalidate();
}

void TUserControlWayfenAds::NextBanner() {
  if (banners.Count() == 0) return;
  // Three entries run 0, 1, 2, 0; the -1 set with the default image leads to 0.
  current = current + 1 >= banners.Count() ? 0 : current + 1;
  ShowEntry(current);
}

void TUserControlWayfenAds::OnTimer(uint32_t, uint32_t) {
  if (GetTickCountAdv() - setStart > refreshPeriod) {
    // The set's age starts anew when the answer is shown, in UpdateBanners or ShowDefaultBanner,
    // not here. The current banner stays on show until then.
    Download();
  } else {
    NextBanner();
  }
}

void TUserControlWayfenAds::RunLink() {
  TVisor_ZuntemapPocket* visor = app != nullptr ? app->EngineDoor().MapView() : nullptr;
  if (visor == nullptr) return;
  TCommandZuntemapadv command(kCmdOpenWebAddress, currentLink.Get_str());
  visor->EjecutaComanda(command);
}

void TUserControlWayfenAds::OnMouseDown(int px, int py, int button, int a, int b) {
  TAppUserControl::OnMouseDown(px, py, button, a, b);
  if (button == TPDAUIEngine::kButtonMiddle) {
    Download();
  } else if (button == TPDAUIEngine::kButtonLeft && showingDefault == 0) {
    RunLink();
  }
}

void TUserControlWayfenAds::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp(kUpdateBanner) == 0) {
    UpdateBanners();
  } else if (event.name.Strcmp(kDefaultBanner) == 0) {
    ShowDefaultBanner(imageTemplate != nullptr ? imageTemplate->Clone() : nullptr);
  } else {
    event.handled = 0;
  }
}

void TUserControlWayfenAds::Detach() {
  loaded = 0;
  // The timer and the download stop before the base class detaches, so neither goes on working for
  // a control that has left its page.
  StopTimer();
  if (LiveController() != nullptr) controller->CancelDownload();
  TAppUserControl::Detach();
}
