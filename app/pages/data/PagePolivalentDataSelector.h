// The data pages editor: one entry of the data-pages text at a time,
// chosen in a combo box; its fields checked, unchecked and ordered in a
// grouped list of rows; pages added (name, then layout) and removed. The
// editor works on copies and writes the text only on "ok".
#pragma once

#include <cstdint>

#include "DataPagesText.h"
#include "FieldGroupStates.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TWayfenApp;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementComboBox;
class TstringConfig;

class TPagePolivalentDataSelector : public TAppPage {
 public:
  // Fields a list may hold that are never shown as rows.
  static constexpr int32_t kHiddenField = 506;

  // Opens on the entry firstEntry (the first when out of range).
  TPagePolivalentDataSelector(TWayfenApp* app, int firstEntry);
  // The single-list form: one bare field list kept in setting, offering
  // the fields that source's text lists.
  TPagePolivalentDataSelector(TWayfenApp* app, const TstringConfig* source, TstringConfig* setting);
  ~TPagePolivalentDataSelector() override;

  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  int EntryCount() const { return lists.Count(); }
  const DString& FieldList(int entry) const { return *lists.At(entry); }
  const DString& Head(int entry) const { return *heads.At(entry); }
  int SelectedEntry() const;
  bool Modified() const { return modified != 0; }
  bool WholeList() const { return wholeList != 0; }

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPagePolivalentDataSelector> kEvents[];

  void Load(TPDAUIEngineCommand&);
  void PanelChanged(TPDAUIEngineCommand&);
  void GroupChecked(TPDAUIEngineCommand&);
  void FieldChecked(TPDAUIEngineCommand&);
  void FieldUnchecked(TPDAUIEngineCommand&);
  void MoveUp(TPDAUIEngineCommand&);
  void MoveDown(TPDAUIEngineCommand&);
  void AddPage(TPDAUIEngineCommand&);
  void AddPageEnd(TPDAUIEngineCommand&);
  void AddPageSelectTemplateEnd(TPDAUIEngineCommand&);
  void RemovePage(TPDAUIEngineCommand&);
  void RemovePageEnd(TPDAUIEngineCommand&);
  void Ok(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void ShowCancelAdvice(TPDAUIEngineCommand&);
  void ShowCancelAdviceEnd(TPDAUIEngineCommand&);

  void FindElements();
  void ReadEntries();
  void ReadSingleList();
  void BuildGroupStates();
  void AddComboItem(const DString& name, int32_t layout);
  DString UnnamedEntryLabel(int entry) const;
  void Send(const char* name, TPDAUIEngineElement* sender = nullptr);
  void Move(TPDAUIEngineCommand& event, bool up);
  // The rows of the selected entry (see PagePolivalentDataSelectorRows.cpp).
  void BuildRows(int selected);
  TPDAUIEngineElementBox* NewRow(const DString& rowId, const DString& text, const char* command, int32_t tag);
  void AddCheckedRows(const VectorS<DString>& ids, int32_t layout);
  void AddOfferedRows(const VectorS<DString>& ids);
  void RestoreFocus(int32_t field);
  int32_t FocusedField();
  DString Text() const;

  TPDAUIEngineElementComboBox* cbbPanels = nullptr;
  TPDAUIEngineElement* boxType = nullptr;
  TPDAUIEngineElementBox* boxElements = nullptr;
  TPDAUIEngineElementBox* boxElementTemplate = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnAddPage = nullptr;
  TPDAUIEngineElement* btnRemovePage = nullptr;
  int32_t firstEntry;
  int32_t fieldCountOnShow = 0;
  uint8_t modified = 0;
  uint8_t wholeList = 1;
  const TstringConfig* fieldSource = nullptr;
  TstringConfig* textSetting = nullptr;
  TFieldGroupStates groupStates;
  VectorS<DString> lists{10, 5};
  VectorS<DString> heads{10, 5};
  DString pendingName;
};
