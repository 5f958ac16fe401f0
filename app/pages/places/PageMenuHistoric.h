// The engine's recent destinations as a list: "ok" goes to the chosen one
// (mode 0) or hands it back to the opener (mode 1).
#pragma once

#include "GeoCode.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TPDAUIEngineElementListBox;

class TPageMenuHistoric : public TPDAUIEngineElementPage {
 public:
  enum Mode : int { kGoThere = 0, kHandBack = 1 };
  TPageMenuHistoric(TWayfenApp* app, int mode);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  // Down and up move the selection, wrapping round.
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The place chosen by "ok"; the opener reads it after the page closed with 1.
  const TGeoCode& ChosenPlace() const { return place; }

 private:
  friend class TTestPeer;
  void Fill();
  void FocusOnLoad();
  void RefreshOk();
  void Ok();

  TWayfenApp* app;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* lblInfo = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  int mode;
  TGeoCode place;
};
