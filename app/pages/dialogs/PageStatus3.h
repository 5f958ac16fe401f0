// The status page of the dark skins: one scrolled list of items, one per
// status field of the engine, each with its title, icon, value and bar;
// an item leads to its own page through the application's commands. The
// values are those of the moment the page loads.
#pragma once

#include "Campos.h"
#include "Vectors.h"
#include "DialogPage.h"

class TPDAUIEngineElementBox;

class TPageStatus3 : public TDialogPage {
 public:
  enum ElementIndex : int {
    kBoxContainer, kBoxStatusItems, kBoxStatusItemTemplate, kBtnCancel, kBtnMap, kBtnDown, kBtnUp, kBoxButtons,
    kElementCount
  };

  explicit TPageStatus3(TWayfenApp* app);
  ~TPageStatus3() override;

  void OnCommand(TPDAUIEngineCommand& event) override;

  TPDAUIEngineElement* Element(int index) const { return m_elements[index]; }
  // The status fields, in the order of the items.
  const VectorS<TEnumCampo>& Fields() const { return m_fields; }

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageStatus3> kEvents[];

  // The event handlers.
  void ScrollUp(TPDAUIEngineCommand&);
  void ScrollDown(TPDAUIEngineCommand&);
  void StartRecording(TPDAUIEngineCommand&);
  void StopRecording(TPDAUIEngineCommand&);
  void PauseRecording(TPDAUIEngineCommand&);
  void ReturnToMap(TPDAUIEngineCommand&);
  void OpenToolsMenu(TPDAUIEngineCommand&);

  void ShowPageButtons();
  void BuildItems();
  void FillItem(int32_t field, TPDAUIEngineElementBox& item);
  void FillTrackItem(TPDAUIEngineElementBox& item);
  bool CommandChecked(int command) const;
  // Runs the command; false when the page went meanwhile.
  bool Run(int command, TPDAUIEngineCommand* reply);
  bool RunWithReply(int command, const char* reply);
  TPDAUIEngineElementBox* Box(int index) const;

  VectorS<TEnumCampo> m_fields;
  TPDAUIEngineElement* m_elements[kElementCount] = {};
};
