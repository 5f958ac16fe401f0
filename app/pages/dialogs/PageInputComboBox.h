// A combo box's choices on a page of their own: one tap chooses (several
// check boxes for a multi-choice combo, confirmed with "ok"), and the choice
// is written back into the combo, whose command then reaches its page with
// the combo as sender. The combo is borrowed: when it goes while the page is
// open (its page reloads or closes), the choice goes nowhere.
#pragma once

#include "elements/PDAUIEngineElementLink.h"
#include "DialogPage.h"

class IDC;
struct TRectIG;
class TPDAUIEngineElementComboBox;
class TPDAUIEngineElementListBox;

class TPageInputComboBox : public TDialogPage {
 public:
  // title is copied; empty keeps the skin's title.
  TPageInputComboBox(TWayfenApp* app, const char* title, TPDAUIEngineElementComboBox* comboBox);

  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The 1-based numbers of the checked rows, joined by commas, in row order.
  DString CheckedNumbers() const;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageInputComboBox> kEvents[];

  // The event handlers.
  void CheckRow(TPDAUIEngineCommand&);
  void ToggleRow(TPDAUIEngineCommand&);
  void Dismiss(TPDAUIEngineCommand&);
  void LeaveUnhandled(TPDAUIEngineCommand& event);
  void ChooseChecked(TPDAUIEngineCommand&);
  void TakeTap(TPDAUIEngineCommand& event);
  void SetRowChecked(bool toggle);
  bool MultiChoice() const;

  TPDAUIEngineElementComboBox* Combo() const;
  void Load(TPDAUIEngineCommand&);
  void CopyItems(TPDAUIEngineElementComboBox& combo);
  // The list's row painter for a combo that draws its own rows.
  static int PaintRow(void* user, IDC& dc, const TRectIG& rect, int which, int index, int selected, int showLabel,
                      int ownHeight);
  void CheckFromValue(const DString& value);
  void RefreshButtons(TPDAUIEngineCommand&);
  // Writes the choice into the combo and closes with 1.
  void Choose(bool multi);
  void CloseWith(uint8_t pageResult);

  DString title;
  TPDAUIEngineElementLink m_combo;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TWayfenApp* app;
};
