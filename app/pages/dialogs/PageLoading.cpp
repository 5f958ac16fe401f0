/*
 * Mirrors a running process on a progress page. Load finds the layout's elements and starts a
 * timer; each tick runs Refresh, which sets the texts, has ShowProcess read the monitor and may
 * then close the page. CancelProcess and AccountChanged work the other way and ask the process to
 * stop through Cancelar. The process pointer can become null between ticks, so each handler tests
 * it before use.
 */
#include "PageLoading.h"

#include <algorithm>

#include "MonitorProc.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "ServicioLogin.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementProgressBar.h"

namespace {

void Show(TPDAUIEngineElement* element, bool on) {
  if (element != nullptr) element->SetVisible(on);
}

// The monitor's two words: the animation alone, nothing, or the bar.
constexpr int32_t kWordAnimation = -2;
constexpr int32_t kWordNone = -1;
constexpr uint32_t kRefreshMs = 1000;
// The margin of a pop-up progress page, before the UI scale.
constexpr int kPopupMargin = 5;
constexpr int kNoMaximum = 9999;

}  // namespace

TPageLoading::TPageLoading(TWayfenApp* appIn, bool closeWhenFinishedIn, int popupIn)
    : TAppPage(appIn, "pageLoading"),
      popup(popupIn),
      closeWhenFinished(closeWhenFinishedIn ? 1 : 0) {
  if (popup) coversScreen = 0;
}

void TPageLoading::OnTimer(uint32_t, uint32_t) {
  Refresh();
}

const TPDAUIEngineEventRow<TPageLoading> TPageLoading::kEvents[] = {
    {"load", &TPageLoading::Load},
    {"cancel", &TPageLoading::CancelProcess},
    {"zunteEngine_datosModificados", &TPageLoading::AccountChanged},
};

void TPageLoading::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

// Only asks the process to stop: the page stays until a later Refresh finds it finished. Hiding
// the button prevents a second request, and the cancelled flag keeps the animation hidden while
// the bar is shown.
void TPageLoading::CancelProcess(TPDAUIEngineCommand&) {
  cancelled = 1;
  if (process != nullptr) process->Cancelar();
  Show(btnCancel, false);
  Relayout();
  Invalidate();
}

void TPageLoading::AccountChanged(TPDAUIEngineCommand& event) {
  const TClienteCuenta& client = app->EngineDoor().Login().Cliente();
  // The notice counts only when its data is the account client itself, compared by address.
  if (static_cast<const TElementoGPS*>(event.data) != &client || closing) return;
  if (!client.UsuarioCancelo() && !client.Terminado()) return;
  // A process already told to stop is left alone, and the page is then not closed from here.
  if (process == nullptr || process->HayStop()) return;
  process->Cancelar();
  Close(1);
}

TPDAUIEngineElement* TPageLoading::Find(const char* name) {
  return FindElementById(DString(name));
}

void TPageLoading::Load(TPDAUIEngineCommand&) {
  lblTitle = Find("lblTitle");
  lblMessage = Find("lblMessage");
  lblMessageVariable = Find("lblMessageVariable");
  pgbProgressBar = Find("pgbProgressBar");
  boxMessageVariable = Find("boxMessageVariable");
  imgLoading = Find("imgLoading");
  btnCancel = Find("btnCancel");
  if (process != nullptr && process->hideAnimation.load()) Show(imgLoading, false);
  Refresh();
  if (popup) PlaceAsPopup();
  if (!showProgressBar) Show(pgbProgressBar, false);
  if (!showCancelButton) Show(btnCancel, false);
  timerInterval = kRefreshMs;
  StartTimer();
}

void TPageLoading::PlaceAsPopup() {
  if (engine == nullptr) return;
  // The cast drops the fraction: a scale of 1.5 gives 7.5, so a margin of 7, and a screen 480 wide
  // leaves a page of 466.
  const int margin = static_cast<int>(kPopupMargin * engine->skinSettings.uiScale);
  SetAttributeInt("left", margin);
  SetAttributeInt("top", margin);
  SetAttributeInt("width", engine->skinSettings.screenWidth - 2 * margin);
  SetAttributeInt("height", engine->skinSettings.screenHeight - 2 * margin);
  // A smaller maximum from the layout would otherwise keep the page from filling the screen up to
  // its margins.
  SetAttributeInt("maximumWidth", kNoMaximum);
  SetAttributeInt("maximumHeight", kNoMaximum);
  Relayout();
}

void TPageLoading::Refresh() {
  if (closing) return;
  if (lblTitle != nullptr) {
    // The page's own title wins, then the skin's; with no engine the label is simply emptied.
    lblTitle->SetText(title.Length() > 0 || engine == nullptr ? title : engine->skinSettings.title);
  }
  if (lblMessage != nullptr) {
    lblMessage->SetText(message);
    lblMessage->SetVisible(message.Length() > 0);
  }
  ShowProcess();
  Relayout();
  Invalidate();
  // Tested last, so that percent and processText hold a final reading before the page closes.
  if (process != nullptr && process->finished.load() && closeWhenFinished) Close(1);
}

void TPageLoading::ShowProcess() {
  if (process == nullptr) {
    Show(pgbProgressBar, false);
    Show(imgLoading, false);
    Show(boxMessageVariable, false);
    return;
  }
  percent = process->Porcentaje();
  processText = process->Texto_Proceso();
  // Trimmed before the length test, so that a text of spaces and tabs hides its box.
  processText.Saca_EspaciosTabs_AntesDespues();
  if (lblMessageVariable != nullptr) lblMessageVariable->SetText(processText);
  Show(boxMessageVariable, processText.Length() > 0);
  // The two words are read as a pair: -2 and -1 show the animation alone, -1 and -1 show neither,
  // and any other pair, such as 0 and 100, brings in the bar.
  const int32_t first = process->progressWord1.load();
  const int32_t second = process->progressWord2.load();
  if (first == kWordAnimation && second == kWordNone) {
    Show(pgbProgressBar, false);
    Show(imgLoading, true);
  } else if (first == kWordNone && second == kWordNone) {
    Show(pgbProgressBar, false);
    Show(imgLoading, false);
  } else {
    Show(pgbProgressBar, showProgressBar != 0);
    if (auto* bar = dynamic_cast<TPDAUIEngineElementProgressBar*>(pgbProgressBar)) {
      // A percentage above the bar's maximum is cut to it: 120 against a maximum of 100 shows 100.
      bar->value = std::min(percent, bar->maximumValue);
      bar->Invalidate();
    }
    Show(imgLoading, !cancelled);
  }
}
