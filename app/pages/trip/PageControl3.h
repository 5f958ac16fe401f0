// The trip dashboard of the dark skins: what is being navigated, a text
// data field, the vehicle profile and the track recorder's buttons, with
// links to the destination, trip-log, profile and data pages. Refreshed
// every second.
#pragma once

#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"


class TPageControl3 : public TAppPage {
 public:
  static constexpr uint32_t kRefreshMs = 1000;
  // The text shown while nothing is navigated.
  static constexpr const char* kNotNavigating = "SIN NAVEGAR";

  explicit TPageControl3(TWayfenApp* app);

  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  void Refresh();

  void Refresh(TPDAUIEngineCommand&) { Refresh(); }

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageControl3> kEvents[];

  void ShowTripLog(TPDAUIEngineCommand&);
  void ShowDestination(TPDAUIEngineCommand&);
  void ShowVehicleProfile(TPDAUIEngineCommand&);
  void ReturnToMap(TPDAUIEngineCommand&);
  void ShowDataPages(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void FindElements();
  void RefreshDestination();
  void RefreshMainField();
  void RefreshTrack();
  void RefreshProfile();
  void SetPauseLook(const char* text, const char* colour, bool down);
  // Runs the command with this page's return event as the reply when
  // asked; false when the page went meanwhile.
  bool Run(int command, bool withReply, const char* argument = nullptr);
  void ShowMenu(TPDAUIEngineCommand&);
  bool Darkness() const;

  TPDAUIEngineElement* btnTrackRecord = nullptr;
  TPDAUIEngineElement* btnTrackPause = nullptr;
  TPDAUIEngineElement* btnTrackStop = nullptr;
  TPDAUIEngineElement* lblTrackStatus = nullptr;
  TPDAUIEngineElement* boxTrack = nullptr;
  TPDAUIEngineElement* lblProfile = nullptr;
  TPDAUIEngineElement* lblMainField = nullptr;
  TPDAUIEngineElement* lblSecondField1 = nullptr;
  TPDAUIEngineElement* lblSecondField2 = nullptr;
  TPDAUIEngineElement* lblDestination = nullptr;
  TPDAUIEngineElement* lblTitleDestination = nullptr;
  TPDAUIEngineElement* lblTitleTriplog = nullptr;
};
