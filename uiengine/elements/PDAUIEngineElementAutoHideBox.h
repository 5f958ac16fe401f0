// A box that hides itself when its timer fires. Showing it and starting its
// timer is the user's business; it then hides after timerInterval ms.
#pragma once

#include "PDAUIEngineElementBox.h"

class TPDAUIEngineElementAutoHideBox : public TPDAUIEngineElementBox {
 public:
  TPDAUIEngineElementAutoHideBox();

  void OnTimer(uint32_t interval, uint32_t now) override;
};
