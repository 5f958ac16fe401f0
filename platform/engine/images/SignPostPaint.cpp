#include "SignPostPaint.h"

#include <algorithm>

#include "ConfigSettings.h"
#include "DibIG.h"
#include "EstadoDC.h"
#include "IDC.h"

namespace {

using zw_pictures::Suma;

constexpr int kTamanyoDefecto = 16;
constexpr int kMaxFuente = 512;
constexpr int kMaxPadding = 256;

// The sign's font size in pixels: the size given (unscaled) times the
// interface scale of the configuration.
int PixelesFuente(int size) {
  const TdoubleConfig uiScale("UIScale", 1.0);
  const double scale = zw_pictures::EscalaSegura(uiScale.GetValor());
  const double pixels = (size > 0 ? std::min(size, kMaxFuente) : kTamanyoDefecto) * scale;
  return std::clamp(static_cast<int>(pixels + 0.5), 1, kMaxFuente);
}

int Borde(const TFontIG& font) {
  return std::max(1, font.Size() / 12);
}

int Radio(const TFontIG& font) {
  return std::max(2, font.Size() / 3);
}

}  // namespace

bool TSignPostPaint::NewSignPost(IDC& dc, const DString& text, TDibIG* bitmap, int size, bool bold,
                                 TColorIG colour, int maxWidth, int innerPadding) {
  m_texto = text;
  m_utf8 = text;
  m_utf8.ConvertCodepage(65001);
  m_anchoMax = std::max(0, maxWidth);
  Construye(dc, size, bold, innerPadding);
  if (m_numLineas == 0) return false;
  if (bitmap == nullptr) return true;
  if (!bitmap->Crea(m_ancho, -m_alto, 32)) return false;
  bitmap->SetAllPixels(TColorIG(0, 0, 0, 0));
  IDC picture(bitmap);
  picture.SetBkColor(dc.GetBkColor());
  Dibuja(picture, TPointIG(0, 0), true, false, colour, 0);
  bitmap->SetTieneAlphas(true);
  return true;
}

void TSignPostPaint::Pinta(IDC& dc, const TPointIG& origin, bool opaque, bool centred, int size,
                           bool bold, TColorIG colour, int maxLines, int innerPadding) {
  const bool sameFont = PixelesFuente(size) == m_font.Size() && bold == m_font.Bold();
  if (!sameFont || std::clamp(innerPadding, 0, kMaxPadding) != m_padding)
    Construye(dc, size, bold, innerPadding);
  if (m_numLineas == 0) return;
  Dibuja(dc, origin, opaque, centred, colour, maxLines);
}

int TSignPostPaint::HeightFor(int lines) const {
  if (m_numLineas == 0) return 0;
  const int shown = lines > 0 ? std::min(lines, m_numLineas) : m_numLineas;
  return Suma(static_cast<long long>(shown) * m_altoLinea, 2LL * MargenVertical());
}

// The layout of the text kept in m_utf8 at the width kept in m_anchoMax.
void TSignPostPaint::Construye(IDC& dc, int size, bool bold, int innerPadding) {
  m_font = TFontIG("arial", PixelesFuente(size), bold);
  m_padding = std::clamp(innerPadding, 0, kMaxPadding);
  m_palabras.Clear();
  m_numLineas = m_ancho = m_alto = m_altoLinea = 0;
  if (m_utf8.IsEmpty() || m_anchoMax <= 0) return;
  const int room = std::max(1, m_anchoMax - 2 * MargenLado());
  m_numLineas = m_palabras.Parte(dc, m_font, m_utf8.Get_str(), room);
  m_altoLinea = TPalabrasStr::AltoLinea(dc, m_font);
  m_ancho = std::min(m_anchoMax, Suma(m_palabras.AnchoMax(), 2LL * MargenLado()));
  m_alto = HeightFor(0);
}

void TSignPostPaint::Dibuja(IDC& dc, const TPointIG& origin, bool opaque, bool centred,
                            TColorIG colour, int maxLines) {
  zw_pictures::TEstadoDC keep(dc);
  const int left = Suma(origin.x, 0), top = Suma(origin.y, 0);  // kept where sums cannot overflow
  const TRectIG sign(left, top, Suma(left, m_ancho), Suma(top, HeightFor(maxLines)));
  const int border = Borde(m_font);
  if (opaque) {
    dc.SetBrush(dc.GetBkColor());
    dc.Rectangle_Arrodonit(sign, Radio(m_font));
  }
  dc.SetPen(colour, border);
  dc.Rectangle_Arrodonit_Vacio(sign, Radio(m_font));

  TRectIG inside = sign;
  inside.Inflate(-border, -border);
  dc.PushClipRect(inside);
  dc.SetFont(&m_font);
  dc.SetTextColor(colour);
  dc.SetBkMode(IDC::kBkTransparent);
  const int shown = maxLines > 0 ? std::min(maxLines, m_numLineas) : m_numLineas;
  const uint32_t flags = IDC::kDtSingleLine | IDC::kDtNoClip | (centred ? IDC::kDtCenter : IDC::kDtLeft);
  for (int i = 0; i < shown; ++i) {
    const int lineTop = Suma(Suma(sign.top, MargenVertical()), static_cast<long long>(i) * m_altoLinea);
    TRectIG line(Suma(sign.left, MargenLado()), lineTop, Suma(sign.right, -MargenLado()),
                 Suma(lineTop, m_altoLinea));
    const DString text = m_palabras.Linea(i);
    dc.DrawTextA(text.Get_str(), text.Length(), line, flags);
  }
  dc.PopClipRect();
}

// From the sign's side to its text: the frame, two pixels and the inner
// padding.
int TSignPostPaint::MargenLado() const {
  return Borde(m_font) + 2 + m_padding;
}

// Above and below the lines: half the inner padding each, so that a sign
// of n lines is n lines and the padding high, as the controls that show it
// reserve; never less than the frame.
int TSignPostPaint::MargenVertical() const {
  return std::max(Borde(m_font), (m_padding + 1) / 2);
}
