// The speed controls: the current speed in a label, red while a speed limit
// is known (the small one) or exceeded (the large one), with the unit in
// the hosting data item's units label. They read the engine's fields at
// paint time and keep no timer. Owned by their box; the application
// outlives them.
#pragma once

#include "AppWidget.h"

class TWayfenApp;

// What both speed controls share: the child "lblValue" of their skin file.
class TUserControlSpeed : public TAppUserControl {
 public:
  // Null when the skin has none.
  TPDAUIEngineElement* valueLabel = nullptr;

 protected:
  TUserControlSpeed(TWayfenApp* app, const char* name);
  void OnContentLoaded() override;
};

class TUserControlVelocity : public TUserControlSpeed {
 public:
  explicit TUserControlVelocity(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;
  // The speed written in the font of the field that shows it, as the other
  // fields' values are (still not bold on the data page).
  void TakeFontOf(const TPDAUIEngineElement& field);

 protected:
  // The label is not bold on the data page.
  void OnContentLoaded() override;

 private:
  void LightOnDataPage();
};

class TUserControlVelocityBig : public TUserControlSpeed {
 public:
  explicit TUserControlVelocityBig(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;
};

namespace widgets {
// The speed's colour for a value state: 1 the limit's red, other non-zero
// states blue; false for state 0 (the label's own colour).
bool SpeedStateColour(int state, TColorIG& colour);
}  // namespace widgets
