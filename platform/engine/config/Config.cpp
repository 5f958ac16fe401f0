#include "Config.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

namespace {

// A whole decimal number in 32 bits, nothing around it but blanks.
bool ParseInt32(const char* text, int32_t& value) {
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text, &end, 10);
  if (end == text || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != 0) return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

}  // namespace

struct TConfigStore::Values {
  std::mutex mutex;
  std::map<std::string, std::string> byKey;
};

TConfigStore::TConfigStore() : m_values(std::make_unique<Values>()) {}

TConfigStore::~TConfigStore() = default;

TConfigStore& TConfigStore::Global() {
  static TConfigStore store;
  return store;
}

bool TConfigStore::Get(const char* key, DString& value) const {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  const auto it = m_values->byKey.find(key != nullptr ? key : "");
  if (it == m_values->byKey.end()) return false;
  value = it->second.c_str();
  return true;
}

void TConfigStore::Set(const char* key, const char* value) {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  m_values->byKey[key != nullptr ? key : ""] = value != nullptr ? value : "";
}

void TConfigStore::Set(const char* key, int32_t value) {
  Set(key, std::to_string(value).c_str());
}

void TConfigStore::Remove(const char* key) {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  m_values->byKey.erase(key != nullptr ? key : "");
}

void TConfigStore::Clear() {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  m_values->byKey.clear();
}

std::map<std::string, std::string> TConfigStore::Snapshot() const {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  return m_values->byKey;
}

void TConfigStore::ReplaceAll(std::map<std::string, std::string> values) {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  m_values->byKey = std::move(values);
}

TvarConfig::TvarConfig(const char* key, int32_t defaultValue, TConfigStore* store)
    : m_key(key != nullptr ? key : ""),
      m_default(defaultValue),
      m_store(store != nullptr ? store : &TConfigStore::Global()),
      m_value(defaultValue) {}

TvarConfig::~TvarConfig() = default;

void TvarConfig::ReadVal2() {
  Load();
}

int32_t TvarConfig::GetValor() const {
  if (!m_loaded) Load();
  return m_value;
}

void TvarConfig::SetValor(int32_t value) {
  m_value = value;
  m_loaded = true;
  m_store->Set(m_key.c_str(), value);
}

void TvarConfig::Load() const {
  DString text;
  int32_t value = m_default;
  if (!m_store->Get(m_key.c_str(), text) || !ParseInt32(text.Get_str(), value)) value = m_default;
  m_value = value;
  m_loaded = true;
}
