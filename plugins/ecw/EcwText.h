// The ECW plug-in's own small text type: appends texts, integers ("%d") and
// doubles rounded to its number of decimals ("%.<n>lf", or "%lf" when the
// number is negative). It grows as needed.
#pragma once

#include <cstdint>
#include <string>

class TEcwText {
 public:
  TEcwText() = default;
  explicit TEcwText(const char* text) : m_text(text ? text : "") {}

  void SetDecimals(int8_t decimals) { m_decimals = decimals; }
  TEcwText& operator<<(const char* text);
  TEcwText& operator<<(int32_t value);
  TEcwText& operator<<(double value);

  const char* c_str() const { return m_text.c_str(); }
  size_t size() const { return m_text.size(); }

 private:
  std::string m_text;
  int8_t m_decimals = 1;
};
