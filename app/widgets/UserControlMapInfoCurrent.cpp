#include "UserControlMapInfoCurrent.h"

#include "ConfigEngine.h"
#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "PlaceAttachments.h"
#include "WidgetSupport.h"

namespace {

constexpr int kSimulating = 6;
// The place at the current position.
constexpr int32_t kPlaceHereField = 374;

const char* StateKey(int state) {
  switch (state) {
    case 0:
    case 1: return "{E225}";
    case 2: return "{E221}";
    case 3: return "{E219}";
    case 4: return "{R61}";
    case 5: return "{Q3}";
    default: return nullptr;
  }
}

}  // namespace

TUserControlMapInfoCurrent::TUserControlMapInfoCurrent(TWayfenApp* appIn)
    : TAppUserControl(appIn, "usercontrolMapInfoCurrent") {}

void TUserControlMapInfoCurrent::OnContentLoaded() {
  valueLabel = OptionalChild("lblValue");
  moreButton = OptionalChild("btnMore");
  compass = OptionalChild("usercontrolCompass");
  Refresh();
}

DString TUserControlMapInfoCurrent::ReceiverText(int state) {
  DString text = engine != nullptr ? engine->GetTranslatedText(DString("{E217}")) : DString("{E217}");
  text << ": ";
  const char* key = state == kSimulating ? "{R193}" : StateKey(state);
  if (key != nullptr) {
    text << (engine != nullptr ? engine->GetTranslatedText(DString(key)) : DString(key));
  }
  return text;
}

bool TUserControlMapInfoCurrent::Refresh() {
  bool changed = false;
  const TValCampo here = widgets::ReadField(app, kPlaceHereField);
  if (here.objeto != nullptr) {
    auto* place = static_cast<TElementoGPS*>(here.objeto);
    DString description;
    place->GetDescription(description, false);
    changed |= widgets::Show(moreButton, widgets::OffersAttachments(app, place));
    changed |= widgets::Show(valueLabel, true);
    changed |= widgets::Show(compass, false);
    widgets::SetText(valueLabel, description);
  } else if (app != nullptr && app->EngineDoor().Config().manoeuvreDisplay.GetValor() != 0) {
    const TValCampo status = widgets::ReadField(app, 46);
    widgets::SetText(valueLabel, status.texto.IsEmpty()
                                     ? ReceiverText(widgets::FieldWhole(app, 330, 0))
                                     : status.texto);
    changed |= widgets::Show(valueLabel, true);
    changed |= widgets::Show(moreButton, false);
    changed |= widgets::Show(compass, false);
  } else {
    // The file on show takes the compass's place when the user asks for it.
    DString file;
    const bool named = app != nullptr && app->EngineDoor().Config().showFileName.GetValor() &&
                       app->EngineDoor().CurrentFileName(file);
    if (named) widgets::SetText(valueLabel, file);
    changed |= widgets::Show(valueLabel, named);
    changed |= widgets::Show(moreButton, false);
    changed |= widgets::Show(compass, !named);
  }
  return changed;
}

void TUserControlMapInfoCurrent::Paint(IDC& dc, int ox, int oy) {
  if (RefreshDue(kRefreshMs) && Refresh()) Relayout();
  TAppUserControl::Paint(dc, ox, oy);
}

void TUserControlMapInfoCurrent::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp("showMore") != 0) {
    TAppUserControl::OnCommand(event);
    return;
  }
  const TValCampo here = widgets::ReadField(app, kPlaceHereField);
  auto* place = static_cast<TElementoGPS*>(here.objeto);
  if (!widgets::ShowAttachments(app, place)) RaiseCommand(DString("clickedAboveAction"), event.x, event.y, true);
}

void TUserControlMapInfoCurrent::OnMouseUp(int px, int py, int button, bool& handled) {
  TAppUserControl::OnMouseUp(px, py, button, handled);
  if (handled) return;
  handled = true;
  RaiseCommand(DString("clickedAboveAction"), px, py, true);
}
