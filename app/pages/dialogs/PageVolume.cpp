/*
 * Changes the engine's volume and mute state and redraws the controls from the engine's values,
 * keeping no copy of the volume. Volume keys and on-screen buttons share one path through
 * OnCommand to Step, which also notes the time that auto-close measures from.
 */
#include "PageVolume.h"

#include <algorithm>

#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "windows.h"

namespace {

const int kStep = 5;
const int kMaximum = 100;
const uint32_t kTickMs = 25;
const uint32_t kCloseAfterMs = 1000;

}  // namespace

TPageVolume::TPageVolume(TWayfenApp* appIn, bool autoCloseIn)
    : TDialogPage(appIn, "pageVolume"), autoClose(autoCloseIn) {}

void TPageVolume::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  pgbVolumne = dynamic_cast<TPDAUIEngineElementProgressBar*>(FindElementById(DString("pgbVolumne")));
  btnVolumeUp = FindElementById(DString("btnVolumeUp"));
  btnVolumeDown = FindElementById(DString("btnVolumeDown"));
  btnVolumeIcon = FindElementById(DString("btnVolumeIcon"));
  btnCancel = FindElementById(DString("btnCancel"));
  Refresh();
  if (pgbVolumne != nullptr) pgbVolumne->increment = kStep;
  timerInterval = kTickMs;
  if (btnCancel != nullptr) btnCancel->SetVisible(!autoClose);
  // OnTimer does not test autoClose itself; it relies on the timer being started here in that mode
  // alone.
  if (autoClose) StartTimer();
  lastKeyMs = GetTickCount();
}

void TPageVolume::OnTimer(uint32_t interval, uint32_t now) {
  TPDAUIEngineElementPage::OnTimer(interval, now);
  // The unsigned difference stays right when the tick count wraps. After a key at 5000 a tick at
  // 6000 keeps the page and one at 6025 closes it.
  if (!closing && GetTickCount() - lastKeyMs > kCloseAfterMs) Close(1);
}

void TPageVolume::VolumeUp() {
  TPDAUIEngineCommand event(this, "volumeUp");
  OnCommand(event);
}

void TPageVolume::VolumeDown() {
  TPDAUIEngineCommand event(this, "volumeDown");
  OnCommand(event);
}

void TPageVolume::Step(int delta) {
  // Noted before the mute test, so keys pressed while muted still postpone the closing.
  lastKeyMs = GetTickCount();
  if (engine->GetSoundMute() != 0) return;
  // Clamped to the range: 98 plus 5 gives 100, and 3 minus 5 gives 0.
  engine->SetSoundVolume(std::min(std::max(engine->GetSoundVolume() + delta, 0), kMaximum));
  Refresh();
  if (engine->skinSettings.soundClick.Length() > 0) engine->PlaySound(engine->skinSettings.soundClick, 0, 0);
}

void TPageVolume::Refresh() {
  const int volume = engine->GetSoundVolume();
  const bool muted = engine->GetSoundMute() != 0;
  if (pgbVolumne != nullptr) {
    pgbVolumne->value = volume;
    pgbVolumne->Invalidate();
  }
  if (btnVolumeIcon != nullptr) {
    btnVolumeIcon->SetChecked(muted);
    DString text;
    if (muted) {
      text = engine->GetTranslatedText(DString("{G156}"));
    } else {
      text << volume << " %";
    }
    btnVolumeIcon->SetText(text);
  }
  // Each button goes off at its own limit, up at 100 and down at 0, and both while muted.
  if (btnVolumeUp != nullptr) btnVolumeUp->SetEnabled(!muted && volume <= kMaximum - 1);
  if (btnVolumeDown != nullptr) btnVolumeDown->SetEnabled(!muted && volume > 0);
  Invalidate();
}

const TPDAUIEngineEventRow<TPageVolume> TPageVolume::kEvents[] = {
    {"volumeUp", &TPageVolume::Louder},
    {"volumeDown", &TPageVolume::Softer},
    {"mute", &TPageVolume::ToggleMute},
    {"cancel", &TPageVolume::CloseAccepted},
};

void TPageVolume::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageVolume::Louder(TPDAUIEngineCommand&) {
  Step(kStep);
}

void TPageVolume::Softer(TPDAUIEngineCommand&) {
  Step(-kStep);
}

void TPageVolume::ToggleMute(TPDAUIEngineCommand&) {
  engine->SetSoundMute(engine->GetSoundMute() != 0 ? 0 : 1);
  Refresh();
}
