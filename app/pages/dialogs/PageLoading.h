// The progress page of a slow process of the engine library: it follows
// the process's monitor once a second, lets the user cancel it, and closes
// by itself when the process has finished and it was asked to. A login of
// the account service that ends (answered, or left by the user) stops the
// process it shows and closes it.
#pragma once

#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TMonitorProc;

class TPageLoading : public TAppPage {
 public:
  TPageLoading(TWayfenApp* app, bool closeWhenFinished, int popup);

  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  // Reads the monitor again; closes with 1 once the process has finished
  // and the page was asked to close then.
  void Refresh();

  // Borrowed from the engine library's slow process; may be null. The
  // application clears it when the process ends.
  TMonitorProc* process = nullptr;
  DString message;
  // Empty: the skin's title.
  DString title;
  DString valueText;
  int32_t request = 0;
  int32_t popup;
  uint8_t showProgressBar = 1;
  uint8_t showCancelButton = 1;
  // What the last refresh read of the monitor.
  int32_t percent = 0;
  DString processText;

  bool Cancelled() const { return cancelled != 0; }

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageLoading> kEvents[];

  // The event handlers.
  void CancelProcess(TPDAUIEngineCommand&);

  void Load(TPDAUIEngineCommand&);
  // The engine's data changed: the account service's login may have ended.
  void AccountChanged(TPDAUIEngineCommand& event);
  void PlaceAsPopup();
  void ShowProcess();
  TPDAUIEngineElement* Find(const char* name);
  uint8_t cancelled = 0;
  uint8_t closeWhenFinished;
  // Found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblMessage = nullptr;
  TPDAUIEngineElement* lblMessageVariable = nullptr;
  TPDAUIEngineElement* pgbProgressBar = nullptr;
  TPDAUIEngineElement* boxMessageVariable = nullptr;
  TPDAUIEngineElement* imgLoading = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
};
