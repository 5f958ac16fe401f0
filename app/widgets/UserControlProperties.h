// The property editor: one row per field of an engine data object (a
// waypoint, a track, a route ...), each with the editor its kind asks for
// (label, text box, check box, track bar, drop-down list, dialog button,
// action button, button into a nested list or object), the write-back of
// every edit into the object, moves between objects and nested field
// lists, and the end of the edit with "ok" or "cancel". The rows are built
// from templates of the control's own skin file. The edited object belongs
// to the engine library and is checked with the map view before each use.
// Owned by its parent; the application outlives it.
#pragma once

#include <cstdint>

#include "AppWidget.h"
#include "Campos.h"
#include "Comandas.h"
#include "DString.h"
#include "PDAUIEngineEventName.h"
#include "Vectors.h"

class TElementoGPS;
class TWayfenApp;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementComboBox;

class TUserControlProperties : public TAppUserControl {
 public:
  // The editor modes that the opener gives (see the button table).
  enum Mode : int {
    kModeFactory = -1,
    kModeCancelOnly = 0,
    kModeEdit = 1,
    kModeView = 2,
    kModeZoom = 4,
    kModeDialog = 5,
    kModeCommands = 6,
    kModeViewNested = 7,
    kModeCommandsAlt = 8,
  };

  // object may be null only when a skin builds the control: it then shows
  // no rows and hides its head, tools and buttons.
  TUserControlProperties(TWayfenApp* app, TElementoGPS* object, int mode);
  ~TUserControlProperties() override;
  TUserControlProperties(const TUserControlProperties&) = delete;
  TUserControlProperties& operator=(const TUserControlProperties&) = delete;

  void OnKeyDown(int key, bool& handled, bool& consumed) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  void Detach() override;
  void Relayout() override;

  // Rebuilds every row; the navigation stack alone decides which list shows.
  void RebuildFieldRows(int32_t fieldId, const TCampos* nestedList);
  // The rows again from the engine's values (changed data).
  void Reload() { RebuildFieldRows(-1, nullptr); }

  // The object shown now; null once the engine no longer knows it.
  TElementoGPS* Object() const;
  int EditorMode() const { return mode; }
  bool Closing() const { return closing != 0; }
  // What a hosting page hands back before the control loads (a rebuild of
  // the page restores the nested level the user was in).
  TDatosCampo savedField{-1, 1};
  // The nested field list shown now (field -1 at the top level): what a
  // hosting page hands back as savedField when it loads the control again.
  TDatosCampo NestedField() const;

  static constexpr int kSeparatorField = 2716;

 protected:
  // Binds the skin's parts and builds the rows.
  void OnContentLoaded() override;

 private:
  friend class TTestPeer;
  enum Slot : int {
    kLblTitle, kBoxHead, kBtnElementPrevious, kBtnElementNext, kLblElementTitle, kBoxFields,
    kBoxFieldTemplate, kBtnZoomTo, kBtnOk, kBtnCancel, kBtnTitleOk, kBoxButtons, kBtnItemButtonTemplate,
    kBtnTemplate, kCbbTemplate, kCbbTemplateAutoPintable, kCbbTemplateIconized, kLblTemplate, kTxtTemplate,
    kImgTemplate, kChkTemplate, kTkbTrackBar, kTkbTrackBarVolume, kBtnStringEncryptTemplate,
    kSliderProperties, kBtnToolsMenu, kSlotCount
  };

  // --- Rows (UserControlPropertiesRows.cpp) ------------------------------------
  struct TRowInput {
    const TDatosCampo* field;
    int32_t kind;
    DString name;
    TValCampo value;
    int editMode;
    bool isSetting;
  };
  void ClearRows(int& scroll);
  void ShowObjectTitle();
  void FillFieldList(int32_t& fieldId);
  void BuildRows();
  // False when the field gets no row.
  bool ReadRow(int index, TRowInput& row, DString& firstName);
  void BuildRow(int& index, TRowInput& row);
  TPDAUIEngineElement* BuildEditor(TPDAUIEngineElementBox& row, int& index, TRowInput& input);
  TPDAUIEngineElement* BuildTextEditor(TPDAUIEngineElementBox& row, TRowInput& input);
  TPDAUIEngineElement* BuildLabel(TPDAUIEngineElementBox& row, int& index, TRowInput& input);
  TPDAUIEngineElement* BuildButton(TRowInput& input);
  TPDAUIEngineElement* BuildCombo(TRowInput& input, int slot);
  TPDAUIEngineElement* BuildSelfPainted(TRowInput& input);
  // The skin's themes as the combo's items, by their captions.
  void FillThemes(TPDAUIEngineElementComboBox& combo);
  // The entries "name=caption" of the UI engine's theme list, in order.
  static void SplitThemes(const DString& list, VectorS<DString>& entries);
  void ApplyActionLook(TPDAUIEngineElement& button, const TRowInput& input);
  // False when the skin has no cell template (the label is deleted).
  bool PutInIconCell(TPDAUIEngineElementBox& row, TPDAUIEngineElement& text, const TRowInput& input);
  void FinishEditor(TPDAUIEngineElementBox& row, TPDAUIEngineElement& editor, const TRowInput& input,
                    const char* prefix);
  void ShowButtonsByMode();
  void ShowHeadAndTitles();
  void EndRebuild(int scroll);
  TPDAUIEngineElement* Clone(int slot);

