// The banner slider: the engine's ads controller fetches the banner list on
// its own thread, the images come through the engine's download manager,
// each banner stays its own time on show, the list is fetched again every
// hour of the engine clock, and a tap runs the shown banner's link. Until a
// list arrives, and after a failed one, the skin's "defaultBanner" shows.
// The controller belongs to the map view, which outlives the control; the
// control's downloads are cancelled when it leaves its page.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "AppWidget.h"
#include "DString.h"
#include "InAppAds.h"
#include "Vectors.h"

class TPDAUIEngineElementSliderBox;
class TWayfenApp;

class TUserControlWayfenAds : public TAppUserControl {
 public:
  explicit TUserControlWayfenAds(TWayfenApp* app);
  ~TUserControlWayfenAds() override;

  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  void Detach() override;

  static constexpr uint32_t kRefreshPeriodMs = 3600000;

  // The list's delivery from the controller's thread: kept for the UI
  // thread, which hears "UpdateBanner" (or "DefaultBanner" on failure).
  static void OnBannersDownloaded(VectorS<AdsData>& list, void* user, bool success);

  TPDAUIEngineElement* imageTemplate = nullptr;
  TPDAUIEngineElementSliderBox* slider = nullptr;
  InAppAdsController* controller = nullptr;
  DString currentLink;
  uint8_t loaded = 0;
  VectorS<AdsData> banners{10, 2};
  uint32_t refreshPeriod = kRefreshPeriodMs;
  uint32_t setStart = 0;
  int32_t current = -1;
  uint8_t showingDefault = 0;

 protected:
  void OnContentLoaded() override;

 private:
  // A list on its way from the controller's thread to the UI thread.
  struct TInbox {
    std::mutex lock;
    VectorS<AdsData> list{10, 2};
  };

  // The controller while the map view that owns it lives, else null.
  InAppAdsController* LiveController() const;
  void Download();
  void ShowDefaultBanner(TPDAUIEngineElement* banner);
  void UpdateBanners();
  void NextBanner();
  // Shows entry index: its link, the slide to it and its time on show.
  void ShowEntry(int index);
  void RunLink();
  // Posts an event of this control from the controller's thread.
  void PostFromThread(const char* name);

  std::unique_ptr<TInbox> m_inbox;
  // Set on the UI thread at load, read by the controller's thread.
  TPDAUIEngine* m_postEngine = nullptr;
  int32_t m_postId = 0;
};
