// Command 150: what the engine shows of an object's pictures and
// attachments, through the application's photo and attachment requests.
#include <cstring>

#include "CjtoFotos.h"
#include "ElementosGPS.h"
#include "EngineRegistrations.h"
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
