// The application's functions that the UI engine calls. The application
// fills the table once after creating the engine; every hook receives
// userData first. A null hook is skipped and the engine answers its default.
#pragma once

#include <cstdint>

#include "wintypes.h"

class DString;
class TPDAUIEngineElement;

struct TPDAUIEngineHooks {
  void* userData = nullptr;
  // Replaces the language keys of the text in place.
  void (*translateText)(void* user, DString& text, int flag) = nullptr;
  void (*playSound)(void* user, const DString& path, int flags) = nullptr;
  // Set routines use the first integer; get routines ignore both.
  int (*setSoundVolume)(void* user, int value, int unused) = nullptr;
  int (*getSoundVolume)(void* user, int unused1, int unused2) = nullptr;
  int (*getSoundMute)(void* user, int unused1, int unused2) = nullptr;
  int (*setSoundMute)(void* user, int value, int unused) = nullptr;
  void (*skinChanged)(void* user) = nullptr;
  // Non-zero when the input only woke the device; the input is then consumed.
  int (*userActivity)(void* user, HWND window, int messageKind) = nullptr;
  // Called once when the engine shuts down inside a modal page.
  void (*modalQuit)(void* user) = nullptr;
  // A key no page handled, for the focused element.
  int (*unhandledKey)(void* user, TPDAUIEngineElement* element) = nullptr;
  int (*showComboBoxPage)(void* user, TPDAUIEngineElement* comboBox, int unused) = nullptr;
  int (*applicationRequest)(void* user, int a, int b, int c) = nullptr;
  int (*setBrightness)(void* user, int value, int unused) = nullptr;
  int (*getBrightness)(void* user, int unused1, int unused2) = nullptr;
  // A new user control for the tag (owned by the caller), or null.
  TPDAUIEngineElement* (*createUserControl)(void* user, const DString& tag) = nullptr;
  // Events that no page takes; the answer is written through result.
  void (*engineCommand)(void* user, const DString& name, const DString& argument, int elapsed,
                        uint8_t* result, void* data) = nullptr;
  int (*touchWhileLocked)(void* user) = nullptr;
  // Non-zero when a key's command text still runs while the keys are
  // locked; the application keeps that list. Without the hook none runs.
  int (*runsWhileLocked)(void* user, const DString& command) = nullptr;
  void (*saveWindowPlacement)(void* user, int screenMode, int x, int y, int width,
                              int height) = nullptr;
  void (*saveDisplayOrientation)(void* user, int rotation, int n) = nullptr;
};
