// The folder chooser: the folders along the path to the chosen one as a
// tree, each level one step deeper, with the subfolders of every level. The
// chosen folder is the page's result (Selected) once it closes with 1.
#pragma once

#include <vector>

#include "StringNomFitx.h"
#include "Vectors.h"
#include "DialogPage.h"

class TPDAUIEngineElementListBox;

class TPageFolderOpen : public TDialogPage {
 public:
  // The start folder may hold the user-path macros; the roots text is a
  // ";" list that may hold the configuration's folder macros.
  TPageFolderOpen(TWayfenApp* app, DString startFolder, DString rootFolders);

  bool OnDrop(int x, int y, const VectorS<DString>& names, const DString& text, bool queryOnly) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  const TStringNomFitx& Selected() const { return selectedFolder; }
  const TStringNomFitx& Initial() const { return initialFolder; }

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageFolderOpen> kEvents[];

  void BuildTree();
  void ListDrives();
  void ListLevel(const TStringNomFitx& folder, int level);
  void ShowSelection();
  void SelectItem(TPDAUIEngineCommand&);
  void OpenParent(TPDAUIEngineCommand&);
  const DString* HoldingRoot() const;
  bool MayBeChosen(const TStringNomFitx& folder) const;

  TStringNomFitx selectedFolder;
  TStringNomFitx initialFolder;
  // Each with its macros expanded and a final "\".
  VectorS<DString> roots;
  // The folder of each list item, in list order.
  std::vector<TStringNomFitx> pathEntries;
  TPDAUIEngineElement* lblFolder = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElement* btnOpenFolderParent = nullptr;
};