  // --- Events (UserControlPropertiesEvents.cpp) ---------------------------------
  static const TPDAUIEngineEventRow<TUserControlProperties> kEvents[];
  // The field descriptor an editor carries, or null.
  static const TDatosCampo* FieldOf(const TPDAUIEngineCommand& event);
  // The same while the object is known; else null.
  const TDatosCampo* LiveField(const TPDAUIEngineCommand& event) const;
  void Absorb(TPDAUIEngineCommand&);
  void ShowPreviousElement(TPDAUIEngineCommand&);
  void ShowNextElement(TPDAUIEngineCommand&);
  void StepElement(int step);
  void ShowParentElement(TPDAUIEngineCommand&);
  void ShowFieldElement(TPDAUIEngineCommand& event);
  void EndAccepted(TPDAUIEngineCommand&);
  void EndDismissed(TPDAUIEngineCommand&);
  void EndAndReturnToFirstPage(TPDAUIEngineCommand&);
  void FillComboAndAnswer(TPDAUIEngineCommand& event);
  void AnswerSelfPainted(TPDAUIEngineCommand& event);
  void WriteCheckBox(TPDAUIEngineCommand& event);
  void WriteTrackBar(TPDAUIEngineCommand& event);
  void RemoveValue(TPDAUIEngineCommand& event);
  void WriteDropped(TPDAUIEngineCommand& event);
  void BuildCommandButtons(TPDAUIEngineCommand&);
  void RunMenuItem(TPDAUIEngineCommand& event);
  void AfterMenuItem(TPDAUIEngineCommand& event);
  void DataRefresh(TPDAUIEngineCommand&);
  void MoveTo(TElementoGPS* next);
  void ShowElement(const TDatosCampo& field);
  void Slide(const char* kind);
  void WriteValue(int32_t field, double number, const DString& text, bool runCommand, int32_t unit = 0);
  bool ShowError(bool written, const DString& error);
  void RunFieldCommand(int32_t field);
  void FillCombo(TPDAUIEngineCommand& event);
  uint8_t FillSelfPainted(TPDAUIEngineCommand& event);
  void ComboChanged(TPDAUIEngineCommand& event);
  void ThemeChanged(TPDAUIEngineCommand& event);
  void TextChanged(TPDAUIEngineCommand& event);
  void BuildCommandButtons();
  void DataRefresh();
  void End(bool ok);
  void ZoomTo(TPDAUIEngineCommand&);
  void CloseDeleted();
  void OpenMessage(const DString& text);
  bool ObjectKnown() const;

  // --- Dialogs (UserControlPropertiesDialogs.cpp) --------------------------------
  bool HandleDialogs(TPDAUIEngineCommand& event);
  bool RunFieldDialogs(TPDAUIEngineCommand& event, const TDatosCampo& field);
  void OpenFileDialog(int32_t field);
  void OpenDataFieldChooser(int32_t field);
  // Opens the dialog without waiting; its reply names the field and this
  // opening, so that only the reply to the dialog opened last is taken.
  void OpenDialog(std::unique_ptr<TPDAUIEngineElementPage> dialog, const char* reply, int32_t field);
  // The dialog page of a reply to the dialog opened last, when it was
  // accepted and the object is still the one it was opened for; else null.
  TPDAUIEngineElementPage* AcceptedReply(const TPDAUIEngineCommand& event);
  void TakeReply(TPDAUIEngineCommand& event);
  void ShowEncryptedValue(int32_t field);
  bool EditInProgress() const;

  TElementoGPS* object;
  TElementoGPS* openedObject;
  int mode;
  TCampos fields;
  TVectorComandas commands;
  TPDAUIEngineElement* m_slots[kSlotCount] = {};
  TPDAUIEngineElement* firstFocus = nullptr;
  TPDAUIEngineElementBox* iconTable = nullptr;
  bool nested = false;
  uint8_t refreshPending = 0;
  uint8_t showHeadInfo = 0;
  uint8_t closing = 0;
  int languageAtLoad = 0;
  VectorS<TDatosCampo> stack{3, 1};
  // The dialog this control waits for; serial 0 when none.
  struct TPendingDialog {
    int32_t serial = 0;
    int32_t field = -1;
    TElementoGPS* object = nullptr;
  };
  TPendingDialog pendingDialog;
  DString backText;
  DString firstFieldName;
};

// The factory's maker: a control without an object (editor mode -1).
TPDAUIEngineElement* NewUserControlProperties(TWayfenApp* app);
