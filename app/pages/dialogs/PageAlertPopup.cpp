#include "PageAlertPopup.h"

#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineStyle.h"
#include "WayfenApp.h"

namespace {

// The rich-text colour of the kind and the same colour as a Windows value
// (red in the low byte).
const char* ColourCommand(int kind) {
  switch (kind) {
    case TPageAlertPopup::kInformation: return "\\color:#0000FF;";
    case TPageAlertPopup::kWarning: return "\\color:#FF0000;";
    default: return "\\color:#000000;";
  }
}

uint32_t ColourValue(int kind) {
  switch (kind) {
    case TPageAlertPopup::kInformation: return 0xFF0000u;
    case TPageAlertPopup::kWarning: return 0x0000FFu;
    default: return 0x000000u;
  }
}

constexpr uint32_t kMillisecondsPerSecond = 1000;

}  // namespace

TPageAlertPopup::TPageAlertPopup(TWayfenApp* appIn, const char* titleIn, const char* valueIn, const char* unitIn,
                                 int kindIn)
    : TDialogPage(appIn, "pageAlertPopup"),
      title(titleIn != nullptr ? titleIn : ""),
      value(valueIn != nullptr ? valueIn : ""),
      unit(unitIn != nullptr ? unitIn : ""),
      kind(kindIn) {
  // The map stays visible around the alert.
  coversScreen = 0;
}

void TPageAlertPopup::OnKeyDown(int, bool& handled, bool&) {
  handled = false;
}

void TPageAlertPopup::OnKeyUp(int, bool& handled, uint32_t) {
  handled = false;
}

void TPageAlertPopup::OnTimer(uint32_t, uint32_t) {
  StopTimer();
  Close(1);
}

const TPDAUIEngineEventRow<TPageAlertPopup> TPageAlertPopup::kEvents[] = {
    {"load", &TPageAlertPopup::Load},
    {"showToolsMenu", &TPageAlertPopup::PassToMainPage},
    {"centerOrShowDataPage", &TPageAlertPopup::PassToMainPage},
    // The back key reaches the top page as "cancel": it dismisses the alert as a tap does.
    {"cancelTouch", &TPageAlertPopup::CloseDismissed},
    {"cancel", &TPageAlertPopup::CloseDismissed},
};

void TPageAlertPopup::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

int TPageAlertPopup::HasAnimation() {
  return 1;
}

int TPageAlertPopup::ClosedByReplace() const {
  return kReplaceAlways;
}

void TPageAlertPopup::Load(TPDAUIEngineCommand&) {
  lblTitulo = FindElementById(DString("lblTitulo"));
  lblValor = FindElementById(DString("lblValor"));
  lblMagnitud = FindElementById(DString("lblMagnitud"));
  lblMessage = FindElementById(DString("lblMessage"));
  if (lblTitulo != nullptr) lblTitulo->SetText(title);
  if (lblValor != nullptr) {
    lblValor->SetText(value);
    for (TColorIG& colour : lblValor->style.foregrounds) colour = TColorIG(ColourValue(kind));
  }
  if (lblMagnitud != nullptr) lblMagnitud->SetText(unit);
  if (lblMessage != nullptr) {
    DString rich("\\zunterichtext;\\b;");
    rich << ColourCommand(kind) << value << "\\color:reset;\\fontsize:-----------------------------------------------; "
         << unit;
    lblMessage->SetText(rich);
  }
  openedAt = engine != nullptr ? engine->GetMilliseconds() : 0;
  const int32_t seconds = app->EngineDoor().Config().alertPopupSeconds.GetValor();
  if (seconds >= 0) {
    // A zero time still shows the alert for one tick.
    timerInterval = seconds > 0 ? static_cast<uint32_t>(seconds) * kMillisecondsPerSecond : 1;
    StartTimer();
  }
  Relayout();
  Invalidate();
}

// The main page keeps its tools menu and data page under the alert.
void TPageAlertPopup::PassToMainPage(TPDAUIEngineCommand& event) {
  TPDAUIEngineElementPage* first = engine != nullptr && engine->PageCount() > 0 ? engine->PageAt(0) : nullptr;
  if (first == nullptr || first == this) return;
  first->OnCommand(event);
}
