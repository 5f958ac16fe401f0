/*
 * Puts the engine's questions to the user through the callbacks the program has registered. When
 * the callback for a question is not set, the request returns 0 and nothing is left awaited.
 * Otherwise the name of the call that will bring the answer is noted in TEngineAnswers, the
 * callback fires, and its result goes back to the caller. The file chooser notes an answer only
 * for a request that is not modal.
 */
#include "EngineRequests.h"

#include "EngineAnswers.h"
#include "EngineRegistrations.h"

namespace {

// Awaits the answer only when someone is there to give it.
template <class Callback>
bool Await(const Callback& callback, const char* answer) {
  if (!callback.IsSet()) return false;
  // Noted before the callback fires, so an answer given from inside the callback is already
  // expected.
  TEngineAnswers::Global().Expect(answer);
  return true;
}

}  // namespace

int PideMessageBox(const char* text, const char* title, int flags, int seconds, TCallbackZunte* record) {
  const auto& callback = EngineCallbacks().messageBox;
  return Await(callback, "EndMessageBox") ? callback.Fire(text, title, flags, seconds, record) : 0;
}

int PideInputText(const char* title, const char* message, const char* text, const char* units,
                  int kind, int flag) {
  const auto& callback = EngineCallbacks().inputText;
  return Await(callback, "EndInputText") ? callback.Fire(title, message, text, units, kind, flag) : 0;
}

int PideInputTime(const char* hours, const char* minutes, const char* seconds) {
  const auto& callback = EngineCallbacks().inputTime;
  // Shares its answer name with PideInputText: a time comes back through EndInputText too.
  return Await(callback, "EndInputText") ? callback.Fire(hours, minutes, seconds) : 0;
}

int PideAskRadio(const char* title, const char* message, const VectorS<DString>* options, int selected,
                 int flag) {
  const auto& callback = EngineCallbacks().askRadio;
  return Await(callback, "EndAskRadio") ? callback.Fire(title, message, options, selected, flag) : 0;
}

int PideListas(TElementoGPS* object, int flags, int objectTypes, int contextFlags, const char* text) {
  const auto& callback = EngineCallbacks().listas;
  return Await(callback, "EndLists") ? callback.Fire(object, flags, objectTypes, contextFlags, text) : 0;
}

int PideFileOpen(TOpenFileNameZunte* request) {
  const auto& callback = EngineCallbacks().fileOpen;
  if (request == nullptr || !callback.IsSet()) return 0;
  // Await is not used here because a modal request must fire without leaving EndFileOpen expected.
  if (request->modal == 0) TEngineAnswers::Global().Expect("EndFileOpen");
  return callback.Fire(request);
}

int PideProperties(TElementoGPS* object, int mode) {
  const auto& callback = EngineCallbacks().properties;
  return Await(callback, "EndProperties") ? callback.Fire(object, mode) : 0;
}

int PideAskGeoCode(const char* title, int flags, const char* fileName) {
  const auto& callback = EngineCallbacks().askGeoCode;
  return Await(callback, "EndAskGeoCode") ? callback.Fire(title, flags, fileName) : 0;
}
