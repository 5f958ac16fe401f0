// The device services the engine drives: sounds, volume, mute, brightness,
// the wake-up click, video power and the battery. Nothing reaches real
// hardware; every request is recorded so that tests can see it, and the
// video power switches the display stand-in's screen. Any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class TEngineDevice {
 public:
  static TEngineDevice& Global();

  // Records the sound; false (not played) while muted or for an empty file.
  bool PlaySound(const char* file, int kind);
  // 0-100; values outside are brought into range.
  void SetVolume(int volume);
  int GetVolume() const;
  void SetMute(bool mute);
  bool GetMute() const;
  // 0-100, or -1 where the device has no brightness control.
  void SetBrightness(int brightness);
  int GetBrightness() const;
  // A key or tap while the screen is off switches it on and is used up:
  // true then. False while the screen is on.
  bool WakeUpClick();
  // The screen's power (zw_display): off, every window shows dark.
  void SetVideoPower(bool on);
  bool GetVideoPower() const;
  // Battery percent; negative while on external power.
  void SetBattery(int level);
  int GetBattery() const;

  // What was played, as "kind:file", oldest first.
  std::vector<std::string> Sounds() const;
  int WakeUps() const;
  // Back to the start state (volume 80, not muted, brightness 100, screen
  // on, battery 80, nothing recorded).
  void Reset();

 private:
  mutable std::mutex m_lock;
  int m_volume = 80;
  bool m_mute = false;
  int m_brightness = 100;
  int m_battery = 80;
  int m_wakeUps = 0;
  std::vector<std::string> m_sounds;
};
