#include "PlaceAttachments.h"

#include "Campos.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "ElementoGPS.h"
#include "VisorPocket.h"
#include "WayfenApp.h"

namespace {

// A place's first attachment (its file); no value without one.
constexpr int32_t kAttachmentField = 742;
// The argument of the attachments command that shows every attachment.
const char kEveryAttachment[] = "-2";

}  // namespace

namespace widgets {

bool OffersAttachments(TWayfenApp* app, TElementoGPS* place) {
  if (app == nullptr || place == nullptr || app->EngineDoor().Config().hideMoreButton.GetValor())
    return false;
  TValCampo attachment;
  place->Retorna_Val_Campo(kAttachmentField, attachment, false, false);
  return attachment.TieneValor();
}

bool ShowAttachments(TWayfenApp* app, TElementoGPS* place) {
  TVisor_ZuntemapPocket* view = app != nullptr ? app->EngineDoor().MapView() : nullptr;
  if (view == nullptr || place == nullptr || !view->IsValidObject(place)) return false;
  view->SetObjetoSeleccionado(place, -1, true);
  TCommandZuntemapadv command(kCmdAttachments, kEveryAttachment, place);
  return view->EjecutaComanda(command) != 0;
}

}  // namespace widgets
