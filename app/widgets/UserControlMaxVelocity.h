// The speed-limit sign: the limit of its field (99 unless a data item sets
// another) while the speed-alert setting is on and a limit is known, its
// labels disabled (their warning style) while the speed (field 21) is above
// the limit. Owned by its parent; the application outlives it.
#pragma once

#include <cstdint>
#include <memory>

#include "AppWidget.h"

class TPageSpeedAlert;
class TWayfenApp;

class TUserControlMaxVelocity : public TAppUserControl {
 public:
  explicit TUserControlMaxVelocity(TWayfenApp* app);
  ~TUserControlMaxVelocity() override;

  void Paint(IDC& dc, int x, int y) override;
  TPDAUIEngineElement* HitTest(int px, int py) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  // Closes the speed warning this sign opened.
  void Detach() override;

  // Reads the fields and sets the labels; run by paint and tick.
  void Update();

  static constexpr int32_t kDefaultField = 99;
  // Below this content height the labels' backgrounds are left out.
  static constexpr int kSmallContent = 43;

  TPDAUIEngineElement* valueLabel = nullptr;
  TPDAUIEngineElement* bigValueLabel = nullptr;
  int32_t limitField = kDefaultField;
  uint8_t shown = 0;
  uint8_t exceeded = 0;
  // The speed warning of alert mode 4 while the limit is exceeded: made by
  // an update and kept here until the next tick opens it, the engine's from
  // then on; closed by the tick that finds the limit kept. The user may
  // close it first: it is looked up on the page stack before each use.
  std::unique_ptr<TPageSpeedAlert> pendingAlert;
  TPageSpeedAlert* alertPage = nullptr;

 protected:
  void OnContentLoaded() override;

 private:
  // The warning page while it is on the engine's page stack, else null.
  TPageSpeedAlert* OpenAlert() const;
  void ForgetAlert();
  static constexpr int kAlertPage = 4;
  static constexpr uint32_t kAlertTickMs = 250;
};
