// The words of a text placed in lines of a given width, as the engine's
// own pictures (signposts, chat bubbles) lay out their text: lines break
// at line feeds and between words, and a word wider than the whole width
// is cut between its characters. Widths are those of the drawing
// context's text (IDC::DrawTextA) in the font given.
#pragma once

#include <vector>

#include "DString.h"

class IDC;
class TFontIG;

class TPalabrasStr {
 public:
  // Longer texts are cut to this many bytes, and no more lines are made
  // than kMaxLineas; hostile texts cost bounded work.
  static constexpr int kMaxBytes = 16384;
  static constexpr int kMaxLineas = 256;

  // Lays out UTF-8 text (null: none) in lines at most width pixels wide;
  // the number of lines. A width below 1 gives no lines.
  int Parte(IDC& dc, const TFontIG& font, const char* text, int width);
  void Clear();

  int NumLineas() const { return static_cast<int>(m_lineas.size()); }
  // Empty outside 0 .. NumLineas() - 1.
  DString Linea(int index) const;
  // The widest line, in pixels.
  int AnchoMax() const { return m_anchoMax; }

  // Text measures in font: a UTF-8 text's width (length bytes, -1: up to
  // its terminator) and the height of one line (never below 1).
  static int Ancho(IDC& dc, const TFontIG& font, const char* text, int length = -1);
  static int AltoLinea(IDC& dc, const TFontIG& font);

 private:
  void ParteParrafo(IDC& dc, const TFontIG& font, const char* text, int length, int width);
  void CortaPalabra(IDC& dc, const TFontIG& font, const char*& word, int& length, int width);
  bool Lleno() const { return NumLineas() >= kMaxLineas; }
  void Anyade(const char* text, int length, int ancho);

  std::vector<DString> m_lineas;
  int m_anchoMax = 0;
};
