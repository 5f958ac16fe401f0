// Refreshing a command menu before it shows again: the entries' states,
// the recent-file sub-menu and the icons of the two switches.
#include "AppMenus.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "StringNomFitx.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

// The entry of an empty recent-files list.
constexpr const char* kNoRecentFilesText = "{N12}";

}  // namespace

// Only direct children that are menu items are refreshed; other children are skipped. The changed
// flag is raised but not cleared here, so one flag can gather the outcome of the whole menu and of
// the sub-menus it is passed on to.
void TWayfenAppMenus::Refresh(TPDAUIEngineElementMenu& menu, uint8_t& changed) {
  for (int i = 0; i < menu.ChildCount(); ++i) {
    if (auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(menu.ChildAt(i))) RefreshEntry(*entry, changed);
  }
}

// An entry without a command has no state to apply, so only its sub-menu is refreshed. For the
// rest, the state comes first, then the check inversion, then the parts that depend on the
// command's id.
void TWayfenAppMenus::RefreshEntry(TPDAUIEngineElementMenuItem& entry, uint8_t& changed) {
  TPDAUIEngineElementMenu* subMenu = entry.SubMenu();
  // A recent-file entry, or one that only opens a sub-menu.
  if (entry.command == nullptr) {
    if (subMenu != nullptr) m_app.RefreshCommandMenu(subMenu, changed);
    return;
  }
  const TItemComanda& command = *entry.command;
  if (ApplyState(entry, command)) changed = 1;
  // The inversion works on the check as it stands after ApplyState, so it has to follow it. It
  // does not raise the changed flag.
  if (command.invierteCheck != 0) entry.SetChecked(entry.checked == 0);
  if (command.idComanda == kCmdRecentFiles) {
    if (subMenu != nullptr) FillRecentFiles(*subMenu);
    return;
  }
  RefreshSwitchIcons(entry, command.idComanda);
  if (subMenu != nullptr) m_app.RefreshCommandMenu(subMenu, changed);
}

// The sub-menu is emptied and built again from the stored list each time, so no old entry has to
// be matched with a file.
void TWayfenAppMenus::FillRecentFiles(TPDAUIEngineElementMenu& subMenu) {
  TPDAUIEngineElementPage* page = subMenu.GetPage();
  TPDAUIEngineElementPage::Watch alive(page);
  subMenu.RemoveAllChildren();
  // Letting go of a focused entry runs focus handlers, which may close the page.
  if (page != nullptr && !alive.PageAlive()) return;
  TConfigRecent& recent = m_app.engineInterface.Config().recentFiles;
  recent.ReadRecents();
  const VectorS<DString>& files = recent.recents;
  for (int i = 0; i < files.Count(); ++i) {
    const DString& file = *files.At(files.BaseIndex() + i);
    // An empty name is skipped but keeps its number: with "a", "" and "c" the labels start with &1
    // and &3, and the events are openRecentFile0 and openRecentFile2. The event thus carries the
    // zero-based place in the list, not the place in the menu.
    if (file.IsEmpty()) continue;
    DString text("&");
    text << (i + 1) << " " << TStringNomFitx(file).nom_fitx_ext();
    auto* entry = new TPDAUIEngineElementMenuItem();
    entry->SetText(EntryText(text));
    entry->eventName = "openRecentFile";
    entry->eventName << i;
    entry->onCommand = entry->eventName;
    entry->SetChecked(false);
    entry->showcheck = false;
    entry->showImage = false;
    CopyLook(subMenu, *entry, kLookForegrounds | kLookBorders | kLookBackgrounds | kLookFont);
    subMenu.AddChild(entry);
  }
  // The children are counted, not the files, so a list holding only empty names gets the notice
  // too.
  if (subMenu.ChildCount() == 0) AddNoRecentFilesNotice(subMenu);
  subMenu.SetBounds(subMenu.x, subMenu.y, subMenu.width, subMenu.height);
}

// An empty list says so, on an entry that runs nothing.
void TWayfenAppMenus::AddNoRecentFilesNotice(TPDAUIEngineElementMenu& subMenu) {
  auto* notice = new TPDAUIEngineElementMenuItem();
  notice->SetText(EntryText(DString(kNoRecentFilesText)));
  notice->SetChecked(false);
  notice->showcheck = false;
  notice->showImage = false;
  notice->SetEnabled(false);
  CopyLook(subMenu, *notice, kLookForegrounds | kLookBorders | kLookBackgrounds | kLookFont);
  subMenu.AddChild(notice);
}

// The icon's name and its bitmap are set together so that they agree. Without a resource manager
// the bitmap becomes null. A 3D mode other than 1 or 2 leaves the entry as it was.
void TWayfenAppMenus::RefreshSwitchIcons(TPDAUIEngineElementMenuItem& entry, int id) {
  TPDAUIEngineResourceManager* resources = Resources(entry);
  if (id == kCmdView3D) {
    const int mode = m_app.engineInterface.Get3DMode();
    if (mode != 1 && mode != 2) return;
    entry.iconPressed = mode == 1 ? "commonCommand269Pressed" : "commonCommand269Pressed2";
    entry.imagePressedName = entry.iconPressed;
    entry.imagePressed = resources != nullptr ? resources->GetBitmap(entry.iconPressed.Get_str()) : nullptr;
  } else if (id == kCmdTrackPause) {
    entry.icon = m_app.engineInterface.Config().flag292.IsOn() ? "commonCommand292" : "commonCommand292Pressed2";
    entry.image = entry.icon;
    entry.imageBitmap = resources != nullptr ? resources->GetBitmap(entry.icon.Get_str()) : nullptr;
  }
}
