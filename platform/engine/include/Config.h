// The engine configuration: settings kept by name in a store, and the
// setting objects through which the UI reads and writes them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "DString.h"

// Setting values by name (exact case). Values are texts; numbers are kept as
// their decimal text. Any thread.
class TConfigStore {
 public:
  TConfigStore();
  ~TConfigStore();
  TConfigStore(const TConfigStore&) = delete;
  TConfigStore& operator=(const TConfigStore&) = delete;

  // The engine's own configuration; lives for the whole process.
  static TConfigStore& Global();

  // False, with value untouched, when the setting is not stored.
  bool Get(const char* key, DString& value) const;
  // False, the store unchanged, when the change would take the store's file
  // past its limit.
  bool Set(const char* key, const char* value);
  bool Set(const char* key, int32_t value);
  void Remove(const char* key);
  void Clear();
  // Every setting, ordered by name.
  std::map<std::string, std::string> Snapshot() const;
  // The settings become exactly these.
  void ReplaceAll(std::map<std::string, std::string> values);

  // The store is kept in a file of at most maxBytes, of which fixedBytes
  // are not settings (a header, a seal): a change that would take the file
  // past it is refused, so that the next start reads back what is kept.
  // 0, the default: no limit.
  void SetLimit(size_t maxBytes, size_t fixedBytes);
  size_t Limit() const;

 private:
  struct Values;
  std::unique_ptr<Values> m_values;
};

// One integer or boolean setting. Its value is read from the store on first
// use (or by ReadVal2) and kept; SetValor writes it back. The store must
// outlive the setting.
class TvarConfig {
 public:
  // store: null means the engine's own configuration.
  TvarConfig(const char* key, int32_t defaultValue, TConfigStore* store = nullptr);
  virtual ~TvarConfig();
  TvarConfig(const TvarConfig&) = delete;
  TvarConfig& operator=(const TvarConfig&) = delete;

  // Reads the value from the store: the default when the setting is not
  // stored or is not a whole number. Sets the loaded flag.
  void ReadVal2();
  bool IsLoaded() const { return m_loaded; }
  // The value, read first when not loaded yet.
  int32_t GetValor() const;
  bool IsOn() const { return GetValor() != 0; }
  // Keeps the value and stores it; false, nothing changed, when the store
  // refused it (see TConfigStore::Set).
  bool SetValor(int32_t value);
  const char* Key() const { return m_key.c_str(); }

 private:
  void Load() const;

  std::string m_key;
  int32_t m_default;
  TConfigStore* m_store;
  // Cached reading; a const setting still loads on first use.
  mutable int32_t m_value;
  mutable bool m_loaded = false;
};
