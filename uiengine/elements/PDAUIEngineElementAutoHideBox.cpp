/*
 * Starts hidden with a one-second interval; the first timer call stops the timer and hides the
 * box.
 */
#include "PDAUIEngineElementAutoHideBox.h"

TPDAUIEngineElementAutoHideBox::TPDAUIEngineElementAutoHideBox() {
  static const DString kTag = DString::Interned("autohidebox");
  tagName = kTag;
  visible = false;
  timerInterval = 1000;
}

void TPDAUIEngineElementAutoHideBox::OnTimer(uint32_t, uint32_t) {
  StopTimer();
  SetVisible(false);
}
