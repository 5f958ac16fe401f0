// The device and navigation status at a glance: battery, volume,
// brightness, satellite reception and the track recorder, refreshed every
// second; each box leads to its own page through the application's commands.
#pragma once

#include "DialogPage.h"

class TPDAUIEngineElementProgressBar;

class TPageStatus : public TDialogPage {
 public:
  explicit TPageStatus(TWayfenApp* app);

  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageStatus> kEvents[];

  // The event handlers.
  void GoToMap(TPDAUIEngineCommand&);
  void OpenToolsMenu(TPDAUIEngineCommand&);
  void ShowDataPages(TPDAUIEngineCommand&);
  void ShowMenu(TPDAUIEngineCommand&);

  void FindElements();
  void ShowPageButtons();
  void Refresh();
  void Refresh(TPDAUIEngineCommand&);
  void RefreshBattery();
  void RefreshVolume();
  void RefreshBrightness();
  void RefreshSatellites();
  void RefreshTrack();
  void SetPauseLook(const char* text, const char* colour);
  // Runs the command; false when the page went meanwhile.
  bool Run(int command, const char* reply = nullptr, intptr_t extra = 0);
  void SendToBottomPage(const char* name, const char* argument);

  TPDAUIEngineElement* boxBattery = nullptr;
  TPDAUIEngineElementProgressBar* pgbBattery = nullptr;
  TPDAUIEngineElementProgressBar* pgbVolume = nullptr;
  TPDAUIEngineElementProgressBar* pgbBrightness = nullptr;
  TPDAUIEngineElement* btnTrackRecord = nullptr;
  TPDAUIEngineElement* btnTrackPause = nullptr;
  TPDAUIEngineElement* btnTrackStop = nullptr;
  TPDAUIEngineElementProgressBar* pgbSatellite = nullptr;
  TPDAUIEngineElement* btnSatellite = nullptr;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblBattery = nullptr;
  TPDAUIEngineElement* lblVolume = nullptr;
  TPDAUIEngineElement* lblBrightness = nullptr;
  TPDAUIEngineElement* lblSatellite = nullptr;
  TPDAUIEngineElement* lblTrackStatus = nullptr;
  TPDAUIEngineElement* imgVolumeMuted = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElement* btnMap = nullptr;
  TPDAUIEngineElement* boxTrack = nullptr;
  TPDAUIEngineElement* boxBrightness = nullptr;
};
