// The hardware keys: the user's key file binds a key (or two together),
// pressed in a certain way and optionally only on some pages, to a command.
// The manager reads and writes that file, remaps keys, keeps the keys that
// are held down with their times, and on every key event and tick decides
// which definitions fire. Keys no definition takes reach the top page's
// focused element. It belongs to the engine and runs on the UI thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DString.h"
#include "Vectors.h"
#include "elements/PDAUIEngineElementLink.h"

class TPDAUIEngine;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;

class TPDAUIEngineKeysManager {
 public:
  enum When : int32_t { kPress, kPressed, kShortPressed, kLongPressed, kUnpress, kTwoKeysPress };
  // Phases of a held key.
  enum Phase : int32_t { kJustPressed = 0, kHeld = 1, kReleased = 4 };

  struct TKeyReplace {
    int32_t from = 0;
    int32_t to = 0;
    DString comments;
  };
  struct TKeyDefinition {
    int32_t key = 0;
    int32_t key2 = 0;
    int32_t when = kUnpress;
    // "*" for every page, else page ids each followed by ",".
    DString onlyInPages{"*"};
    DString command;
    DString commandAux;
    uint8_t breakPass = 0;
    uint8_t editable = 0;
    DString comments;
    DString title;
  };
  struct TKeyPressed {
    int32_t key = 0;
    uint32_t pressedAt = 0;
    uint32_t firedAt = 0;
    int32_t phase = kJustPressed;
    // Its characters and key-up are not passed on.
    uint8_t pageFlag = 0;
    // A definition of this key has fired since it went down.
    bool fired = false;
    // The top page when the key went down: the key's characters, repeats
    // and release act there only, never on a page that came up meanwhile.
    TPDAUIEngineElementLink pressPage;
    bool pressedOnPage = false;
  };

  explicit TPDAUIEngineKeysManager(TPDAUIEngine* owner);
  TPDAUIEngineKeysManager(const TPDAUIEngineKeysManager&) = delete;
  TPDAUIEngineKeysManager& operator=(const TPDAUIEngineKeysManager&) = delete;

  // Replaces the lists with the file's; false, everything kept, when the
  // file does not open or is not a key file.
  bool LoadKeyDefinitions(const CDString& fileName);
  // The largest key file read or written: a save never writes what the
  // next start would refuse.
  static constexpr size_t kMaxFileBytes = 1024 * 1024;

  // The user's key file, else the shipped one. A user file that opens but
  // is not a key file (or is larger than kMaxFileBytes) is moved aside
  // (KeepDamagedFile: "<name>.damaged", then numbered copies) before the
  // shipped file loads, so that no later save writes over what the user
  // had; the user is told once (StoreNotices.h). True when either file
  // loaded.
  bool LoadUserKeyDefinitions(const CDString& userFile, const CDString& shippedFile);
  // Writes the lists to the file name in the application-data folder. The
  // previous file stays until the new one is complete; lists that would
  // pass kMaxFileBytes are not written.
  bool SaveKeyDefinitions(const CDString& fileName);
  // Why the last save failed: the file and the reason, for the user.
  const DString& LastSaveError() const { return lastSaveError; }
  // Each returns whether the key or character was used; the code may come
  // back remapped.
  bool OnKeyDown(int& key);
  bool OnKeyChar(int& character);
  bool OnKeyUp(int& key);
  // Examines the definitions; true when one fired.
  bool OnTimerTick();
  // Remapping and display rotation of a received code.
  int TranslateKey(int code) const;

  // Edited in place by the key-settings page.
  VectorS<TKeyReplace> replacements{10, 10};
  VectorS<TKeyDefinition> definitions{10, 10};
  VectorS<TKeyPressed> pressedKeys{10, 10};
  uint8_t ctrl = 0;
  uint8_t alt = 0;
  uint8_t shift = 0;
  uint32_t pressedTicksUmbral = 150;
  uint32_t shortLongTicksUmbral = 650;

 private:
  DString lastSaveError;
  bool Ready() const;
  bool UserActivity(int messageKind) const;
  TKeyPressed* FindPressed(int key) const;
  void RemovePressed(const TKeyPressed* entry);
  // The key-up after the released entries are marked: examination, the page, F11.
  bool ReleaseKey(int key);
  bool AnyPressed(int key) const;
  bool AnyFired() const;
  // The element a key-down goes to, and the one characters and key-ups go to.
  TPDAUIEngineElement* KeyDownReceiver(TPDAUIEngineElementPage* page) const;
  TPDAUIEngineElement* KeyUpReceiver(TPDAUIEngineElementPage* page) const;
  // Whether the top page is still the one the key's press went to.
  bool SameTopAsPress(const TKeyPressed& pressed) const;
  // That page while it is still the top page, else null.
  TPDAUIEngineElementPage* PressPageOnTop(const TKeyPressed& pressed) const;
  bool Due(const TKeyDefinition& definition, const TKeyPressed& pressed, uint32_t now) const;
  bool HasPressedTwin(const TKeyDefinition& definition) const;
  bool AllowedHere(const TKeyDefinition& definition) const;
  bool Fire(const TKeyDefinition& definition, TKeyPressed& pressed, uint32_t now, bool& stop);
  // Whether the application lets the command run while the keys are locked.
  bool RunsWhileLocked(const DString& command) const;
  bool RunOnPage(const DString& command, uint32_t elapsed);
  bool SendKey(TPDAUIEngineElement* target, int key);

  enum class TFileRead { kLoaded, kNotOpened, kDamaged };
  TFileRead ReadKeyFile(const CDString& fileName);

  TPDAUIEngine* engine;
  // Grows whenever the lists are replaced, so that a pass stops whose
  // definitions went away under it.
  uint32_t m_generation = 0;
};
