// The application's routines in the UI engine's hook table; each receives
// the application as its user data.
#pragma once

#include <cstdint>

#include "wintypes.h"

// Forward declarations are enough, since these types appear below only as references and pointers.
class DString;
class TPDAUIEngineElement;

void AppHookSubstituteLanguageText(void* user, DString& text, int flag);
void AppHookPlaySound(void* user, const DString& path, int flags);
// The sound and brightness routines share one shape so that they fit the table. The setters use
// only value and return 0; the getters ignore both numbers.
int AppHookSetSoundVolume(void* user, int value, int unused);
int AppHookGetSoundVolume(void* user, int unused1, int unused2);
int AppHookGetSoundMute(void* user, int unused1, int unused2);
int AppHookSetSoundMute(void* user, int value, int unused);
void AppHookSkinChanged(void* user);
// Neither the window nor the message kind affects the outcome.
int AppHookWakeUp(void* user, HWND window, int messageKind);
void AppHookModalQuit(void* user);
int AppHookEditElementText(void* user, TPDAUIEngineElement* element);
// Returns 1 even when the call came from the wrong thread and no page was shown.
int AppHookShowComboBoxPage(void* user, TPDAUIEngineElement* comboBox, int unused);
int AppHookEngineRequest(void* user, int a, int b, int c);
int AppHookSetBrightness(void* user, int value, int unused);
int AppHookGetBrightness(void* user, int unused1, int unused2);
// The engine receives whatever CreateUserControl makes for the tag, unchanged.
TPDAUIEngineElement* AppHookCreateUserControl(void* user, const DString& tag);
void AppHookEngineCommand(void* user, const DString& name, const DString& argument, int elapsed,
                          uint8_t* result, void* data);
int AppHookTouchWhileLocked(void* user);
int AppHookRunsWhileLocked(void* user, const DString& command);
void AppHookSaveWindowPlacement(void* user, int screenMode, int x, int y, int width, int height);
// The rotation is an angle in degrees, and n is ignored.
void AppHookSaveDisplayOrientation(void* user, int rotation, int n);
// The value the configuration keeps for a display angle: 1 for 90, 2 for
// 180, 4 for 270, else 0.
int OrientationSettingForAngle(int angle);
