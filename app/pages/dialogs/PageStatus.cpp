/*
 * Shows battery, volume, brightness, satellite reception and track recording, and reads them all
 * again every second. Loading the layout finds the elements, picks the buttons that lead back,
 * fills the page once and starts the timer; from then on the timer and the "refresh" event both
 * end in the same Refresh. Taps arrive in OnCommand, which opens other pages through application
 * commands, lets the track recorder take its own events and leaves the rest to the event table.
 * Work for the map goes to the bottom page of the stack.
 */
#include "PageStatus.h"

#include <cmath>
#include <cstdlib>

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "pages/map/PageMain.h"
#include "pages/menu/PageToolsMenu.h"
#include "pages/trip/PageRadars.h"
#include "pages/trip/TrackRecorderButtons.h"

namespace {

const uint32_t kRefreshMs = 1000;
const int kFieldBattery = 98;
const int kFieldSatellites = 363;
const int kNoBatteryReading = 255;

DString Percent(int value) {
  DString text;
  text << value << " %";
  return text;
}

// Callers pass the bar unchecked: a missing one, or one already at the value, is left alone.
void SetBar(TPDAUIEngineElementProgressBar* bar, int value) {
  if (bar == nullptr || bar->value == value) return;
  bar->value = value;
  bar->Invalidate();
}

}  // namespace

TPageStatus::TPageStatus(TWayfenApp* appIn) : TDialogPage(appIn, "pageStatus") {}

void TPageStatus::OnLayoutLoaded() {
  FindElements();
  if (btnCancel != nullptr) SetFocus(btnCancel);
  ShowPageButtons();
  // Filled once by hand, since the first tick comes only after a full interval.
  Refresh();
  timerInterval = kRefreshMs;
  StartTimer();
}

void TPageStatus::FindElements() {
  auto find = [this](const char* name) { return FindElementById(DString(name)); };
  // An element of another kind under a bar's id counts as missing, because the cast gives null.
  auto bar = [&find](const char* name) { return dynamic_cast<TPDAUIEngineElementProgressBar*>(find(name)); };
  boxBattery = find("boxBattery");
  pgbBattery = bar("pgbBattery");
  pgbVolume = bar("pgbVolume");
  pgbBrightness = bar("pgbBrightness");
  btnTrackRecord = find("btnTrackRecord");
  btnTrackPause = find("btnTrackPause");
  btnTrackStop = find("btnTrackStop");
  pgbSatellite = bar("pgbSatellite");
  btnSatellite = find("btnSatellite");
  lblTitle = find("lblTitle");
  lblBattery = find("lblBattery");
  lblVolume = find("lblVolume");
  lblBrightness = find("lblBrightness");
  lblSatellite = find("lblSatellite");
  lblTrackStatus = find("lblTrackStatus");
  imgVolumeMuted = find("imgVolumeMuted");
  btnCancel = find("btnCancel");
  btnMap = find("btnMap");
  boxTrack = find("boxTrack");
  boxBrightness = find("boxBrightness");
}

// Over the main page the way back is the map; over the radars page the
// page's own buttons lead back; over any other, both ways.
void TPageStatus::ShowPageButtons() {
  // This page may or may not be on the stack's top when this runs. With the main page at 0 and
  // this one at 1, the page below is at index 0; if another page is on top, that one is taken as
  // the page below. With none below, the buttons stay as they are.
  const int index = engine->PageCount() - 1;
  TPDAUIEngineElementPage* below = index > 0 ? engine->PageAt(index - 1) : nullptr;
  if (engine->TopPage() != this) below = engine->TopPage();
  if (below == nullptr) return;
  const bool overMain = dynamic_cast<TPageMain*>(below) != nullptr;
  const bool overRadars = dynamic_cast<TPageRadars*>(below) != nullptr;
  if (btnMap != nullptr) btnMap->SetVisible(!overRadars);
  if (btnCancel != nullptr) btnCancel->SetVisible(!overMain && !overRadars);
}

void TPageStatus::OnTimer(uint32_t interval, uint32_t now) {
  TPDAUIEngineElementPage::OnTimer(interval, now);
  // The base call comes first and a page on its way out is not filled again.
  if (!closing) Refresh();
}

