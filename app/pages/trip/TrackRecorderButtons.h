// The track recorder's buttons as the status page and the trip dashboard
// show them: record, pause (whose text and look follow the recorder's
// state) and stop, in a box that a setting hides, with a state label.
// The pages keep their elements; these functions only read and set them.
#pragma once

#include <cstdint>
#include <functional>

class TWayfenApp;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;
class TPDAUIEngineCommand;

namespace track_recorder {

// The recorder's states, as its setting stores them.
enum State : int32_t { kPaused = -1, kStopped = 0, kRecording = 1 };

// What a state shows: the pause button's text and picture colour, whether
// the button shows pressed, and the state label's text.
struct Look {
  int32_t state;
  const char* pauseText;
  const char* colour;
  bool pressed;
  const char* status;
};

// The look of a state; null for a value the recorder never stores.
const Look* LookOf(int32_t state);

// The page's recorder elements; any of them may be missing from a skin.
struct Buttons {
  TPDAUIEngineElement* box = nullptr;
  TPDAUIEngineElement* record = nullptr;
  TPDAUIEngineElement* pause = nullptr;
  TPDAUIEngineElement* stop = nullptr;
};

// Shows or hides the box by its setting and enables the buttons by the
// recorder's command states and settings; false when the box is hidden.
bool ShowButtons(TWayfenApp& app, const Buttons& buttons);

// Runs the recorder command that a button's event names ("trackRecord",
// "trackPause", "trackStop"): record and stop only when the engine does
// not report them on already. The command may close or delete the page:
// refresh runs after it only when the page is still there and not closing.
// False when the event is none of those.
bool OnCommand(TWayfenApp& app, TPDAUIEngineElementPage& page, TPDAUIEngineCommand& event,
               const std::function<void()>& refresh);

}  // namespace track_recorder
