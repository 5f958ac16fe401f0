#include "PDAUIEngineElementAutoHideBox.h"

TPDAUIEngineElementAutoHideBox::TPDAUIEngineElementAutoHideBox() {
  tagName = "autohidebox";
  visible = false;
  timerInterval = 1000;
}

void TPDAUIEngineElementAutoHideBox::OnTimer(uint32_t, uint32_t) {
  StopTimer();
  SetVisible(false);
}
