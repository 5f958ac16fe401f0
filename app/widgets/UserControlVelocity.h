// The speed controls: the current speed in a label, red while a speed limit
// is known (the small one) or exceeded (the large one), with the unit in
// the hosting data item's units label. They read the engine's fields at
// paint time and keep no timer. Owned by their box; the application
// outlives them.
#pragma once

#include "elements/PDAUIEngineElementUserControl.h"

class TWayfenApp;

class TUserControlVelocity : public TPDAUIEngineElementUserControl {
 public:
  explicit TUserControlVelocity(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;

  TWayfenApp* app;
  // The child "lblValue"; null when the skin has none.
  TPDAUIEngineElement* valueLabel = nullptr;
};

class TUserControlVelocityBig : public TPDAUIEngineElementUserControl {
 public:
  explicit TUserControlVelocityBig(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;

  TWayfenApp* app;
  TPDAUIEngineElement* valueLabel = nullptr;
};

namespace widgets {
// The speed's colour for a value state: 1 the limit's red, other non-zero
// states blue; false for state 0 (the label's own colour).
bool SpeedStateColour(int state, TColorIG& colour);
// The units label of a speed control hosted in el: the parent's
// "lblPolivalentDataItemUnits", else its "lblUnits", else the
// grandparent's "lblUnits"; null for none.
TPDAUIEngineElement* SpeedUnitsLabel(TPDAUIEngineElement* el);
}  // namespace widgets