void TPageStatus::Refresh(TPDAUIEngineCommand&) {
  Refresh();
}

void TPageStatus::Refresh() {
  RefreshBattery();
  RefreshVolume();
  RefreshBrightness();
  RefreshSatellites();
  RefreshTrack();
  // Laid out after all the parts, since they change texts and show or hide boxes.
  Relayout();
  Invalidate();
}

void TPageStatus::RefreshBattery() {
  if (boxBattery == nullptr) return;
  TConfig& config = app->EngineDoor().Config();
  boxBattery->SetVisible(!config.hideBattery.IsOn());
  if (config.hideBattery.IsOn()) return;
  TValCampo value;
  // The sign tells charging and the size tells the level: -80 starts the bar's animation and
  // writes "80 %", while 55.7 stops it and sets bar and label to 55.
  const double level = app->EngineDoor().Retorna_Val_Campo_Global(kFieldBattery, value, false, false);
  const int magnitude = static_cast<int>(std::fabs(level));
  if (pgbBattery != nullptr) {
    // Charging: the bar runs its own animation and keeps its value.
    if (level < 0) {
      pgbBattery->StartTimer();
    } else {
      pgbBattery->StopTimer();
      SetBar(pgbBattery, magnitude);
    }
  }
  // A magnitude of 255 or more is no reading, and the label goes blank.
  if (lblBattery != nullptr) lblBattery->SetText(magnitude < kNoBatteryReading ? Percent(magnitude) : DString());
}

void TPageStatus::RefreshVolume() {
  const int volume = engine->GetSoundVolume();
  SetBar(pgbVolume, volume);
  if (lblVolume != nullptr) lblVolume->SetText(Percent(volume));
  if (imgVolumeMuted != nullptr) imgVolumeMuted->SetVisible(engine->GetSoundMute() != 0);
}

void TPageStatus::RefreshBrightness() {
  if (boxBrightness == nullptr) return;
  const bool hidden = app->EngineDoor().Config().hideBrightness.IsOn();
  boxBrightness->SetVisible(!hidden);
  if (hidden) return;
  const int brightness = engine->GetBrightness();
  // A brightness of -1 means there is no value to show: the bar drops to 0 and the label is
  // emptied, so that no false "0 %" appears.
  SetBar(pgbBrightness, brightness == -1 ? 0 : brightness);
  if (lblBrightness != nullptr) lblBrightness->SetText(brightness == -1 ? DString() : Percent(brightness));
}

void TPageStatus::RefreshSatellites() {
  TValCampo value;
  const double reception = app->EngineDoor().Retorna_Val_Campo_Global(kFieldSatellites, value, false, false);
  // Held within 0 to 100 before the cast cuts the fraction: -1 shows 0, 62.9 shows 62 and 130
  // shows 100.
  const int shown = reception < 0 ? 0 : reception > 100 ? 100 : static_cast<int>(reception);
  SetBar(pgbSatellite, shown);
  if (lblSatellite != nullptr) lblSatellite->SetText(Percent(shown));
}

// The four images share one stem: a colour of "Red" would give "commonButtonRed", then the same
// with "Pressed", "Disabled" and "Focused". Each suffix goes on a copy of the stem, as appending
// to the stem itself would pile them up.
void TPageStatus::SetPauseLook(const char* text, const char* colour) {
  if (btnTrackPause == nullptr) return;
  btnTrackPause->SetText(engine->GetTranslatedText(DString(text)));
  const DString base = DString("commonButton") << colour;
  btnTrackPause->SetAttribute("image", base.Get_str());
  btnTrackPause->SetAttribute("imagePressed", (DString(base) << "Pressed").Get_str());
  btnTrackPause->SetAttribute("imageDisabled", (DString(base) << "Disabled").Get_str());
  btnTrackPause->SetAttribute("imageFocus", (DString(base) << "Focused").Get_str());
}

