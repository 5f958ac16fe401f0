// The sound volume: up and down in steps of 5, mute; with auto-close it
// goes one second after the last volume key.
#pragma once

#include "DialogPage.h"

class TPDAUIEngineElementProgressBar;

class TPageVolume : public TDialogPage {
 public:
  TPageVolume(TWayfenApp* app, bool autoClose);

  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  // What the volume keys do on an open volume page.
  void VolumeUp();
  void VolumeDown();

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageVolume> kEvents[];

  // The event handlers.
  void Louder(TPDAUIEngineCommand&);
  void Softer(TPDAUIEngineCommand&);
  void ToggleMute(TPDAUIEngineCommand&);

  void Step(int delta);
  void Refresh();

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementProgressBar* pgbVolumne = nullptr;
  TPDAUIEngineElement* btnVolumeUp = nullptr;
  TPDAUIEngineElement* btnVolumeDown = nullptr;
  TPDAUIEngineElement* btnVolumeIcon = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  bool autoClose;
  uint32_t lastKeyMs = 0;
};
