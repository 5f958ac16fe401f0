// The hardware keys and the commands they run: one row per editable key
// definition with a choice of the commands offered for keys. "ok" writes
// the choices into the live definitions and saves them to the user's key
// file; a save that fails says so and keeps the page open.
#pragma once

#include <vector>

#include "DString.h"
#include "DialogPage.h"
#include "skin/PDAUIEngineKeysManager.h"

class TPDAUIEngineElementComboBox;

class TPageKeysSelector : public TDialogPage {
 public:
  // The user's key file, in the application-data folder.
  static constexpr const char* kKeyFile = "WfKeys.cxml";
  // The offered entry that stands for no command.
  static constexpr int kNoCommand = -1;

  explicit TPageKeysSelector(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;

  // The command id of a definition's command text: 0 for none or a text
  // that is not an engine command.
  static int CommandOf(const DString& command);

  // The combo boxes of the rows, in row order.
  std::vector<TPDAUIEngineElementComboBox*> Combos() const;
  const std::vector<int>& Offered() const { return m_offered; }
  bool Modified() const { return m_modified; }
  TPDAUIEngineElement* OkButton() const { return btnOk; }

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageKeysSelector> kEvents[];

  // The event handlers.
  void ChangeKey(TPDAUIEngineCommand& event);
  void KeepListAboveButtons(TPDAUIEngineCommand& event);
  void CancelOrAsk(TPDAUIEngineCommand&);
  void AskBeforeCancel(TPDAUIEngineCommand&);
  void CloseIfYes(TPDAUIEngineCommand& event);

  using Definition = TPDAUIEngineKeysManager::TKeyDefinition;
  void BuildRows();
  void AddRow(Definition& definition, int row);
  DString TitleOf(const Definition& definition) const;
  DString ShownCommand(const Definition& definition) const;
  void FillChoices(TPDAUIEngineElementComboBox& combo, const Definition& definition);
  // A key that repeats cannot also carry other kinds of action.
  void UpdateRowStates();
  bool Repeats(const TPDAUIEngineElementComboBox& combo) const;
  std::vector<Definition*> EditableDefinitions() const;
  void WriteAndSave(TPDAUIEngineCommand&);
  DString NoneText() const;
  // The engine commands the shipped key file gives the keys; each is
  // offered (added to the offered commands when missing) for its key.
  void ReadShippedDefaults();
  // The shipped command of the definition's key and kind; 0 for none.
  int ShippedCommand(const Definition& definition) const;
  DString Translated(const char* text) const;

  TPDAUIEngineElement* rptRepeater = nullptr;
  TPDAUIEngineElement* rpiRepeaterItem = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  std::vector<int> m_offered;
  struct Shipped {
    int32_t key;
    int32_t when;
    int command;
  };
  std::vector<Shipped> m_shipped;
  bool m_modified = false;
};
