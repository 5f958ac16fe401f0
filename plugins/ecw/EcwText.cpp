#include "EcwText.h"

#include <cstdio>

namespace {

// Formatted pieces go through a buffer of this size; the formats used here
// never come near it.
constexpr size_t kFormatBuffer = 1000;

}  // namespace

TEcwText& TEcwText::operator<<(const char* text) {
  if (text) m_text += text;
  return *this;
}

TEcwText& TEcwText::operator<<(int32_t value) {
  char buffer[kFormatBuffer];
  std::snprintf(buffer, sizeof buffer, "%d", value);
  m_text += buffer;
  return *this;
}

TEcwText& TEcwText::operator<<(double value) {
  char buffer[kFormatBuffer];
  if (m_decimals < 0) {
    std::snprintf(buffer, sizeof buffer, "%lf", value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.*lf", static_cast<int>(m_decimals), value);
  }
  m_text += buffer;
  return *this;
}
