/*
 * Typed settings on top of a TConfigStore, which holds the values as text under a key.
 * TstringConfig and TdoubleConfig ask the store at every read, so a newly loaded configuration
 * shows at once, and give their default when it has nothing usable. A null store means the global
 * one. TConfigRecent spreads a list over numbered keys and keeps a copy in recents, which
 * ReadRecents refreshes.
 */
#include "ConfigSettings.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

TConfigStore* StoreOr(TConfigStore* store) {
  return store != nullptr ? store : &TConfigStore::Global();
}

std::string KeyOr(const char* key) {
  return key != nullptr ? key : "";
}

}  // namespace

TintConfigRtng::TintConfigRtng(const char* key, int32_t defaultValue, int32_t minimum,
                               int32_t maximum, TConfigStore* store)
    : TvarConfig(key, defaultValue, store),
      m_minimum(minimum),
      m_maximum(maximum),
      m_fallback(defaultValue) {}

int32_t TintConfigRtng::GetValor() const {
  const int32_t value = TvarConfig::GetValor();
  // A stored value out of range is replaced, not clamped: with 1 to 10 and default 5, a stored 42
  // reads as 5.
  return value < m_minimum || value > m_maximum ? m_fallback : value;
}

bool TintConfigRtng::SetValor(int32_t value) {
  if (value < m_minimum || value > m_maximum) return false;
  return TvarConfig::SetValor(value);
}

TstringConfig::TstringConfig(const char* key, const char* defaultValue, TConfigStore* store)
    : m_key(KeyOr(key)), m_default(defaultValue != nullptr ? defaultValue : ""), m_store(StoreOr(store)) {}

TstringConfig::~TstringConfig() = default;

DString TstringConfig::GetValor() const {
  DString value;
  if (!m_store->Get(m_key.c_str(), value)) value = m_default.c_str();
  return value;
}

bool TstringConfig::SetValor(const char* value) {
  return m_store->Set(m_key.c_str(), value != nullptr ? value : "");
}

TdoubleConfig::TdoubleConfig(const char* key, double defaultValue, TConfigStore* store)
    : m_key(KeyOr(key)), m_default(defaultValue), m_store(StoreOr(store)) {}

double TdoubleConfig::GetValor() const {
  DString text;
  if (!m_store->Get(m_key.c_str(), text) || text.IsEmpty()) return m_default;
  char* end = nullptr;
  const double value = std::strtod(text.Get_str(), &end);
  // The whole text must be a finite number: "12abc" and "inf" both give the default.
  if (end == text.Get_str() || *end != 0 || !std::isfinite(value)) return m_default;
  return value;
}

bool TdoubleConfig::SetValor(double value) {
  if (!std::isfinite(value)) return false;
  char text[64];
  // 17 significant digits are enough for strtod to give back the very same double.
  snprintf(text, sizeof text, "%.17g", value);
  return m_store->Set(m_key.c_str(), text);
}

TConfigRecent::TConfigRecent(const char* key, int maxEntries, TConfigStore* store)
    : m_key(KeyOr(key)), m_max(maxEntries > 0 ? maxEntries : 1), m_store(StoreOr(store)) {}

void TConfigRecent::ReadRecents() {
  recents.Clear(true);
  for (int i = 0; i < m_max; ++i) {
    DString value;
    m_store->Get((m_key + std::to_string(i)).c_str(), value);
    recents.Insert(value);
  }
}

// Puts text first and drops an entry differing only in case: A, B, C with "b" becomes b, A, C.
void TConfigRecent::Nuevo_Archivo(const char* text) {
  if (text == nullptr || text[0] == 0) return;
  ReadRecents();
  std::vector<std::string> list{text};
  const DString added(text);
  for (int i = 0; i < recents.Count(); ++i) {
    const DString& entry = *recents.At(recents.BaseIndex() + i);
    if (entry.CompareNoCase(added) != 0) list.emplace_back(entry.Get_str());
  }
  // With m_max 3, adding D to A, B, C makes four entries; the loop writes D, A, B, and C drops
  // out.
  for (int i = 0; i < m_max; ++i) {
    const char* value = i < static_cast<int>(list.size()) ? list[i].c_str() : "";
    m_store->Set((m_key + std::to_string(i)).c_str(), value);
  }
  ReadRecents();
}