void TPageStatus::RefreshTrack() {
  // When the recorder's buttons are not to be shown, the status text and the title are left
  // untouched too.
  if (!track_recorder::ShowButtons(*app, {boxTrack, btnTrackRecord, btnTrackPause, btnTrackStop})) return;
  // A state the recorder never stores shows as stopped.
  const track_recorder::Look* look =
      track_recorder::LookOf(app->EngineDoor().Config().recordingState.GetValor());
  if (look == nullptr) look = track_recorder::LookOf(track_recorder::kStopped);
  SetPauseLook(look->pauseText, look->colour);
  const DString statusText = engine->GetTranslatedText(DString(look->status));
  if (lblTrackStatus != nullptr) lblTrackStatus->SetText(statusText);
  if (lblTitle != nullptr) {
    DString title = engine->GetTranslatedText(DString("{E217}"));
    // An empty status adds no dash, so the title stands alone.
    if (statusText.Length() > 0) title << " - " << statusText;
    lblTitle->SetText(title);
  }
}

// Runs an application command, with an event of the given name, aimed at this page, as its reply.
// True means the page can still be used afterwards.
bool TPageStatus::Run(int command, const char* reply, intptr_t extra) {
  DispatchScope scope(this);
  TPDAUIEngineCommand replyEvent(this, reply != nullptr ? reply : "");
  app->ExecuteAppCommand(command, reply != nullptr ? &replyEvent : nullptr, -1, nullptr, {.first = extra});
  // The order matters: the closing flag belongs to the page and may be read only once the page is
  // known to be alive.
  return scope.PageAlive() && !closing;
}

void TPageStatus::SendToBottomPage(const char* name, const char* argument) {
  TPDAUIEngineElementPage* bottom = engine->PageAt(0);
  // When this page is itself the bottom one, "showMenu" would come straight back to OnCommand and
  // call itself without end.
  if (bottom == nullptr || bottom == this) return;
  TPDAUIEngineCommand event(this, name);
  event.argument = argument != nullptr ? argument : "";
  bottom->OnCommand(event);
}

// The "refresh" row also serves the replies of the commands that Run starts, so the readings are
// renewed when one answers.
const TPDAUIEngineEventRow<TPageStatus> TPageStatus::kEvents[] = {
    {"refresh", &TPageStatus::Refresh},
    {"gotoMap", &TPageStatus::GoToMap},
    {"cancel", &TPageStatus::CloseDismissed},
    {"showToolsMenu", &TPageStatus::OpenToolsMenu},
    {"showDataPage", &TPageStatus::ShowDataPages},
    {"showMenu", &TPageStatus::ShowMenu},
};

void TPageStatus::OnCommand(TPDAUIEngineCommand& event) {
  struct PageCommand {
    const char* event;
    int command;
  };
  static const PageCommand kPages[] = {{"showPageBattery", kCmdAutonomy},
                                       {"showPageVolume", kCmdAudio},
                                       {"showPageBrightness", kCmdBrightness},
                                       {"showPageSatellites", kCmdSatellites}};
  for (const PageCommand& row : kPages) {
    if (Is(event, row.event)) {
      Run(row.command, "refresh");
      return;
    }
  }
  // The recorder comes before the table; the function handed to it lets it have the page redrawn
  // after an event of its own.
  if (track_recorder::OnCommand(*app, *this, event, [this] { Refresh(); })) return;
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageStatus::GoToMap(TPDAUIEngineCommand&) {
  DispatchScope scope(this);
  SendToBottomPage("switchMapView", "forceToolMode");
  // The bottom page's handler may have closed or deleted this page, so that is checked before
  // closing.
  if (scope.PageAlive() && !closing) Close(1);
}

// Opened here: the tools command would send this event back to the top page.
void TPageStatus::OpenToolsMenu(TPDAUIEngineCommand&) {
  engine->OpenPage(std::make_unique<TPageToolsMenu>(app, nullptr, TPageToolsMenu::kStatusPagesFlags));
}

void TPageStatus::ShowDataPages(TPDAUIEngineCommand&) {
  Close(1);
  app->ExecuteAppCommand(kCmdDataPages, nullptr, -1, nullptr, {.first = 1});
}

void TPageStatus::ShowMenu(TPDAUIEngineCommand&) {
  // This page stays open, and nothing of it is touched after the event, so no scope guards the
  // call.
  SendToBottomPage("showMenu", nullptr);
}
