/*
 * Keeps the dashboard current by polling: loading looks the elements up once by id, and each timer
 * tick rereads the engine's fields and settings and rewrites the labels and the pause button.
 * Commands go first to the shared track-recorder handler, then to this page's event table, and
 * last to the base page. A skin may leave elements out, so their pointers can stay null and are
 * tested before text or a look is set on them. Links to other pages run through application
 * commands.
 */
#include "PageControl3.h"

#include "Campos.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "TrackRecorderButtons.h"
#include "pages/menu/PageMenu3.h"
#include "skin/PDAUIEngineSkinNames.h"

namespace {

// The fields of the dashboard: what is navigated (the destination, else
// the followed track) and the trip's text.
constexpr int32_t kFieldDestination = 355;
constexpr int32_t kFieldTrack = 356;
constexpr int32_t kFieldTripText = 346;
// The data pages open at their first page from here.
constexpr intptr_t kFirstDataPage = 1;
// The menu opened from here starts at the top level.
constexpr int kTopMenu = -1;

// The name of the engine object the field holds; false without one.
bool ObjectName(TWayfenApp& app, int32_t field, DString& name) {
  // The cast below is unchecked, so only fields whose object is a TElementoGPS may be asked for
  // here. A field without a value, or with a value but no object, leaves name as it was.
  TValCampo value;
  app.EngineDoor().Retorna_Val_Campo_Global(field, value, false, false);
  auto* object = static_cast<TElementoGPS*>(value.objeto);
  if (!value.TieneValor() || object == nullptr) return false;
  object->GetName(name);
  return true;
}

}  // namespace

TPageControl3::TPageControl3(TWayfenApp* appIn)
    : TAppPage(appIn, "pageControl3") {}

void TPageControl3::OnLayoutLoaded() {
  // The lookup has to come before the first Refresh, which writes only through the pointers found
  // here. That Refresh fills the page at once, so the first second does not pass with empty
  // labels.
  FindElements();
  Refresh();
  // The rows' titles in the user's language.
  if (lblTitleDestination != nullptr) lblTitleDestination->SetText(engine->GetTranslatedText(DString("{K20}")));
  if (lblTitleTriplog != nullptr) lblTitleTriplog->SetText(engine->GetTranslatedText(DString("{K68}")));
  timerInterval = kRefreshMs;
  StartTimer();
}

void TPageControl3::FindElements() {
  auto find = [this](const char* name) { return FindElementById(DString(name)); };
  btnTrackRecord = find("btnTrackRecord");
  btnTrackPause = find("btnTrackPause");
  btnTrackStop = find("btnTrackStop");
  lblTrackStatus = find("lblTrackStatus");
  boxTrack = find("boxTrack");
  lblProfile = find("lblProfile");
  lblMainField = find("lblMainField");
  lblSecondField1 = find("lblSecondField1");
  lblSecondField2 = find("lblSecondField2");
  lblDestination = find("lblDestination");
  lblTitleDestination = find("lblTitleDestination");
  lblTitleTriplog = find("lblTitleTriplog");
}

void TPageControl3::OnTimer(uint32_t interval, uint32_t now) {
  TPDAUIEngineElementPage::OnTimer(interval, now);
  // Read after the base call, so a close that began there also stops the refresh.
  if (!closing) Refresh();
}

void TPageControl3::Refresh() {
  // The texts are set before the layout runs, because a new text can need another size, and the
  // repaint is requested last. The timer, the "refresh" event and the track recorder's callback
  // all come through here.
  RefreshDestination();
  RefreshMainField();
  RefreshTrack();
  RefreshProfile();
  UpdateLayout();
  Invalidate();
}

void TPageControl3::RefreshDestination() {
  if (lblDestination == nullptr) return;
  DString name;
  // The destination wins, and the track is asked only when there is none. With 355 empty and 356
  // holding an object, the track's name is shown; with both empty, kNotNavigating is.
  if (!ObjectName(*app, kFieldDestination, name) && !ObjectName(*app, kFieldTrack, name)) name = kNotNavigating;
  lblDestination->SetText(name);
}

void TPageControl3::RefreshMainField() {
  TValCampo value;
  app->EngineDoor().Retorna_Val_Campo_Global(kFieldTripText, value, false, false);
  for (TPDAUIEngineElement* field : {lblMainField, lblSecondField1, lblSecondField2}) {
    if (field != nullptr) field->SetText(value.texto);
  }
}

