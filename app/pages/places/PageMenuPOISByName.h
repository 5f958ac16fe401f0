// Searches the points of interest of a map by name while the user types on
// the on-screen keyboard: after each change of the name the engine gives
// the matching places and the letters that may follow, and only those keys
// stay enabled. A result that stands for several places of one name opens
// their list.
#pragma once

#include "PDAUIEngineEventName.h"
#include "PoiSearchPage.h"

class TPageMenuPOISByName : public TPoiSearchPage {
 public:
  enum Mode : int { kGoThere = 0, kAnswerEngine = 1, kHandBack = 2, kSelectOnMap = 3 };
  // The texts are copied.
  TPageMenuPOISByName(TWayfenApp* app, const char* title, int mode, const char* mapFile);

  // Hardware keys type into the name.
  void OnChar(int character, bool& handled, bool& noMore) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageMenuPOISByName> kEvents[];

  void FirstShow(TPDAUIEngineCommand&);
  void TypeKey(TPDAUIEngineCommand& event);
  void TypeSpace(TPDAUIEngineCommand&);
  void ShowDetails(TPDAUIEngineCommand&);
  void RefreshKeyboard(TPDAUIEngineCommand&);
  void Fill();
  void Fill(TPDAUIEngineCommand&) { Fill(); }
  void SelectionChanged();
  void SelectionChanged(TPDAUIEngineCommand&) { SelectionChanged(); }
  void TypeCharacter(int character);
  void Backspace();
  void Backspace(TPDAUIEngineCommand&) { Backspace(); }
  void Ok(TPDAUIEngineCommand&);
  void OkEnd(TPDAUIEngineCommand& event);
  void Cancel();
  void Cancel(TPDAUIEngineCommand&) { Cancel(); }
  void ChangeCategory();
  void ChangeCategory(TPDAUIEngineCommand&) { ChangeCategory(); }
  void ChangeCategoryEnd(TPDAUIEngineCommand& event);
  void TakeCategory(TElementoGPS* category);
  void EnableKeyboardKeys();

  TPDAUIEngineElement* boxCountry = nullptr;
  TPDAUIEngineElement* btnCountry = nullptr;
  TPDAUIEngineElement* txtName = nullptr;
  TPDAUIEngineElement* kbbKeyboardBox = nullptr;
  DString mapFile;
  bool categoryChosen = false;
};

// The single places behind a name-search result that stands for several;
// "ok" hands the chosen one back.
class TPageMenuPOISByNameDetails : public TAppPage {
 public:
  // The group place is copied.
  TPageMenuPOISByNameDetails(TWayfenApp* app, const TGeoCode& group);

  void OnCommand(TPDAUIEngineCommand& event) override;

  const TGeoCode& ChosenPlace() const { return chosen; }
  int PlaceCount() const { return places.Count(); }

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageMenuPOISByNameDetails> kEvents[];

  void OnLayoutLoaded() override;

  void ShowDetails(TPDAUIEngineCommand&);
  void Ok(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void Fill();
  void Fill(TPDAUIEngineCommand&) { Fill(); }
  void SelectionChanged();
  void SelectionChanged(TPDAUIEngineCommand&) { SelectionChanged(); }

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* lblFooter = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnDetails = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TGeoCode group;
  TGeoCode chosen;
  VectorS<TGeoCode> places{10, 10};
};
