// The weather panel at the top of the program's map view: the report of
// command 174 while it is asked for, once it is there, or why it failed.
#include <algorithm>
#include <cstdio>

#include "DUString.h"
#include "FontIG.h"
#include "IDC.h"
#include "Idioma.h"
#include "ServicioTiempo.h"
#include "VisorPocket.h"

namespace {

// Used both for the gap between view and panel and for the inset of the text.
constexpr int kMargen = 8;
constexpr int kAltoLinea = 26;
constexpr int kRadio = 10;
constexpr int kPuntosFuente = 18;
const TColorIG kFondoDia(250, 250, 246);
const TColorIG kFondoNoche(32, 38, 44);
const TColorIG kContorno(90, 110, 130);
const TColorIG kTextoDia(24, 30, 36);
const TColorIG kTextoNoche(232, 236, 240);
const TColorIG kTextoError(176, 40, 32);

// A line as it is drawn: in a right-to-left language, in display order and
// against the right edge.
struct TLinea {
  DString texto;
  uint32_t alinea = IDC::kDtLeft;
};
TLinea Visual(const DString& text) {
  TLinea line;
  line.texto = text;
  if (!TIdiomas::Global().GetIdioma_IsRightToLeft()) return line;
  // The text is reversed as wide characters, since reversing bytes would tear multi-byte
  // characters apart.
  DUString wide(text.Get_str(), kDefaultCodepage);
  wide.ReverseFrase();
  line.texto = wide.ToDString();
  line.alinea = IDC::kDtRight;
  return line;
}

void Escribe(IDC& dc, const DString& text, TRectIG& rect) {
  TLinea line = Visual(text);
  dc.DrawTextA(line.texto, rect, IDC::kDtSingleLine | IDC::kDtVCenter | line.alinea);
}

// The panel's first two lines for the report.
void Lineas(const TServicioTiempo::TInforme& informe, DString& first, DString& second) {
  first = TIdiomas::Global().NombreMotor("Weather");
  if (informe.estado == TServicioTiempo::kPidiendo) {
    second = TIdiomas::Global().NombreMotor("Asking the weather server...");
    return;
  }
  if (informe.estado == TServicioTiempo::kFallido) {
    second = informe.error;
    return;
  }
  if (informe.lugar.Length() > 0) first << ": " << informe.lugar;
  char text[64];
  // The literal is split before "C" because C is a hex digit and would be read as part of the \xBA
  // escape.
  std::snprintf(text, sizeof text, "%.0f \xC2\xBA" "C, ", informe.temperatura);
  second = text;
  second << informe.cielo;
  // A negative wind leaves the wind out of the line.
  if (informe.viento >= 0) {
    std::snprintf(text, sizeof text, ", wind %.0f km/h", informe.viento);
    second << text;
  }
}

}  // namespace

void TVisor_ZuntemapPocket::PintaEncima(IDC& dc, const TRectIG& rect) {
  // The photos are painted first, so the panel lies over them, and they appear even without a
  // weather service.
  PintaFotos(dc, rect);
  if (m_tiempo == nullptr) return;
  // One copy of the report serves the whole painting, so state and texts belong together.
  const TServicioTiempo::TInforme informe = m_tiempo->Informe();
  if (informe.estado == TServicioTiempo::kSinInforme) return;
  DString first, second;
  Lineas(informe, first, second);
  const bool noche = ModoNocheActivo();
  const int lines = informe.ayuda.Length() > 0 ? 3 : 2;
  // Two lines make a panel 60 pixels high (2 * 26 + 8), three make 86, cut at the bottom of the
  // view.
  const TRectIG panel(rect.left + kMargen, rect.top + kMargen, rect.right - kMargen,
                      std::min(rect.bottom, rect.top + kMargen + lines * kAltoLinea + kMargen));
  // Leaving here, before the clip is pushed, keeps each PushClipRect paired with its PopClipRect.
  if (panel.Width() <= 2 * kMargen || panel.Height() <= kMargen) return;
  dc.PushClipRect(rect);
  dc.SetBrush(noche ? kFondoNoche : kFondoDia);
  dc.Rectangle_Arrodonit(panel, kRadio);
  dc.SetPen(kContorno, 1);
  dc.Rectangle_Arrodonit_Vacio(panel, kRadio);
  TFontIG font("arial", kPuntosFuente, true);
  dc.SetFont(&font);
  dc.SetBkMode(IDC::kBkTransparent);
  dc.SetTextColor(noche ? kTextoNoche : kTextoDia);
  // Half a margin above the first line leaves the other half below the last: 4 + 52 + 4 = 60.
  TRectIG line(panel.left + kMargen, panel.top + kMargen / 2, panel.right - kMargen, panel.top + kMargen / 2 + kAltoLinea);
  Escribe(dc, first, line);
  line = TRectIG(line.left, line.bottom, line.right, line.bottom + kAltoLinea);
  // Only the second line, which holds the reason of a failure, takes the error colour.
  dc.SetTextColor(informe.estado == TServicioTiempo::kFallido ? kTextoError : (noche ? kTextoNoche : kTextoDia));
  Escribe(dc, second, line);
  if (lines == 3) {
    line = TRectIG(line.left, line.bottom, line.right, line.bottom + kAltoLinea);
    dc.SetTextColor(noche ? kTextoNoche : kTextoDia);
    Escribe(dc, informe.ayuda, line);
  }
  // The font is a local object, so the context must let go of it before the method returns.
  dc.SetFont(nullptr);
  dc.PopClipRect();
}
