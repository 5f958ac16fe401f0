// What the time and coordinate input pages share: the page of number boxes
// typed on the on-screen keyboard, checked after every change, with OK
// enabled only for a valid entry. The page loads its skin page by the name
// it was made with; the kind of entry fills, checks and answers.
#pragma once

#include "DString.h"
#include "DigitBoxes.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TDigitBoxesPage : public TAppPage {
 public:
  TDigitBoxesPage(TWayfenApp* app, const char* skinPage, const char* title);

  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 protected:
  // Finds the page's elements (those below too) and fills the boxes.
  virtual void Load() = 0;
  // Checks the entry and shows the check.
  virtual void Refresh() = 0;
  virtual void Accept() = 0;
  virtual void Cancel() = 0;
  // Whether the page takes no more events: it is closing or has answered.
  virtual bool Done() const { return closing != 0; }
  // The kind's own events; false for one it does not know.
  virtual bool TakeOwnEvent(TPDAUIEngineCommand&) { return false; }
  // The title, the keyboard and the buttons every kind has.
  void FindCommonElements();

  DString title;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* kbbKeyboardBox = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TDigitBoxes m_boxes;

 private:
  static const TPDAUIEngineEventRow<TDigitBoxesPage> kEvents[];

  void Start();
  void Check(TPDAUIEngineCommand&);
  void RefreshKeyboard(TPDAUIEngineCommand&);
  void Confirm(TPDAUIEngineCommand&);
  void Dismiss(TPDAUIEngineCommand&);
};
