// A system font as a plain value: what a font description asks for. The
// engine's text drawing looks the face up by these values.
#pragma once

#include "DString.h"

class TFontIG {
 public:
  // Style bits of Create.
  static constexpr int kBold = 1;
  static constexpr int kItalic = 2;

  TFontIG() = default;
  TFontIG(const char* name, int size, bool bold = false, bool italic = false);

  // Sets every field: size = trunc(size x scale), at least 1 when size > 0.
  void Create(const char* name, int size, int style = 0, double scale = 1.0);

  const DString& Name() const { return m_name; }
  int Size() const { return m_size; }
  bool Bold() const { return m_bold; }
  bool Italic() const { return m_italic; }
  bool IsEmpty() const { return m_name.IsEmpty(); }
  // Same name (ignoring case), size, bold and italic.
  bool operator==(const TFontIG& o) const;

 private:
  DString m_name;
  int m_size = 0;
  bool m_bold = false;
  bool m_italic = false;
};
