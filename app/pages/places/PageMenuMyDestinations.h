// The saved destinations as a list with a filter: "ok" goes to the chosen
// one (mode 0) or hands it back to the opener (mode 1); "edit" opens the
// manager of the list.
#pragma once

#include "GeoCode.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TPDAUIEngineElementListBox;

class TPageMenuMyDestinations : public TPDAUIEngineElementPage {
 public:
  enum Mode : int { kGoThere = 0, kHandBack = 1 };
  TPageMenuMyDestinations(TWayfenApp* app, int mode);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The place chosen by "ok" (kind favourite); read after the page closed with 1.
  const TGeoCode& ChosenPlace() const { return place; }

 private:
  friend class TTestPeer;
  void Fill();
  void FocusOnLoad();
  void RefreshOk();
  void Ok();

  TWayfenApp* app;
  TPDAUIEngineElement* txtFilter = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElement* lblInfo = nullptr;
  int mode;
  TGeoCode place;
  int type = 0;
};
