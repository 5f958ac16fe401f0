// What the recent-places and saved-destinations pages share: a list of the
// engine's places with their count below, and "ok" that goes to the chosen
// place (mode 0) or hands it back to the opener (mode 1).
#pragma once

#include "GeoCode.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementListBox;

class TPlaceListPage : public TAppPage {
 public:
  enum Mode : int { kGoThere = 0, kHandBack = 1 };

  // The place chosen by "ok"; the opener reads it after the page closed with 1.
  const TGeoCode& ChosenPlace() const { return place; }

 protected:
  TPlaceListPage(TWayfenApp* app, const char* name, int mode);

  // Finds "lstItems", "lblInfo", "btnOk" and "btnCancel" on the loaded page.
  void FindListElements();
  // "ok" is enabled while a row is selected.
  void RefreshOk();
  // The selected row's index in the engine's list; -1 without a selection.
  int SelectedEntry() const;
  // Goes to the chosen place or hands it back, by the mode; both close the
  // page with 1.
  void ActOnPlace();
  // The rows of the pages' event tables that the list pages share.
  void SelectionChanged(TPDAUIEngineCommand&) { RefreshOk(); }
  void Cancel(TPDAUIEngineCommand&) { Close(0); }

  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* lblInfo = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  int mode;
  TGeoCode place;

 private:
  friend class TTestPeer;
};
