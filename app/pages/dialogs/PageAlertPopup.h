// An alert of the engine library (a speed, a distance ...) over the map:
// its value in the alert's colour, closed by a tap or after the configured
// time. Keys go on to the pages below.
#pragma once

#include "DialogPage.h"


class TPageAlertPopup : public TDialogPage {
 public:
  enum Kind : int32_t { kInformation = 0, kWarning = 1 };

  TPageAlertPopup(TWayfenApp* app, const char* title, const char* value, const char* unit, int kind);

  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  int HasAnimation() override;
  // A newer alert takes the place of the one showing.
  int ClosedByReplace() const override;

  uint32_t OpenedAt() const { return openedAt; }

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageAlertPopup> kEvents[];

  void Load(TPDAUIEngineCommand&);
  void PassToMainPage(TPDAUIEngineCommand& event);
  // Found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElement* lblTitulo = nullptr;
  TPDAUIEngineElement* lblValor = nullptr;
  TPDAUIEngineElement* lblMagnitud = nullptr;
  TPDAUIEngineElement* lblMessage = nullptr;
  DString title;
  DString value;
  DString unit;
  int32_t kind;
  uint32_t openedAt = 0;
};
