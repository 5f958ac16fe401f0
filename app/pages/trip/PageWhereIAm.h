// Where the user is: a small map on the current position with its address
// and coordinates.
#pragma once

#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TGadgetVisor2D;

class TPageWhereIAm : public TAppPage {
 public:
  // The map view's display mode while a page shows one place.
  static constexpr int kPlaceDisplayMode = 20;

  explicit TPageWhereIAm(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageWhereIAm> kEvents[];

  void Cancel(TPDAUIEngineCommand&);
  // Fills the labels from the engine's current place; nothing without one.
  void ShowCurrentPlace(TPDAUIEngineCommand&);

  TPDAUIEngineElement* boxVisor2D = nullptr;
  TPDAUIEngineElement* lblCurrentAddress = nullptr;
  TPDAUIEngineElement* lblCoordinates = nullptr;
  // Owned by boxVisor2D.
  TGadgetVisor2D* m_map = nullptr;
};
