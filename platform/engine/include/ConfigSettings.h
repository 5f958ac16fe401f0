// The setting kinds besides TvarConfig, all over a TConfigStore (null: the
// engine's own configuration); the store must outlive the setting. Those
// derived from TvarConfig keep the value read on first use, as it does; the
// text and real settings read the store at every call.
#pragma once

#include <cstdint>
#include <string>

#include "Config.h"
#include "DString.h"
#include "Vectors.h"

// A switch: a stored whole number, non-zero meaning on.
class TboolConfig : public TvarConfig {
 public:
  TboolConfig(const char* key, bool defaultValue, TConfigStore* store = nullptr)
      : TvarConfig(key, defaultValue ? 1 : 0, store) {}
  void SetValor(bool on) { TvarConfig::SetValor(on ? 1 : 0); }
};

// A whole number within [minimum, maximum]; a stored value outside it reads
// as the default, so a damaged file cannot select a choice that does not exist.
class TintConfigRtng : public TvarConfig {
 public:
  TintConfigRtng(const char* key, int32_t defaultValue, int32_t minimum, int32_t maximum,
                 TConfigStore* store = nullptr);
  int32_t GetValor() const;
  // Values outside the range are refused (false, nothing stored).
  bool SetValor(int32_t value);

 private:
  int32_t m_minimum;
  int32_t m_maximum;
  int32_t m_fallback;
};

// The vehicle profile of the route calculation: 0 to 3.
class TintConfigRtngMode : public TintConfigRtng {
 public:
  TintConfigRtngMode(const char* key, int32_t defaultValue, TConfigStore* store = nullptr)
      : TintConfigRtng(key, defaultValue, 0, 3, store) {}
};

// A text setting.
class TstringConfig {
 public:
  TstringConfig(const char* key, const char* defaultValue, TConfigStore* store = nullptr);
  virtual ~TstringConfig();
  TstringConfig(const TstringConfig&) = delete;
  TstringConfig& operator=(const TstringConfig&) = delete;

  // The stored text, or the default when none is stored.
  DString GetValor() const;
  // False, nothing changed, when the store refused it.
  bool SetValor(const char* value);
  const char* Key() const { return m_key.c_str(); }

 private:
  std::string m_key;
  std::string m_default;
  TConfigStore* m_store;
};

// A text setting of the route calculation's settings.
class TstringConfigRtng : public TstringConfig {
 public:
  using TstringConfig::TstringConfig;
};

// A real number ("." decimal point); text that is not a finite number reads
// as the default.
class TdoubleConfig {
 public:
  TdoubleConfig(const char* key, double defaultValue, TConfigStore* store = nullptr);
  double GetValor() const;
  // False, nothing changed, when the value is not finite or the store refused it.
  bool SetValor(double value);

 private:
  std::string m_key;
  double m_default;
  TConfigStore* m_store;
};

// A most-recent-first list of texts (recent files, recent localities), kept
// as the settings "<key>0" ... "<key>N-1". Empty entries keep their place.
class TConfigRecent {
 public:
  explicit TConfigRecent(const char* key, int maxEntries = 10, TConfigStore* store = nullptr);
  TConfigRecent(const TConfigRecent&) = delete;
  TConfigRecent& operator=(const TConfigRecent&) = delete;

  // Reads the stored list into recents (always maxEntries entries).
  void ReadRecents();
  // Puts text first; an equal entry (case ignored) moves up instead of being
  // repeated, and the oldest entry falls off. Stored at once.
  void Nuevo_Archivo(const char* text);
  int MaxEntries() const { return m_max; }

  VectorS<DString> recents;

 private:
  std::string m_key;
  int m_max;
  TConfigStore* m_store;
};
