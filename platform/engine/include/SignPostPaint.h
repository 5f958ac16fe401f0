// A road-sign picture of a text: a plate with a frame, the text word-
// wrapped inside it. NewSignPost lays the sign out (and, when given a
// bitmap, draws it there); Pinta draws it into a drawing context.
//
// Sizes: the font size is in unscaled pixels and is multiplied by the
// configured interface scale ("UIScale"), the way the rest of the engine's
// text follows it; the width and the inner padding are target pixels.
#pragma once

#include <cstdint>

#include "ColorIG.h"
#include "DString.h"
#include "FontIG.h"
#include "PalabrasStr.h"
#include "RectIG.h"

class IDC;
class TDibIG;

class TSignPostPaint {
 public:
  // Builds the sign of text: its lines are broken to fit maxWidth pixels,
  // plate and padding included; the sign is as wide as its widest line
  // needs. bitmap (optional, not owned) is re-created at the sign's size,
  // 32 bits with alpha, clear around the sign, and the sign is drawn into
  // it on the context's background colour. False, with an empty sign, for
  // an empty text or a width with no room; false too when the bitmap
  // could not be made (the layout stays).
  bool NewSignPost(IDC& dc, const DString& text, TDibIG* bitmap, int size, bool bold,
                   TColorIG colour, int maxWidth, int innerPadding);
  // Draws the sign with its top-left corner at origin: the plate filled
  // with the context's background colour when opaque, the frame and the
  // text in colour, at most maxLines lines (0 or less: all), centred
  // lines when centred. A font or padding other than the ones it was
  // built with lays it out again first. The context's font, colours,
  // background mode, pen and brush are as before afterwards.
  void Pinta(IDC& dc, const TPointIG& origin, bool opaque, bool centred, int size, bool bold,
             TColorIG colour, int maxLines, int innerPadding);

  // The whole sign (every line), in pixels; 0 x 0 when empty.
  int Width() const { return m_ancho; }
  int Height() const { return m_alto; }
  int NumLineas() const { return m_numLineas; }
  // The height the sign takes with at most lines lines (0 or less: all):
  // the lines and the inner padding (at least the frame above and below).
  int HeightFor(int lines) const;
  const DString& Texto() const { return m_texto; }

 private:
  void Construye(IDC& dc, int size, bool bold, int innerPadding);
  void Dibuja(IDC& dc, const TPointIG& origin, bool opaque, bool centred, TColorIG colour,
              int maxLines);
  int MargenLado() const;
  int MargenVertical() const;

  int m_ancho = 0;
  int m_alto = 0;
  DString m_texto;  // as given
  DString m_utf8;   // the text the lines come from
  int m_numLineas = 0;
  int m_anchoMax = 0;  // the width given to NewSignPost
  TPalabrasStr m_palabras;
  // The padding and line height the layout was made with; both zero for an
  // empty sign.
  int32_t m_padding = 0;
  int32_t m_altoLinea = 0;
  TFontIG m_font;
};
