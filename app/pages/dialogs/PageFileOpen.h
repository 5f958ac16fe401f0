// The file browser of a file request: one folder at a time, filtered by the
// chosen file type, between the request's root folders; it answers into the
// request (modal use) or through the engine library's EndFileOpen.
#pragma once

#include <vector>

#include "EngineCallbacks.h"
#include "PDAUIEngineEventName.h"
#include "StringNomFitx.h"
#include "Vectors.h"
#include "pages/AppPage.h"

class TWayfenApp;
class TPDAUIEngineElementComboBox;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementTextBox;

class TPageFileOpen : public TAppPage {
 public:
  TPageFileOpen(TWayfenApp* app, const TOpenFileNameZunte& request);
  ~TPageFileOpen() override;

  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // One listed entry: its path, and whether it is a folder.
  struct Entry {
    TStringNomFitx path;
    bool folder;
  };

  // The answer, for the opener of a modal request: fields 2, 4 and 9.
  const TOpenFileNameZunte& Request() const { return request; }

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageFileOpen> kEvents[];

  // The event handlers.
  void FollowSelection(TPDAUIEngineCommand&);
  void Repaint(TPDAUIEngineCommand&);
  void MarkNameTyped(TPDAUIEngineCommand&);
  void Ok(TPDAUIEngineCommand&);
  void OverwriteIfYes(TPDAUIEngineCommand& event);

  void OnLayoutLoaded() override;
  void FindElements();
  void FillTypes();
  void TakeRoots(const DString& folders);
  void Refresh();
  void Refresh(TPDAUIEngineCommand&);
  void FillList(bool parentWanted);
  void ListFolder(const VectorS<DString>& patterns, std::vector<Entry>& entries);
  void AddItems(const std::vector<Entry>& entries);
  void Raise(const char* name, TPDAUIEngineElement* sender = nullptr);
  void TypeChanged(TPDAUIEngineCommand&);
  void OpenParent(TPDAUIEngineCommand&);
  void SelectionChanged();
  void FolderNameChanged(TPDAUIEngineCommand&);
  void Ok();
  void Ok2(TPDAUIEngineCommand&);
  void Accept();
  void AskOverwrite();
  void ShowNotFound();
  void Cancel(TPDAUIEngineCommand&);
  void MoveSelection(int step);
  DString SelectedName() const;
  DString TypedName() const;
  void SetTypedName(const DString& name);
  bool InsideRoots(const TStringNomFitx& folder) const;
  bool FolderMayBeEntered(const TStringNomFitx& folder) const;
  static bool EditingName(TPDAUIEngineElement* box);
  bool IsModal() const { return request.modal != 0; }

  TOpenFileNameZunte request;
  // Found at load; any may be missing from a skin.
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* boxFile = nullptr;
  TPDAUIEngineElementTextBox* txtFolder = nullptr;
  TPDAUIEngineElementTextBox* txtFile = nullptr;
  TPDAUIEngineElementComboBox* cbbFileType = nullptr;
  TPDAUIEngineElementListBox* lstElements = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnOpenFolderParent = nullptr;
  // With a final "\".
  DString currentFolder;
  TStringNomFitx chosenPath;
  // Each without a final "\".
  VectorS<DString> roots;
  // The name with extension of each list item, in list order.
  VectorS<DString> entryNames;
  bool nameTyped = false;
  bool rootsListing = false;
  bool answered = false;
};
