/*
 * Receives the UI engine's calls through its hook table and passes them to the application or to
 * its engine interface. ConnectHooks, at the end, fills the table and stores the application as
 * user data, which each routine that needs the application casts back through App. Hooks that open
 * pages, apply the skin, run the locked-input command or write the configuration first check that
 * they are on the main thread, and otherwise return without acting. The sound, brightness,
 * translation and engine command hooks forward directly, with no such check. No state is kept here
 * between calls.
 */
#include "AppHooks.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "ThreadITV.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "widgets/UserControlFactory.h"

namespace {

// The pointer must be the one that ConnectHooks stored in userData. The cast cannot verify it, so
// a null or a pointer of another type would be undefined behaviour.
TWayfenApp& App(void* user) {
  return *static_cast<TWayfenApp*>(user);
}

// Looks only at the top page, so an input page lying under another one does not count. No engine
// and no open page both give false. AppHookEditElementText uses this to avoid opening an input
// page over one that is already taking the text.
bool InputPageOnTop(TPDAUIEngine* engine) {
  static const char* const kInputPages[] = {"pageInputBox", "pageCoordinatesInputBox",
                                            "pageMenuPOISByName", "pageTimeInputBox"};
  TPDAUIEngineElementPage* top = engine != nullptr ? engine->TopPage() : nullptr;
  if (top == nullptr) return false;
  for (const char* name : kInputPages) {
    if (top->id.Strcmp(name) == 0) return true;
  }
  return false;
}

}  // namespace

void AppHookSubstituteLanguageText(void* user, DString& text, int) {
  App(user).engineInterface.Sustituye_Id_Idioma(text);
}

void AppHookPlaySound(void* user, const DString& path, int flags) {
  App(user).engineInterface.PlaySoundW(path.Get_str(), flags);
}

int AppHookSetSoundVolume(void* user, int value, int) {
  App(user).engineInterface.SetSoundVolume(value);
  return 0;
}

int AppHookGetSoundVolume(void* user, int, int) {
  return App(user).engineInterface.GetSoundVolume();
}

int AppHookGetSoundMute(void* user, int, int) {
  return App(user).engineInterface.GetSoundMute() ? 1 : 0;
}

int AppHookSetSoundMute(void* user, int value, int) {
  App(user).engineInterface.SetSoundMute(value != 0);
  return 0;
}

void AppHookSkinChanged(void* user) {
  if (!TThreadITV::VerifyInMainThreadNow()) return;
  App(user).ApplySkin();
  App(user).OnLanguageChanged();
}

int AppHookWakeUp(void* user, HWND, int) {
  return App(user).engineInterface.WakeUpClick() ? 1 : 0;
}

void AppHookModalQuit(void* user) {
  if (!TThreadITV::VerifyInMainThreadNow()) return;
  App(user).OnModalQuit();
}

// Connected as the unhandledKey hook. The answer is 1 on every path, so the engine cannot learn
// from it whether an input page was opened.
int AppHookEditElementText(void* user, TPDAUIEngineElement* element) {
  if (!TThreadITV::VerifyInMainThreadNow()) return 1;
  TWayfenApp& app = App(user);
  if (InputPageOnTop(app.Engine())) return 1;
  // A text box that takes only digits gets the numeric input.
  auto* textBox = dynamic_cast<TPDAUIEngineElementTextBox*>(element);
  // The cast gives null for a null element as well as for one that is no text box, and both then
  // get kind 0.
  const int kind = textBox != nullptr && textBox->onlyAcceptKeyCharNumbers ? 2 : 0;
  app.EditElementText("", "", "", element, kind, 0);
  return 1;
}

int AppHookShowComboBoxPage(void* user, TPDAUIEngineElement* comboBox, int) {
  if (!TThreadITV::VerifyInMainThreadNow()) return 1;
  App(user).ShowComboBoxPage("", comboBox);
  return 1;
}

int AppHookEngineRequest(void* user, int a, int b, int c) {
  if (!TThreadITV::VerifyInMainThreadNow()) return 1;
  App(user).OnEngineRequest(a, b, c);
  return 1;
}

