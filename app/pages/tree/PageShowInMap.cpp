#include "PageShowInMap.h"

#include "PDAUIEngine.h"
#include "PDAUIEngineKeyCodes.h"
#include "WayfenApp.h"
#include "skin/PDAUIEngineSkinNames.h"
#include "widgets/UserControlShowInMap.h"

TPageShowInMap::TPageShowInMap(TWayfenApp* appIn, TElementoGPS* placeIn)
    : TAppPage(appIn, "pageShowInMap"), place(placeIn) {}

TPageShowInMap::~TPageShowInMap() = default;

void TPageShowInMap::OnLayoutLoaded() {
  control = new TUserControlShowInMap(app, place);
  control->align = kStretch;
  control->flex = 1;
  AddChild(control);
}

void TPageShowInMap::OnMouseWheel(int px, int py, int delta) {
  if (popups.Count() > 0 || control == nullptr) return;
  control->OnMouseWheel(px, py, delta);
}

void TPageShowInMap::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  const bool keyDriven = skin_names::IsSkinOfKind(engine->skinSettings.skinName, skin_names::kQuelt);
  if (keyCode == kKeyEnter && !keyDriven && control != nullptr && !control->IsCommand130Checked()) {
    control->OnKeyDown(keyCode, handled, noCharacters);
    return;
  }
  TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
}

void TPageShowInMap::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp("showInMapEnd") == 0) {
    // The control ended the interaction: the page goes with its answer.
    if (closing == 0) Close(static_cast<uint8_t>(event.x));
    return;
  }
  // Events that come to the page itself (the menu key's "ok", Escape's
  // "cancel") take the control's way, which ends the page through
  // "showInMapEnd".
  if (control != nullptr && event.sender != control) {
    control->OnCommand(event);
    return;
  }
  event.handled = 0;
}
