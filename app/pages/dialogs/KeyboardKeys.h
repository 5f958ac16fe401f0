// The input pages' hold on the on-screen keyboard's function keys ("back",
// "left", "right", ...), which the keyboard builds itself and names only by
// the commands they raise.
#pragma once

#include "elements/PDAUIEngineElementLink.h"

class TPDAUIEngineElement;

namespace keyboard_keys {

// The key of the keyboard (or any box under it) raising the command; null
// when there is none.
TPDAUIEngineElement* Find(TPDAUIEngineElement* keyboard, const char* command);
// Enables or disables that key; nothing without a keyboard or key.
void Enable(TPDAUIEngineElement* keyboard, const char* command, bool enabled);
// A number keyboard: digits and signs only, shown only on a large screen.
void SetUpDigits(TPDAUIEngineElement* keyboard, bool smallScreen);
// Redraws the keyboard after the data under it changed.
void RefreshView(TPDAUIEngineElement* keyboard);

// One key of a keyboard, found once and kept for a page that sets it on
// every key typed. The key is found again when it left its page or died (a
// skin reload, a rebuild of the page), no longer raises the command, or is
// no longer under the keyboard asked about.
class TKeptKey {
 public:
  // command: a literal, kept by pointer.
  explicit TKeptKey(const char* command) : m_command(command) {}
  // The key under keyboard; null when there is none.
  TPDAUIEngineElement* In(TPDAUIEngineElement* keyboard);
  // Enables or disables it; nothing without a keyboard or key.
  void Enable(TPDAUIEngineElement* keyboard, bool enabled);

 private:
  bool StillIn(const TPDAUIEngineElement* keyboard) const;

  const char* m_command;
  TPDAUIEngineElementLink m_key;
};

}  // namespace keyboard_keys
