// The speed-limit sign: the limit of its field (99 unless a data item sets
// another) while the speed-alert setting is on and a limit is known, its
// labels disabled (their warning style) while the speed (field 21) is above
// the limit. Owned by its parent; the application outlives it.
#pragma once

#include <cstdint>

#include "elements/PDAUIEngineElementUserControl.h"

class TWayfenApp;

class TUserControlMaxVelocity : public TPDAUIEngineElementUserControl {
 public:
  explicit TUserControlMaxVelocity(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;
  TPDAUIEngineElement* HitTest(int px, int py) override;
  void OnTimer(uint32_t interval, uint32_t now) override;

  // Reads the fields and sets the labels; run by paint and tick.
  void Update();

  static constexpr int32_t kDefaultField = 99;
  // Below this content height the labels' backgrounds are left out.
  static constexpr int kSmallContent = 43;

  TWayfenApp* app;
  TPDAUIEngineElement* valueLabel = nullptr;
  TPDAUIEngineElement* bigValueLabel = nullptr;
  int32_t limitField = kDefaultField;
  uint8_t shown = 0;
  uint8_t exceeded = 0;
};
