// The address search: the locality, the street, then the house number or a
// crossing street, each typed on the page's own keyboard. After every keyText
// the engine's geocoder lists the places that match what is typed and names
// the characters that may follow, and the keyboard offers only those. What
// confirming does with the place is the mode's (see Mode).
#pragma once

#include "GeoCode.h"
#include "PDAUIEngineEventName.h"
#include "pages/dialogs/KeyboardKeys.h"
#include "PlaceRequest.h"
#include "Vectors.h"
#include "pages/AppPage.h"

class TWayfenApp;
class TPDAUIEngineElementKeyboardBox;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementTextBox;
class TConfigRecent;

class TPageMenuAddress : public TAppPage {
 public:
  // What confirming does: go there, set it as home, answer the engine's
  // place request, hand it back to the opener, or select it on the map.
  enum Mode : int { kGoThere = 0, kSetHome = 1, kAnswerEngine = 2, kHandBack = 3, kSelectOnMap = 5 };
  enum Step : int { kLocality = 0, kStreet = 1, kHouseNumber = 2, kCrossing = 3 };
  // The most places one search lists.
  static constexpr int kMaxPlaces = 10;

  TPageMenuAddress(TWayfenApp* app, const char* title, int mode);
  ~TPageMenuAddress() override;

  void OnKeyDown(int keyCode, bool& handled, bool& noCharacters) override;
  void OnChar(int character, bool& handled, bool& noMore) override;
  void OnKeyUp(int keyCode, bool& handled, uint32_t heldMs) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  void Detach() override;

  // The place built so far: the page's result once it closed with 1.
  const TGeoCode& Place() const { return place; }
  int SearchStep() const { return step; }
  int ModeCode() const { return mode; }
  // The text of the recent-locality list's entry at index (the list's base
  // index counted); throws the container's error outside the entries.
  static DString GetRecentFileName(TConfigRecent& recents, int index);

 private:
  friend class TTestPeer;
  // Returns false for an event that is not the page's.
  static const TPDAUIEngineEventRow<TPageMenuAddress> kEvents[];

  void TypeKeyOrLeave(TPDAUIEngineCommand& event);
  // An arrow key pressed outside the list of places: the list takes the
  // focus with its first row, and a Down goes on to the next.
  void EnterList(int keyCode, bool& handled, bool& noCharacters);
  void RefreshKeys(TPDAUIEngineCommand&);
  void TypeSpace(TPDAUIEngineCommand&);
  void TypeBack(TPDAUIEngineCommand&);
  void DisableMoveKeys(TPDAUIEngineCommand&);
  void RefreshKeyboard(TPDAUIEngineCommand&);
  void ChooseCountry(TPDAUIEngineCommand&);
  void OnLayoutLoaded() override;
  void SetUpKeyboard();
  void SetUpCountry();
  // The search after a keyText ("<" deletes the last character).
  void TypedKey(const DString& keyText);
  void SearchLocality(const DString& keyText, bool back);
  // A query for the chosen locality, the rest of it empty.
  TGeoCode QueryInLocality() const;
  void SearchStreet(const DString& keyText, bool back);
  void TypeHouseNumber(const DString& keyText, bool back);
  void SearchCrossing(const DString& keyText, bool back);
  // The text the query searches for: the box's text plus the keyText, or less
  // its last character for "<".
  DString QueryText(const DString& keyText, bool back) const;
  // Takes the geocoder's places, shows them and follows its allowed keys.
  void TakePlaces(VectorP<TGeoCode>& found, int returned, const DString& keyText, bool back, const DString& allowed,
                  bool upper);
  void FillList();
  void ShowRecents();
  void SelectResult();
  void SelectResult(TPDAUIEngineCommand&) { SelectResult(); }
  void Confirm();
  void Confirm(TPDAUIEngineCommand&) { Confirm(); }
  void RunMode();
  void Cancel();
  void Cancel(TPDAUIEngineCommand&) { Cancel(); }
  void RefreshSearchType();
  void RefreshSearchType(TPDAUIEngineCommand&) { RefreshSearchType(); }
  void LayOutStep();
  void RestoreSavedText();
  void ChooseCountryEnd(TPDAUIEngineCommand& event);
  void ChooseIntersection();
  void ChooseIntersection(TPDAUIEngineCommand&) { ChooseIntersection(); }
  void RefreshEnabledKeys();
  void ClearResults();
  void AllowAllKeys();
  void EnableBackKey();
  void SetOkEnabled(bool on);
  bool HasListSelection() const;
  DString BoxText() const;
  void SetBoxText(const DString& text);

  int mode;
  int step = kLocality;
  VectorP<TGeoCode> results{5, 5, true};
  TGeoCode place;
  DString title;
  DString savedLocality;
  DString savedStreet;
  // The engine's request, in the modes that answer one.
  TPlaceRequest request;
  // Found at load; any may be missing from a skin.
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblSubTitle = nullptr;
  TPDAUIEngineElement* lblStreet = nullptr;
  TPDAUIEngineElement* boxStreet = nullptr;
  TPDAUIEngineElement* lblValueTitle = nullptr;
  TPDAUIEngineElementTextBox* txtValue = nullptr;
  TPDAUIEngineElement* lblValueDomain = nullptr;
  TPDAUIEngineElement* boxChooseIntersection = nullptr;
  TPDAUIEngineElementListBox* ltbResult = nullptr;
  TPDAUIEngineElement* lblResultCount = nullptr;
  TPDAUIEngineElementKeyboardBox* kbdKeyboardBox = nullptr;
  // Set after every key typed.
  keyboard_keys::TKeptKey backKey{"back"};
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElement* btnChooseCountry = nullptr;
  TPDAUIEngineElement* imgChooseCountry = nullptr;
};
