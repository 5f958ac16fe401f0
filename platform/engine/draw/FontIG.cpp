/*
 * Describes a font by name, size and two style flags; fonts compare equal whatever the letter case
 * of their names.
 */
#include "FontIG.h"

TFontIG::TFontIG(const char* name, int size, bool bold, bool italic)
    : m_name(name), m_size(size), m_bold(bold), m_italic(italic) {}

void TFontIG::Create(const char* name, int size, int style, double scale) {
  m_name = name;
  m_size = static_cast<int>(size * scale);
  // Scaling truncates, so a small positive size could otherwise become 0.
  if (size > 0 && m_size < 1) m_size = 1;
  m_bold = (style & kBold) != 0;
  m_italic = (style & kItalic) != 0;
}

bool TFontIG::operator==(const TFontIG& o) const {
  return m_name.CompareNoCase(o.m_name) == 0 && m_size == o.m_size && m_bold == o.m_bold &&
         m_italic == o.m_italic;
}
