// The engine's recent destinations as a list: "ok" goes to the chosen one
// (mode 0) or hands it back to the opener (mode 1).
#pragma once

#include "PlaceListPage.h"

class TPageMenuHistoric : public TPlaceListPage {
 public:
  TPageMenuHistoric(TWayfenApp* app, int mode);

  // Down and up move the selection, wrapping round.
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageMenuHistoric> kEvents[];

  void Fill();
  void FocusOnLoad(TPDAUIEngineCommand&);
  void Ok(TPDAUIEngineCommand&);

  TPDAUIEngineElement* lblTitle = nullptr;
};
