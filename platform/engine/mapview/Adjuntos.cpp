// Command 150: what the engine shows of an object's pictures and
// attachments, through the application's photo and attachment requests;
// the photos' marks on the map, which show their photo when tapped.
#include <cstdint>
#include <cstring>

#include "CjtoFotos.h"
#include "ElementosGPS.h"
#include "EngineRegistrations.h"
#include "IDC.h"
#include "StringNomFitx.h"
#include "VisorPocket.h"

namespace {

// The kinds of the attachment request.
constexpr int kAdjuntoTexto = 1;
constexpr int kAdjuntoImagen = 2;
constexpr int kAdjuntoSonido = 3;
constexpr int kAdjuntoOtro = 100;
// The photo request's kind that always opens the image viewer.
constexpr int kFotoEnVisor = 3;
// A photo's mark: a small camera, centred on its position.
constexpr int kMarcaAncho = 16;
constexpr int kMarcaAlto = 12;
constexpr TColorIG kMarcaCuerpo{40, 110, 190};
constexpr TColorIG kMarcaBorde{255, 255, 255};

bool TieneExtension(const TStringNomFitx& file, std::initializer_list<const char*> extensions) {
  for (const char* ext : extensions) {
    if (file.es_extension(ext)) return true;
  }
  return false;
}

int TipoAdjunto(const DString& target) {
  const TStringNomFitx file(target.Get_str());
  if (TieneExtension(file, {"jpg", "jpeg", "png", "bmp", "gif", "cbmp"})) return kAdjuntoImagen;
  const bool web = target.strncmp("http://", 7) == 0 || target.strncmp("https://", 8) == 0;
  if (web) return kAdjuntoOtro;
  if (TieneExtension(file, {"txt", "htm", "html", "rtf"})) return kAdjuntoTexto;
  if (TieneExtension(file, {"wav", "mp3", "ogg"})) return kAdjuntoSonido;
  return kAdjuntoOtro;
}

}  // namespace

bool TVisor_ZuntemapPocket::MuestraAdjuntos(TElementoGPS* object) {
  if (!IsValidObject(object)) return false;
  if (object->GetTipo() == kTipoFoto) {
    const TFoto& photo = *static_cast<const TFoto*>(object);
    EngineCallbacks().fotoViews.Fire(photo.Fichero().Get_str(), photo.Name().Get_str(), kFotoEnVisor);
    return true;
  }
  if (object->GetTipo() != kTipoBaliza) return false;
  // A copy: the application may delete the waypoint while it answers.
  const std::vector<TBaliza::TAdjunto> attachments = static_cast<const TBaliza*>(object)->Adjuntos();
  for (const TBaliza::TAdjunto& a : attachments)
    EngineCallbacks().equeueAttachment.Fire(object, a.fichero.Get_str(), a.texto.Get_str(), TipoAdjunto(a.fichero));
  return !attachments.empty();
}

void TVisor_ZuntemapPocket::PintaFotos(IDC& dc, const TRectIG& rect) {
  const int count = m_fotos->NumFotos();
  if (count == 0) return;
  dc.PushClipRect(rect);
  for (int i = 0; i < count; ++i) {
    const TFoto* photo = m_fotos->Foto(i);
    TPointIG at;
    if (photo == nullptr || !photo->coord.Rellenado() || !CoordsAPantalla(photo->coord, at)) continue;
    const TRectIG body(at.x - kMarcaAncho / 2, at.y - kMarcaAlto / 2, at.x + kMarcaAncho / 2, at.y + kMarcaAlto / 2);
    dc.SetBrush(kMarcaCuerpo);
    dc.SetPen(kMarcaBorde, 1);
    dc.Rectangle_Arrodonit(body, 3);
    dc.Rectangle_Arrodonit_Vacio(body, 3);
    dc.SetBrush(kMarcaBorde);
    dc.Ellipse(TRectIG(at.x - 3, at.y - 3, at.x + 3, at.y + 3));
  }
  dc.PopClipRect();
}

bool TVisor_ZuntemapPocket::ToqueEnMarca(int x, int y) {
  if (toolMode == kModoElegirRumbo) return EligeRumbo(x, y);
  TFoto* best = nullptr;
  int64_t bestDistance = int64_t{kRadioSeleccion} * kRadioSeleccion + 1;
  for (int i = 0; i < m_fotos->NumFotos(); ++i) {
    TFoto* photo = m_fotos->Foto(i);
    TPointIG at;
    if (photo == nullptr || !photo->coord.Rellenado() || !CoordsAPantalla(photo->coord, at)) continue;
    const int64_t dx = int64_t{at.x} - x, dy = int64_t{at.y} - y;
    if (dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = photo;
    }
  }
  if (best == nullptr) return false;
  SetObjetoSeleccionado(best);
  MuestraAdjuntos(best);
  return true;
}
