// The application's periodic work, called at each refresh of the map page.
#include <cstdint>

#include "ComandasZuntemap.h"
#include "FitxUtils.h"
#include "PDAUIEngine.h"
#include "StringNomFitx.h"
#include "VisorPocket.h"
#include "WayfenApp.h"

namespace {

bool Elapsed(uint32_t now, uint32_t then, uint32_t interval) {
  return now - then > interval;
}

// A warning ran within the interval before now (a time of 0: never ran).
bool RanWithin(uint32_t last, uint32_t now, uint32_t interval) {
  return last != 0 && now - last <= interval;
}

bool FolderLow(const DString& folder) {
  uint64_t freeKb = 0;
  return folder.Length() > 0 && TFitxUtils::Disk_Free(folder, freeKb) && freeKb < 4096;
}

}  // namespace

int TWayfenApp::OnTimerBeat() {
  TConfig& config = engineInterface.Config();
  const bool refreshed = engineInterface.Actu_Pantalla();
  const uint32_t now = uiEngine->GetMilliseconds();
  // The first check comes at the first refresh, so that the program wakes
  // up after dusk in the night look at once rather than switching under the
  // user a moment later.
  if (config.autoDayNight.IsOn() && refreshed && !uiEngine->screenOff &&
      (!m_dayNightChecked || Elapsed(now, m_lastDayNightCheck, fastDayNightCheck ? 500 : 2000))) {
    m_dayNightChecked = true;
    m_lastDayNightCheck = now;
    CheckDayNight();
  }
  if (!alarmsOff) engineInterface.Comprobar_Alarmas();
  CheckBattery();
  CheckDiskSpace();
  return engineInterface.OnTimerBeat();
}

void TWayfenApp::CheckDayNight() {
  TValCampo value;
  const int state = static_cast<int>(engineInterface.Retorna_Val_Campo_Global(348, value, false, false) + 0.1);
  if (state == 0) return;
  fastDayNightCheck = state == 3 ? 1 : 0;
  // Dawn or dusk switches the look; in between, the look stays as it is,
  // the user's own choice of day or night included.
  const int light = state == 1 ? 0 : 1;
  const bool lightChanged = light != m_lastLight;
  m_lastLight = light;
  const bool night = engineInterface.Config().nightMode.IsOn();
  if (!lightChanged || night == (light == 1)) return;
  // The map view switches night mode: 0 day, 1 or 2 night.
  if (engineInterface.visor != nullptr) {
    TCommandZuntemapadv switchMode(129);
    switchMode.argumento << (state - 1);
    engineInterface.visor->EjecutaComanda(switchMode);
  }
  ApplyDayNightLook();
}

void TWayfenApp::ApplyDayNightLook() {
  TConfig& config = engineInterface.Config();
  ApplySkin();
  OnLanguageChanged();
  // The brightness the user set for the new light.
  uiEngine->SetBrightness(config.nightMode.IsOn() ? config.nightBrightness.GetValor()
                                                 : config.dayBrightness.GetValor());
}

void TWayfenApp::CheckBattery() {
  const uint32_t now = uiEngine->GetMilliseconds();
  if (m_batteryChecked && !Elapsed(now, m_lastBatteryCheck, 1999)) return;
  m_batteryChecked = true;
  m_lastBatteryCheck = now;
  TConfig& config = engineInterface.Config();
  if (config.batteryWatchOff.IsOn()) return;
  const uint8_t wasOnPower = onExternalPower;
  TValCampo value;
  const double level = engineInterface.Retorna_Val_Campo_Global(98, value, false, false);
  if (level < 0) {
    onExternalPower = 1;
    batteryLowLatch = 0;
  } else if (level <= 10) {
    onExternalPower = 0;
    if (!batteryLowLatch) {
      batteryLowLatch = 1;
      if (!RanWithin(lastBatteryLowTime, now, 120000)) {
        lastBatteryLowTime = now;
        ExecuteAppCommand(kCmdBatteryLow, nullptr, -1, nullptr);
      }
    }
  } else {
    onExternalPower = 0;
    batteryLowLatch = 0;
  }
  if (wasOnPower && !onExternalPower && config.warnPowerLoss.IsOn()) {
    ExecuteAppCommand(kCmdPowerLost, nullptr, -1, nullptr);
  }
}

void TWayfenApp::CheckDiskSpace() {
  const uint32_t now = uiEngine->GetMilliseconds();
  if (m_diskChecked && !Elapsed(now, m_lastDiskCheck, 59999)) return;
  m_diskChecked = true;
  m_lastDiskCheck = now;
  TStringNomFitx appData;
  appData.Set_Path_AppData();
  const bool low = FolderLow(appData.npath().Length() > 0 ? appData.npath() : appData) ||
                   FolderLow(engineInterface.Config().dataFolder.GetValor());
  if (!low) {
    diskLowLatch = 0;
    return;
  }
  if (diskLowLatch) {
    diskLowLatch = 0;
    return;
  }
  diskLowLatch = 1;
  if (RanWithin(lastDiskLowTime, now, 3600000)) return;
  lastDiskLowTime = now;
  const DString text = engineInterface.Get_Idioma_Menu(357);
  ExecuteAppCommand(kCmdLowStorage, nullptr, -1, text.Get_str());
}
