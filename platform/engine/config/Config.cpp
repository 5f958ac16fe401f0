/*
 * Keeps the settings as key and value texts in memory and gives typed access to single numbers.
 * TConfigStore guards its map with a mutex and counts the bytes its lines would take in the
 * settings file, so that Set can refuse what would not fit. A TvarConfig reads its number from a
 * store on first use and keeps a copy, which ReadVal2 refreshes.
 */
#include "Config.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "ConfigFile.h"

namespace {

// A whole decimal number in 32 bits, nothing around it but blanks.
bool ParseInt32(const char* text, int32_t& value) {
  // Cleared because strtoll reports overflow only through errno. As a result " 12 " gives 12,
  // while "12 3" and "2147483648" are refused.
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text, &end, 10);
  if (end == text || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != 0) return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

// The engine's settings are kept in the settings file: nothing is kept that
// its next start could not read back.
TConfigStore& LimitedToTheSettingsFile(TConfigStore& store) {
  store.SetLimit(TConfigFile::kMaxBytes, TConfigFile::HeaderBytes());
  return store;
}

}  // namespace

struct TConfigStore::Values {
  std::mutex mutex;
  std::map<std::string, std::string> byKey;
  // The bytes of the settings' lines in the file, kept as they change.
  size_t lineBytes = 0;
  // Zero means no limit. fixedBytes is the part of the file that is there whatever the settings
  // are.
  size_t maxBytes = 0;
  size_t fixedBytes = 0;

  // The caller must hold the mutex, as ReplaceAll does.
  void CountAll() {
    lineBytes = 0;
    for (const auto& setting : byKey) lineBytes += TConfigFile::LineBytes(setting.first, setting.second);
  }
};

TConfigStore::TConfigStore() : m_values(std::make_unique<Values>()) {}

TConfigStore::~TConfigStore() = default;

TConfigStore& TConfigStore::Global() {
  static TConfigStore store;
  // A second static, so that the limit is set exactly once, before the first caller gets the
  // store.
  static TConfigStore& limited = LimitedToTheSettingsFile(store);
  return limited;
}

bool TConfigStore::Get(const char* key, DString& value) const {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  const auto it = m_values->byKey.find(key != nullptr ? key : "");
  if (it == m_values->byKey.end()) return false;
  value = it->second.c_str();
  return true;
}

bool TConfigStore::Set(const char* key, const char* value) {
  const std::string name = key != nullptr ? key : "";
  const std::string text = value != nullptr ? value : "";
  std::lock_guard<std::mutex> lock(m_values->mutex);
  Values& values = *m_values;
  const auto it = values.byKey.find(name);
  const size_t before = it != values.byKey.end() ? TConfigFile::LineBytes(name, it->second) : 0;
  const size_t after = TConfigFile::LineBytes(name, text);
  const size_t lines = values.lineBytes - before + after;
  // With a limit of 100, 20 fixed bytes and 70 in lines, growing a line from 10 to 25 would make
  // 105 and is refused. A line that does not grow is always accepted, even above the limit, so an
  // overfull store can still be reduced.
  if (values.maxBytes > 0 && after > before && values.fixedBytes + lines > values.maxBytes) return false;
  values.byKey[name] = text;
  values.lineBytes = lines;
  return true;
}

bool TConfigStore::Set(const char* key, int32_t value) {
  return Set(key, std::to_string(value).c_str());
}

void TConfigStore::Remove(const char* key) {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  const auto it = m_values->byKey.find(key != nullptr ? key : "");
  if (it == m_values->byKey.end()) return;
  m_values->lineBytes -= TConfigFile::LineBytes(it->first, it->second);
  m_values->byKey.erase(it);
}

void TConfigStore::Clear() {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  m_values->byKey.clear();
  m_values->lineBytes = 0;
}

std::map<std::string, std::string> TConfigStore::Snapshot() const {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  return m_values->byKey;
}

// Takes the values without checking the limit; only a later Set that makes a line longer is
// refused.
void TConfigStore::ReplaceAll(std::map<std::string, std::string> values) {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  m_values->byKey = std::move(values);
  m_values->CountAll();
}

void TConfigStore::SetLimit(size_t maxBytes, size_t fixedBytes) {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  m_values->maxBytes = maxBytes;
  m_values->fixedBytes = fixedBytes;
}

size_t TConfigStore::Limit() const {
  std::lock_guard<std::mutex> lock(m_values->mutex);
  return m_values->maxBytes;
}

// Reads nothing yet. The store is not owned and must outlive this object; null picks the global
// one.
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

// The store goes first: if it refuses, the copy here stays unchanged too.
bool TvarConfig::SetValor(int32_t value) {
  if (!m_store->Set(m_key.c_str(), value)) return false;
  m_value = value;
  m_loaded = true;
  return true;
}

// A missing or unreadable number gives the default. m_loaded is set even then, so GetValor does
// not ask again.
void TvarConfig::Load() const {
  DString text;
  int32_t value = m_default;
  if (!m_store->Get(m_key.c_str(), text) || !ParseInt32(text.Get_str(), value)) value = m_default;
  m_value = value;
  m_loaded = true;
}
