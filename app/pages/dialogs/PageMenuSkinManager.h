// The skins installed in the skins folder, with the one in use checked;
// choosing one loads it at once and the page rebuilds itself in it.
#pragma once

#include <vector>

#include "DString.h"
#include "DialogPage.h"

class TPDAUIEngineElementListBox;

class TPageMenuSkinManager : public TDialogPage {
 public:
  // What a skin's description says about it.
  struct SkinInfo {
    DString title;
    DString description;
    DString image;
    DString author;
    float version = 0.0f;
    DString bitmapExtension;
  };

  explicit TPageMenuSkinManager(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;

  // Reads entry\skin.xml: false (title the entry name, version 0) when it
  // does not open or parse.
  static bool ReadSkinInfo(const DString& entryPath, const DString& entryName, const DString& defaultExtension,
                           SkinInfo& info);
  // Whether a skin of that version suits a program that needs the other.
  static bool VersionMatches(float version, float needed);
  // Whether the skins folder's entry is the skin in use, which the loader
  // names with or without the entry's ".cskin".
  static bool IsSkinInUse(const DString& entryName, const DString& inUse);

  void ShowSkinList();
  const std::vector<DString>& SkinNames() const { return m_skinNames; }
  TPDAUIEngineElementListBox* List() const { return lstItems; }

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageMenuSkinManager> kEvents[];

  // The event handlers.
  void ShowSelected(TPDAUIEngineCommand&);

  void AddSkin(const DString& entryPath, const DString& entryName);
  void LoadSelected(TPDAUIEngineCommand&);

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  // One name per list item, in the list's order.
  std::vector<DString> m_skinNames;
};
