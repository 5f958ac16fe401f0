/*
 * Holds the device state the engine works with: volume, mute, brightness and battery as plain
 * members behind one mutex. Sounds are noted in a list for Sounds to return, and the screen's
 * power is read from and written to zw_display.
 */
#include "EngineDevice.h"

#include <algorithm>

#include "zw_display.h"

TEngineDevice& TEngineDevice::Global() {
  static TEngineDevice device;
  return device;
}

bool TEngineDevice::PlaySound(const char* file, int kind) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_mute || file == nullptr || file[0] == 0) return false;
  // Entries read "kind:file", so kind 2 with beep.wav is kept as "2:beep.wav". Muted or nameless
  // requests are refused above and leave no entry.
  m_sounds.push_back(std::to_string(kind) + ":" + file);
  return true;
}

void TEngineDevice::SetVolume(int volume) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_volume = std::clamp(volume, 0, 100);
}

int TEngineDevice::GetVolume() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_volume;
}

void TEngineDevice::SetMute(bool mute) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_mute = mute;
}

bool TEngineDevice::GetMute() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_mute;
}

void TEngineDevice::SetBrightness(int brightness) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_brightness = std::clamp(brightness, 0, 100);
}

int TEngineDevice::GetBrightness() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_brightness;
}

// The video power is the display's own: what the user sees goes dark with it.
bool TEngineDevice::WakeUpClick() {
  std::lock_guard<std::mutex> lock(m_lock);
  // True is answered only for a click that lit a dark screen. Test and switch share the lock, so
  // two clicks at once are not both counted as waking it.
  if (zw_display::ScreenPower()) return false;
  zw_display::SetScreenPower(true);
  ++m_wakeUps;
  return true;
}

void TEngineDevice::SetVideoPower(bool on) {
  zw_display::SetScreenPower(on);
}

bool TEngineDevice::GetVideoPower() const {
  return zw_display::ScreenPower();
}

void TEngineDevice::SetBattery(int level) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Unlike volume and brightness, negative levels are kept: -150 becomes -100, not 0.
  m_battery = std::clamp(level, -100, 100);
}

int TEngineDevice::GetBattery() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_battery;
}

std::vector<std::string> TEngineDevice::Sounds() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_sounds;
}

int TEngineDevice::WakeUps() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_wakeUps;
}

void TEngineDevice::Reset() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_volume = 80;
  m_mute = false;
  m_brightness = 100;
  m_battery = 80;
  m_wakeUps = 0;
  m_sounds.clear();
  // The display is not part of this object, so it has to be switched back on separately.
  zw_display::SetScreenPower(true);
}
