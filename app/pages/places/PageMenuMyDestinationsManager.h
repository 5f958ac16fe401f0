// Manages the saved destinations (or the itinerary): add through the place
// chooser and the naming page, delete after a question, rename, go. In
// mode 1 it only stores the chosen place as home and closes.
#pragma once

#include "GeoCode.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementListBox;

class TPageMenuMyDestinationsManager : public TAppPage {
 public:
  enum Mode : int { kManage = 0, kSetHome = 1 };
  TPageMenuMyDestinationsManager(TWayfenApp* app, int mode);

  void OnCommand(TPDAUIEngineCommand& event) override;

  // 0 the saved destinations, 1 the itinerary; set by the opener before the load.
  int type = 0;

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageMenuMyDestinationsManager> kEvents[];

  void FirstShow(TPDAUIEngineCommand&);
  void Refill(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  // Rebuilds the rows through the filter; selects the row of select, else
  // the row at index (-1: none).
  void Fill(const TGeoCode* select, int index);
  void RefreshButtons();
  void RefreshButtons(TPDAUIEngineCommand&) { RefreshButtons(); }
  TListaGeoCodes* List();
  // The engine list's index of the selected row; -1 without one.
  int SelectedPlace() const;
  void Add();
  void Add(TPDAUIEngineCommand&) { Add(); }
  void ChooseLocationEnd(TPDAUIEngineCommand& event);
  void AddEnd(TPDAUIEngineCommand& event);
  void Delete(TPDAUIEngineCommand&);
  void DeleteEnd(TPDAUIEngineCommand& event);
  void Rename(TPDAUIEngineCommand&);
  void RenameEnd(TPDAUIEngineCommand& event);
  void Go(TPDAUIEngineCommand&);
  // True when the engine saved the list; else the user was told why.
  // Saves the list changed from before; after a failure the list is as
  // before and the rows are filled again from it.
  bool Save(const TListaGeoCodes& before);

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* txtFilter = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* btnAdd = nullptr;
  TPDAUIEngineElement* btnGo = nullptr;
  TPDAUIEngineElement* btnDelete = nullptr;
  TPDAUIEngineElement* btnRename = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElement* lblInfo = nullptr;
  int mode;
};

// Names a new destination or marks it as home. Opened by the manager (flag
// 0: the manager stores the result) or for the place under the map cursor
// (flag 1: the page stores it itself).
class TPageMenuMyDestinationsManagerNew : public TAppPage {
 public:
  // The name that stands for home on its way into the list.
  static constexpr const char* kHomeName = "###HOME";

  TPageMenuMyDestinationsManagerNew(TWayfenApp* app, const TGeoCode& place, int flag);

  void OnCommand(TPDAUIEngineCommand& event) override;

  const TGeoCode& Place() const { return place; }
  // The name chosen by "ok" (kHomeName for home).
  const DString& ChosenName() const { return chosenName; }

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageMenuMyDestinationsManagerNew> kEvents[];
  void OnLayoutLoaded() override;

  void FirstShow(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  bool HomeChecked() const;
  DString TypedName() const;
  void RefreshButtons();
  void RefreshButtons(TPDAUIEngineCommand&) { RefreshButtons(); }
  void Ok(TPDAUIEngineCommand&);

  TPDAUIEngineElement* rdbIsHome = nullptr;
  TPDAUIEngineElement* rdbIsOther = nullptr;
  TPDAUIEngineElement* boxName = nullptr;
  TPDAUIEngineElement* txtName = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TGeoCode place;
  DString chosenName;
  int flag;
  int type = 0;
};

namespace my_destinations {

// Appends a copy of place named name to the list, or, for the home name,
// stores it as the list's home entry named after home in the user's language.
void StoreNamed(TPDAUIEngine& engine, TListaGeoCodes& list, const TGeoCode& place, const DString& name);
// Saves the list of the type, changed from before; a failure puts the
// engine's list back as before and is told in the system message box.
bool SaveOrTell(TWayfenApp& app, int type, const DString& caption, const TListaGeoCodes& before);
// Fills box again with a row for each place of list (null: none) that
// passes the filter typed in filterBox (null: every place); a row's value is
// its place's index in list. The answer is the row of the first place equal
// to select, -1 without one; the selection is the caller's to set.
int FillRows(TPDAUIEngine& engine, TPDAUIEngineElementListBox& box, TListaGeoCodes* list,
             TPDAUIEngineElement* filterBox, const TGeoCode* select);

}  // namespace my_destinations
