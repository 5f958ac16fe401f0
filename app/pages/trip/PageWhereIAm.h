// Where the user is: a small map on the current position with its address
// and coordinates.
#pragma once

#include "PDAUIEngineEventName.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TGadgetVisor2D;

class TPageWhereIAm : public TPDAUIEngineElementPage {
 public:
  // The map view's display mode while a page shows one place.
  static constexpr int kPlaceDisplayMode = 20;

  explicit TPageWhereIAm(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageWhereIAm> kEvents[];

  void Cancel(TPDAUIEngineCommand&);
  // Fills the labels from the engine's current place; nothing without one.
  void ShowCurrentPlace(TPDAUIEngineCommand&);

  TWayfenApp* app;
  TPDAUIEngineElement* boxVisor2D = nullptr;
  TPDAUIEngineElement* lblCurrentAddress = nullptr;
  TPDAUIEngineElement* lblCoordinates = nullptr;
  // Owned by boxVisor2D.
  TGadgetVisor2D* m_map = nullptr;
};
