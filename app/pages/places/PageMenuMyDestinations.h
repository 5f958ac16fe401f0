// The saved destinations as a list with a filter: "ok" goes to the chosen
// one (mode 0) or hands it back to the opener (mode 1); "edit" opens the
// manager of the list.
#pragma once

#include "PlaceListPage.h"

class TPageMenuMyDestinations : public TPlaceListPage {
 public:
  TPageMenuMyDestinations(TWayfenApp* app, int mode);

  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageMenuMyDestinations> kEvents[];

  void Fill();
  void FocusOnLoad(TPDAUIEngineCommand&);
  void Refresh(TPDAUIEngineCommand&);
  // The manager of the list; the list is filled again when it closes.
  void OpenManager(TPDAUIEngineCommand&);
  // The chosen place is of the kind favourite.
  void Ok(TPDAUIEngineCommand&);

  TPDAUIEngineElement* txtFilter = nullptr;
  int type = 0;
};
