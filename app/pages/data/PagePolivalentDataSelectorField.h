// The field chooser: replaces one field of the data-pages text (the field
// at a box of a page, or the first occurrence of a field) with a field
// picked from a grouped list whose groups open and close.
#pragma once

#include <cstdint>

#include "FieldGroupStates.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementListBox;
class TstringConfig;

class TPagePolivalentDataSelectorField : public TAppPage {
 public:
  // position: page * 256 + the 1-based box on that page; -1, or a box of
  // 0, replaces the first occurrence of field.
  TPagePolivalentDataSelectorField(TWayfenApp* app, int32_t position, int32_t field);
  // The setting form: replaces the first occurrence of field in setting's
  // text with one of the fields that source's text lists (not grouped).
  TPagePolivalentDataSelectorField(TWayfenApp* app, int32_t field, const TstringConfig* source, TstringConfig* setting);

  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  int32_t position;
  int32_t field;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPagePolivalentDataSelectorField> kEvents[];

  void ShowAllOrChosen(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void Load(TPDAUIEngineCommand&);
  void FillList();
  void SelectionChanged(TPDAUIEngineCommand& event);
  void ImageSelected(TPDAUIEngineCommand& event);
  void Ok(TPDAUIEngineCommand&);
  void EnableOk(bool on);

  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TFieldGroupStates groupStates;
  uint8_t firstFill = 1;
  const TstringConfig* fieldSource = nullptr;
  TstringConfig* textSetting = nullptr;
};
