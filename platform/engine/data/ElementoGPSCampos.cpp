// The objects' own field values and how an object draws one.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CamposGlobal.h"
#include "DibIG.h"
#include "ElementoGPS.h"
#include "ElementosGPS.h"
#include "IDC.h"

// A waypoint's first attachment: its file; no value without one.
constexpr int32_t kCampoAdjuntoObjeto = 742;

namespace {

// The key colour: a caller that passes it wants no ground.
constexpr uint32_t kSinFondo = 0xFF00FF;

// Draws the picture centred in the rectangle, shrunk to fit with its proportions kept but not
// enlarged. A 200 by 100 picture in a 50 by 50 rectangle gets scale 0.25, is drawn 50 by 25 and
// starts 12 pixels below the top.
void DibujaImagen(IDC& dc, const TRectIG& rect, const TDibIG& picture) {
  const int w = picture.Width(), h = picture.AbsHeight();
  // An empty picture would make the scale below divide by zero.
  if (w <= 0 || h <= 0) return;
  const double scale = std::min(1.0, std::min(double(rect.Width()) / w, double(rect.Height()) / h));
  // A very long, thin picture could round down to nothing, so each side keeps at least one pixel.
  const int dw = std::max(1, int(w * scale)), dh = std::max(1, int(h * scale));
  const int left = rect.left + (rect.Width() - dw) / 2, top = rect.top + (rect.Height() - dh) / 2;
  dc.StretchDIBits(TRectIG(left, top, left + dw, top + dh), TRectIG(0, 0, w, h), &picture);
}

}  // namespace

void TElementoGPS::Retorna_Val_Campo(int32_t, TValCampo& value, bool, bool) {
  value.Vacia();
}

void TElementoGPS::PintaValCampo(IDC& dc, const TRectIG& rect, TColorIG background, TColorIG text, int32_t field,
                                 const TValCampo* value, bool) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  TValCampo own;
  // Without a value from the caller the object is asked for its own, kept in a local that lasts
  // until the drawing is done.
  if (value == nullptr) {
    Retorna_Val_Campo(field, own, false, false);
    value = &own;
  }
  if (background.GetRGB() != kSinFondo) {
    dc.SetBrush(background);
    dc.Rectangle(rect);
  }
  // The ground is painted before this return, so a field without a value still clears its cell.
  if (!value->TieneValor()) return;
  // A value's object is a field icon of the engine or an object of the map
  // (a track, a stop), which shows by its text alone.
  const bool mapObject = ElementoGPS_EsValido(static_cast<const TElementoGPS*>(value->objeto));
  // The pointer is read as a picture only when there is no text and the register does not know it
  // as a live object. The order matters, as the cast itself checks nothing.
  if (value->objeto != nullptr && value->texto.IsEmpty() && !mapObject) {
    DibujaImagen(dc, rect, *static_cast<const TDibIG*>(value->objeto));
    return;
  }
  DString shown(value->texto);
  const DString unit = TUnidades::Nombre_Unidad(value->unidad, false);
  // The unit is added only to a text, so it does not stand alone in the cell.
  if (!unit.IsEmpty() && !shown.IsEmpty()) shown << " " << unit;
  // The text colour and ground mode are put back at the end, so the caller's later drawing is not
  // affected.
  const TColorIG keptText = dc.GetTextColor();
  const int keptMode = dc.GetBkMode();
  dc.SetTextColor(text);
  dc.SetBkMode(IDC::kBkTransparent);
  TRectIG box(rect);
  dc.DrawTextA(shown, box, IDC::kDtVCenter | IDC::kDtSingleLine);
  dc.SetBkMode(keptMode);
  dc.SetTextColor(keptText);
}

// Fills in one field of the waypoint. The value is emptied first, so a branch that leaves early,
// or a latitude or longitude asked of an unfilled position, ends with no value.
void TBaliza::Retorna_Val_Campo(int32_t field, TValCampo& value, bool flag1, bool flag2) {
  value.Vacia();
  if (field == kCampoNombreObjeto || field == kCampoSimbolo) {
    value.hayValor = 1;
    value.texto = field == kCampoNombreObjeto ? m_name : m_simbolo;
    // The number is the symbol's place in kSimbolos, the same number that GetFieldOptions gives to
    // that choice.
    if (field == kCampoSimbolo) value.numero = IndiceSimbolo();
  } else if (field == kCampoCoordenadas) {
    value.hayValor = 1;
    coord.Coord_a_String(value.texto);
  } else if ((field == kCampoLatitudObjeto || field == kCampoLongitudGeoObjeto) && coord.Rellenado()) {
    const bool lat = field == kCampoLatitudObjeto;
    const double degrees = lat ? coord.Lat() : coord.Lon();
    char text[32];
    // The sign becomes a letter in the text but stays in the number: a longitude of -3.5 reads
    // 3.500000º W, with numero still -3.5.
    std::snprintf(text, sizeof text, "%.6f\xC2\xBA %c", std::fabs(degrees), lat ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E'));
    value.hayValor = 1;
    value.numero = degrees;
    value.texto = text;
  } else if (field == kCampoAltitud) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", coord.Alt());
    value.hayValor = 1;
    value.numero = coord.Alt();
    value.unidad = kUniMetros;
    value.texto = text;
  } else if (field == kCampoAdjuntoObjeto) {
    if (m_adjuntos.empty()) return;
    value.hayValor = 1;
    value.texto = m_adjuntos.front().fichero;
    // The waypoint is a live object and the text is filled, so PintaValCampo draws the file name
    // and does not take the pointer for a picture.
    value.objeto = this;
  } else {
    TElementoGPS::Retorna_Val_Campo(field, value, flag1, flag2);
  }
}
