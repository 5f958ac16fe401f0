/*
 * Builds a user control's skin tag and limits how often the control refreshes.
 */
#include "AppWidget.h"

#include "PDAUIEngine.h"

namespace {

constexpr const char* kTagPrefix = "usercontrol/";

}  // namespace

TAppUserControl::TAppUserControl(TWayfenApp* appIn, const char* name) : TAppWidget(appIn) {
  DString tag(kTagPrefix);
  tag << name;
  tagName = tag;
}

bool TAppUserControl::RefreshDue(uint32_t periodMs) {
  const uint32_t now = engine != nullptr ? engine->GetMilliseconds() : 0;
  // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 16 is 32 ms.
  if (m_lastRefresh != 0 && now - m_lastRefresh < periodMs) return false;
  // The clock's zero is kept for "never refreshed".
  m_lastRefresh = now == 0 ? 1 : now;
  return true;
}