int AppHookSetBrightness(void* user, int value, int) {
  App(user).engineInterface.SetBrightness(value);
  return 0;
}

int AppHookGetBrightness(void* user, int, int) {
  return App(user).engineInterface.GetBrightness();
}

TPDAUIEngineElement* AppHookCreateUserControl(void* user, const DString& tag) {
  return CreateUserControl(&App(user), tag);
}

void AppHookEngineCommand(void* user, const DString& name, const DString& argument, int elapsed,
                          uint8_t* result, void* data) {
  App(user).OnEngineCommand(name, argument, elapsed, result, data);
}

// Goes through the ordinary executor, where kCmdLockedInput has its row for ShowLockedNotice.
// There is no reply event, and off the main thread the answer is 0.
int AppHookTouchWhileLocked(void* user) {
  if (!TThreadITV::VerifyInMainThreadNow()) return 0;
  return App(user).ExecuteAppCommand(kCmdLockedInput, nullptr, -1, nullptr);
}

// The test is a static function of the command text, so the user pointer is not needed and may be
// anything.
int AppHookRunsWhileLocked(void*, const DString& command) {
  return TWayfenApp::CommandTextRunsWhileLocked(command) ? 1 : 0;
}

void AppHookSaveWindowPlacement(void* user, int screenMode, int x, int y, int width, int height) {
  if (!TThreadITV::VerifyInMainThreadNow()) return;
  DString text;
  // The five numbers are joined by commas in a fixed order: mode 1 at 10, 20 with size 800 by 600
  // becomes "1,10,20,800,600". Whatever reads the setting depends on this order.
  text << screenMode << "," << x << "," << y << "," << width << "," << height;
  App(user).engineInterface.Config().windowPlacement.SetValor(text.Get_str());
}

// Only the exact angles match. Both 0 and values such as -90 or 450 fall to the default, so a
// caller must bring the angle into the range 0 to 270 first.
int OrientationSettingForAngle(int angle) {
  switch (angle) {
    case 90: return 1;
    case 180: return 2;
    case 270: return 4;
    default: return 0;
  }
}

void AppHookSaveDisplayOrientation(void* user, int rotation, int) {
  if (!TThreadITV::VerifyInMainThreadNow()) return;
  TConfig& config = App(user).engineInterface.Config();
  // With the option off, the stored orientation keeps its earlier value and is not reset. With it
  // on, a rotation of 270 is stored as 4.
  if (!config.rememberOrientation.IsOn()) return;
  config.displayOrientation.SetValor(OrientationSettingForAngle(rotation));
}

// The engine must exist before this is called, as uiEngine is used without a test. The table keeps
// a plain pointer to the application, so the application must stay alive for as long as the engine
// can call a hook.
void TWayfenApp::ConnectHooks() {
  TPDAUIEngineHooks& h = uiEngine->hooks;
  h.userData = this;
  h.translateText = &AppHookSubstituteLanguageText;
  h.playSound = &AppHookPlaySound;
  h.setSoundVolume = &AppHookSetSoundVolume;
  h.getSoundVolume = &AppHookGetSoundVolume;
  h.getSoundMute = &AppHookGetSoundMute;
  h.setSoundMute = &AppHookSetSoundMute;
  h.skinChanged = &AppHookSkinChanged;
  // Some hooks are named for the event and their routines for the response: user activity wakes
  // the device interface, and an unhandled key further down starts text editing.
  h.userActivity = &AppHookWakeUp;
  h.modalQuit = &AppHookModalQuit;
  h.unhandledKey = &AppHookEditElementText;
  h.showComboBoxPage = &AppHookShowComboBoxPage;
  h.applicationRequest = &AppHookEngineRequest;
  h.setBrightness = &AppHookSetBrightness;
  h.getBrightness = &AppHookGetBrightness;
  h.createUserControl = &AppHookCreateUserControl;
  h.engineCommand = &AppHookEngineCommand;
  h.touchWhileLocked = &AppHookTouchWhileLocked;
  h.runsWhileLocked = &AppHookRunsWhileLocked;
  h.saveWindowPlacement = &AppHookSaveWindowPlacement;
  h.saveDisplayOrientation = &AppHookSaveDisplayOrientation;
}