void TPageControl3::SetPauseLook(const char* text, const char* colour, bool down) {
  if (btnTrackPause == nullptr) return;
  btnTrackPause->SetAttribute("image", "");
  btnTrackPause->SetText(engine->GetTranslatedText(DString(text)));
  // The faces are small round pictures: drawn in nine slices their rounded
  // corners stay round at any button size, where stretched they are ovals.
  const DString base = DString("=commonButton") << colour;
  // The state's suffix is added to a copy, so base stays the same for every line: a colour of
  // "Red" would give "=commonButtonRedPressed", then "=commonButtonRedDisabled". Hover and focus
  // share the "Focused" picture.
  btnTrackPause->SetAttribute("background", base.Get_str());
  btnTrackPause->SetAttribute("backgroundPressed", (DString(base) << "Pressed").Get_str());
  btnTrackPause->SetAttribute("backgroundDisabled", (DString(base) << "Disabled").Get_str());
  btnTrackPause->SetAttribute("backgroundHover", (DString(base) << "Focused").Get_str());
  btnTrackPause->SetAttribute("backgroundFocus", (DString(base) << "Focused").Get_str());
  btnTrackPause->SetPressed(down);
}

void TPageControl3::RefreshTrack() {
  // A false result ends the step before the pause button or the status text is touched.
  if (!track_recorder::ShowButtons(*app, {boxTrack, btnTrackRecord, btnTrackPause, btnTrackStop})) return;
  // Any other state leaves the button and the label as they are.
  const track_recorder::Look* look =
      track_recorder::LookOf(app->EngineDoor().Config().recordingState.GetValor());
  if (look == nullptr) return;
  SetPauseLook(look->pauseText, look->colour, look->pressed);
  if (lblTrackStatus != nullptr) lblTrackStatus->SetText(engine->GetTranslatedText(DString(look->status)));
}

void TPageControl3::RefreshProfile() {
  static const char* const kProfiles[] = {"{R118}", "{R121}", "{R122}", "{H454}"};
  const int32_t mode = app->EngineDoor().Config().vehicleProfile.GetValor();
  // The bounds match the four entries of kProfiles: 3 shows "{H454}", while -1 or 4 keeps the text
  // already there. A new entry needs the upper bound raised with it.
  if (lblProfile == nullptr || mode < 0 || mode > 3) return;
  lblProfile->SetText(engine->GetTranslatedText(DString(kProfiles[mode])));
}

bool TPageControl3::Run(int command, bool withReply, const char* argument) {
  // Made before the command runs, because the command may close or destroy this page. PageAlive is
  // tested first in the return, so that the member closing is not read from a page that is gone.
  DispatchScope scope(this);
  // A local copy handed over by address, valid only until this method returns.
  TPDAUIEngineCommand reply = returnEvent;
  app->ExecuteAppCommand(command, withReply ? &reply : nullptr, -1, argument);
  return scope.PageAlive() && !closing;
}

bool TPageControl3::Darkness() const {
  return skin_names::IsSkinOfKind(engine->skinSettings.skinName, skin_names::kDarkness);
}

void TPageControl3::ShowMenu(TPDAUIEngineCommand&) {
  if (!Darkness()) return;
  auto menu = std::make_unique<TPageMenu3>(app, kTopMenu);
  // Set before the page is handed to the engine, since the pointer is empty after the move. The
  // event comes back through kEvents and ends in Refresh.
  menu->returnEvent = TPDAUIEngineCommand(this, "refresh");
  engine->OpenPage(std::move(menu));
}

// Both "returnToMap" and "previous" lead to the map. For "refresh" the row's type picks the
// overload that takes an event.
const TPDAUIEngineEventRow<TPageControl3> TPageControl3::kEvents[] = {
    {"goToTriplogPage", &TPageControl3::ShowTripLog},
    {"goToDestinationPage", &TPageControl3::ShowDestination},
    {"goToProfilePage", &TPageControl3::ShowVehicleProfile},
    {"returnToMap", &TPageControl3::ReturnToMap},
    {"previous", &TPageControl3::ReturnToMap},
    {"next", &TPageControl3::ShowDataPages},
    {"showMenu", &TPageControl3::ShowMenu},
    {"cancel", &TPageControl3::Cancel},
    {"refresh", &TPageControl3::Refresh},
};

void TPageControl3::OnCommand(TPDAUIEngineCommand& event) {
  // An event the recorder takes never reaches the table, and the callback lets it update this page
  // after a change.
  if (track_recorder::OnCommand(*app, *this, event, [this] { Refresh(); })) return;
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageControl3::ShowTripLog(TPDAUIEngineCommand&) {
  // The result of Run can be dropped because nothing touches the page afterwards; a step added
  // after it has to test the result first.
  Run(kCmdTripLog, true);
}

void TPageControl3::ShowDestination(TPDAUIEngineCommand&) {
  Run(kCmdDestination, true);
}

void TPageControl3::ShowVehicleProfile(TPDAUIEngineCommand&) {
  Run(kCmdMapSettings, true, "vehicle");
}

void TPageControl3::ReturnToMap(TPDAUIEngineCommand&) {
  engine->ClosePagesUntilFirst();
}

void TPageControl3::ShowDataPages(TPDAUIEngineCommand&) {
  // This page closes with result 1 before the data pages are asked for, and the command gets no
  // reply event, so nothing is reported back here.
  Close(1);
  app->ExecuteAppCommand(kCmdDataPages, nullptr, -1, nullptr, {.first = kFirstDataPage});
}

void TPageControl3::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}
