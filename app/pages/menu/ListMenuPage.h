// The elements of a list menu page: a list of commands with one level of
// sub-lists on the second card of a slider box, found by their ids when the
// page loads (any of them may be missing from a skin). The pages fill the
// rows themselves.
#pragma once

#include "elements/PDAUIEngineElementListBox.h"
#include "pages/AppPage.h"

class DString;
class TCommandZuntemapadv;
class TDibIG;
class TItemComanda;
class TPDAUIEngineElementMenu;
class TPDAUIEngineElementSliderBox;

class TListMenuPage : public TAppPage {
 public:
  using TAppPage::TAppPage;

  // Up and down go to the list on show.
  void OnKeyDown(int keyCode, bool& handled, bool& noCharacters) override;
  bool ShowingSubList() const;

 protected:
  void FindElements();
  // Empties the lists and forgets the elements, whose tree is going.
  void ForgetElements();
  TPDAUIEngineElementListBox* ShownList() const;
  // Fills a row for an engine command: its translated label, and its check,
  // check box and enabling as the map view answers for the record; shown
  // takes the view's answer and stays as it is without a view.
  void FillCommandRow(TPDAUIEngineElementListBox::ListBoxItem& row, const TItemComanda& command,
                      const TCommandZuntemapadv& record, bool& shown) const;
  // The menu's own label, translated, above the lists.
  void ShowMenuTitle(const TPDAUIEngineElementMenu& menu);
  // The main list's card, the sub-list title's box mirrored for a
  // right-to-left language.
  void ShowMainCard();
  // The filled sub-list on show under its title and icon.
  void ShowSubList(const DString& title, TDibIG* icon);
  // Back from the sub-list to the main list.
  void ShowMainList();

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblElementTitle = nullptr;
  TPDAUIEngineElementSliderBox* slbSliderBox = nullptr;
  TPDAUIEngineElement* boxItems = nullptr;
  TPDAUIEngineElement* boxSubItems = nullptr;
  TPDAUIEngineElement* boxSubItemsTitle = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElementListBox* lstSubItems = nullptr;
  TPDAUIEngineElement* lblSubItemsTitle = nullptr;
  TPDAUIEngineElement* imgSubItemsTitle = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
};
