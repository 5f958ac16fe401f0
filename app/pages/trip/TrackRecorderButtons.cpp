#include "TrackRecorderButtons.h"

#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "MapCommandState.h"
#include "PDAUIEngineEventName.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementPage.h"

namespace track_recorder {

namespace {

// The record-disable setting's value that switches the recorder off.
constexpr int32_t kRecorderDisabled = 3;

const Look kLooks[] = {{kStopped, "{H1014}", "Green", false, "{H1110}"},
                       {kPaused, "{H1218}", "Yellow", true, "{H1109}"},
                       {kRecording, "{H9}", "Yellow", false, "{H1108}"}};

// Whether the engine reports the command on ("checked").
bool CommandChecked(TWayfenApp& app, int command) {
  return MapViewCommandChecked(app.EngineDoor().MapView(), TCommandZuntemapadv(command, "0"));
}

// Runs the command without a reply; false when the page went or is closing.
bool Run(TWayfenApp& app, TPDAUIEngineElementPage& page, int command) {
  TPDAUIEngineElementPage::DispatchScope scope(&page);
  app.ExecuteAppCommand(command, nullptr, -1, nullptr);
  return scope.PageAlive() && !page.closing;
}

// What the page does after a recorder event: nothing (not a recorder
// event, or the page went), or refresh.
enum class Answer { kNotMine, kDone, kRefresh };

// The recorder's buttons' events on one page; answer says what the page
// does next.
struct Recorder {
  static const TPDAUIEngineEventRow<Recorder> kEvents[];
  void Pause(TPDAUIEngineCommand&) { answer = Run(app, page, kCmdTrackPause) ? Answer::kRefresh : Answer::kDone; }
  void Record(TPDAUIEngineCommand&) { Switch(kCmdTrackRecord); }
  void Stop(TPDAUIEngineCommand&) { Switch(kCmdTrackStop); }
  // Record and stop run only when the engine does not report them on already.
  void Switch(int command) {
    if (CommandChecked(app, command)) {
      answer = page.closing ? Answer::kDone : Answer::kRefresh;
      return;
    }
    answer = Run(app, page, command) ? Answer::kRefresh : Answer::kDone;
  }
  TWayfenApp& app;
  TPDAUIEngineElementPage& page;
  Answer answer = Answer::kNotMine;
};

const TPDAUIEngineEventRow<Recorder> Recorder::kEvents[] = {
    {"trackPause", &Recorder::Pause},
    {"trackRecord", &Recorder::Record},
    {"trackStop", &Recorder::Stop},
};

}  // namespace

const Look* LookOf(int32_t state) {
  for (const Look& look : kLooks) {
    if (look.state == state) return &look;
  }
  return nullptr;
}

bool ShowButtons(TWayfenApp& app, const Buttons& buttons) {
  TConfig& config = app.EngineDoor().Config();
  const bool hidden = config.hideTrackBox.IsOn();
  if (buttons.box != nullptr) buttons.box->SetVisible(!hidden);
  if (hidden) return false;
  if (buttons.stop != nullptr) buttons.stop->SetEnabled(!CommandChecked(app, kCmdTrackStop));
  const bool usable = config.recordDisable.GetValor() != kRecorderDisabled;
  if (buttons.record != nullptr) buttons.record->SetEnabled(usable);
  if (buttons.pause != nullptr) buttons.pause->SetEnabled(usable);
  return true;
}

bool OnCommand(TWayfenApp& app, TPDAUIEngineElementPage& page, TPDAUIEngineCommand& event,
               const std::function<void()>& refresh) {
  Recorder recorder{app, page};
  DispatchEvent(recorder, Recorder::kEvents, event);
  if (recorder.answer == Answer::kRefresh) refresh();
  return recorder.answer != Answer::kNotMine;
}

}  // namespace track_recorder
