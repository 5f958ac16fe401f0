/*
 * Lists the installed skins that fit the program's needed version and loads the one the user
 * picks. OnLayoutLoaded calls ShowSkinList, which walks the skins folder and hands entries with
 * the skin extension to AddSkin; that reads the description and adds a row if the version matches.
 * m_skinNames keeps the folder name of each row in row order, and LoadSelected uses the selected
 * index to look it up, so rows and names must be added and cleared together.
 */
#include "PageMenuSkinManager.h"

#include <cstring>

#include "ConfigEngine.h"
#include "FicheroITV.h"
#include "IteradorFitx.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineXml.h"
#include "StringNomFitx.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"

namespace {

// A skin description without a version is of this one.
constexpr float kUnversioned = 1.0f;
// The extension of a skin's folder.
constexpr char kSkinExtension[] = ".cskin";

// Judges the name alone, whatever the case of its extension: "Blue.CSKIN" passes, "Blue.zip" does
// not.
bool Listable(const DString& name) {
  const TStringNomFitx file(name);
  if (name.Strcmp(".") == 0 || name.Strcmp("..") == 0 || name.Strcmp(".svn") == 0) return false;
  DString ext = file.extension();
  ext.A_Minusculas();
  return ext.Strcmp("cskin") == 0;
}

}  // namespace

TPageMenuSkinManager::TPageMenuSkinManager(TWayfenApp* appIn)
    : TDialogPage(appIn, "pageMenuSkinManager") {
  m_skinNames.reserve(10);
}

void TPageMenuSkinManager::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"), true);
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems"), true));
  btnCancel = FindElementById(DString("btnCancel"), true);
  ShowSkinList();
  // ShowSkinList has already focused the list if the skin in use has a row; otherwise the cancel
  // button takes the focus.
  if ((lstItems == nullptr || lstItems->selectedIndex < 0) && btnCancel != nullptr) SetFocus(btnCancel, true);
}

// Compares the bits, with no tolerance: a skin newer than needed is refused just like an older
// one. Both values must already be floats, which is why AddSkin casts the needed version first.
bool TPageMenuSkinManager::VersionMatches(float version, float needed) {
  return std::memcmp(&version, &needed, sizeof version) == 0;
}

// Compares the names without their skin extension, so "Blue.cskin" matches a setting of "Blue".
// Only the tail is lowered for the test; the rest of the name keeps its case. An empty entry name
// matches nothing.
bool TPageMenuSkinManager::IsSkinInUse(const DString& entryName, const DString& inUse) {
  const auto bare = [](const DString& name) {
    const int length = name.Length();
    // sizeof counts the closing zero, so 7 - 1 gives the 6 characters of the extension.
    const int extension = static_cast<int>(sizeof kSkinExtension) - 1;
    if (length < extension) return name;
    DString tail(name.SubString(length - extension));
    tail.A_Minusculas();
    return tail.Strcmp(kSkinExtension) == 0 ? name.CopyChars(0, length - extension) : name;
  };
  return !entryName.IsEmpty() && bare(entryName).Strcmp(bare(inUse).Get_str()) == 0;
}

bool TPageMenuSkinManager::ReadSkinInfo(const DString& entryPath, const DString& entryName,
                                        const DString& defaultExtension, SkinInfo& info) {
  // The defaults go in first because AddSkin ignores the result: a skin whose description cannot
  // be opened or parsed goes on with its folder name as title and the version SkinInfo starts
  // with.
  info = SkinInfo();
  info.title = entryName;
  info.bitmapExtension = defaultExtension;
  DString path(entryPath);
  path << "\\skin.xml";
  TFicheroITV file;
  if (!file.Abre(path, kFitxRead | kFitxText)) return false;
  DString text;
  file.Lee_Todo_Str(text);
  file.CierraEx(false);
  // Parse is given a writable copy that ends in a zero, not the string's own text.
  std::vector<char> buffer(text.Get_str(), text.Get_str() + text.Length());
  buffer.push_back(0);
  TPDAUIEngineXml root;
  if (!root.Parse(buffer.data())) return false;
  info.title = root.GetAttribute("title", "");
  info.description = root.GetAttribute("description", "");
  info.image = root.GetAttribute("image", "");
  info.author = root.GetAttribute("author", "");
  info.version = root.GetFloatAttribute("version", kUnversioned);
  info.bitmapExtension = root.GetChildAttribute("bitmapExtension", "value", defaultExtension.Get_str());
  return true;
}

void TPageMenuSkinManager::ShowSkinList() {
  m_skinNames.clear();
  if (lstItems == nullptr) return;
  lstItems->items.Clear(true);
  lstItems->selectedIndex = -1;
  DString pattern(engine->skinsFolder);
  pattern << "\\*";
  TIteradorFitx entries(pattern);
  while (entries.Siguiente()) {
    const DString name = entries.Nombre();
    if (Listable(name)) AddSkin(entries.Path(), name);
  }
  // Runs once all rows exist, since a row's index is its place in m_skinNames; if several names
  // match, the last is selected.
  for (size_t i = 0; i < m_skinNames.size(); ++i) {
    if (IsSkinInUse(m_skinNames[i], engine->skinSettings.skinName)) lstItems->selectedIndex = static_cast<int>(i);
  }
  if (lstItems->selectedIndex >= 0) SetFocus(lstItems, true);
  Relayout();
}

void TPageMenuSkinManager::AddSkin(const DString& entryPath, const DString& entryName) {
  SkinInfo info;
  ReadSkinInfo(entryPath, entryName, engine->skinSettings.bitmapExtension, info);
  const float needed = static_cast<float>(engine->skinSettings.neededSkinVersion);
  // Leaves before a row is made, so a refused skin adds neither a row nor a name and the two lists
  // stay in step.
  if (!VersionMatches(info.version, needed)) return;
  auto* item = new TPDAUIEngineElementListBox::ListBoxItem();
  item->label = info.title;
  item->description = info.description;
  item->description << " " << engine->GetTranslatedText(DString("{K317}"));
  TStringNomFitx picture(entryPath);
  picture << "\\" << info.image;
  picture.Anyade_Ext_sinohay(info.bitmapExtension.Get_str());
  item->image = resources.GetBitmap(picture.Get_str());
  item->checked = IsSkinInUse(entryName, engine->skinSettings.skinName) ? 1 : 0;
  lstItems->AddItem(item);
  m_skinNames.push_back(entryName);
}

void TPageMenuSkinManager::LoadSelected(TPDAUIEngineCommand&) {
  if (lstItems == nullptr) return;
  const int selected = lstItems->selectedIndex;
  if (selected < 0 || selected >= static_cast<int>(m_skinNames.size())) return;
  DString name(m_skinNames[static_cast<size_t>(selected)]);
  TPDAUIEngineSkinSettings& skin = engine->skinSettings;
  // Copies, because skin refers to the live settings, which loading a skin can change while these
  // names are still in use.
  const DString theme(skin.themeName);
  const DString second(skin.secondThemeName);
  DString error;
  // On failure the message is shown and the page stays, with the configured skin name unchanged.
  if (!engine->LoadSkin(name, theme, second, theme, error)) {
    engine->MessageBox(error, DString(skin.applicationTitle));
    return;
  }
  // The loader answers the name it loaded: the default skin when the
  // chosen one could not be.
  app->EngineDoor().Config().skinName.SetValor(name.Get_str());
  app->MatchMenusToSkin();
  MarkForReload();
}

const TPDAUIEngineEventRow<TPageMenuSkinManager> TPageMenuSkinManager::kEvents[] = {
    {"load", &TPageMenuSkinManager::ShowSelected},
    {"listBoxElementSelected", &TPageMenuSkinManager::LoadSelected},
    {"cancel", &TPageMenuSkinManager::CloseDismissed},
};

void TPageMenuSkinManager::OnCommand(TPDAUIEngineCommand& event) {
  // An event without a row is marked as not handled here and is not passed to the base page.
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageMenuSkinManager::ShowSelected(TPDAUIEngineCommand&) {
  // The selection was made while the list was being filled; at "load" the list is scrolled so that
  // its row can be seen.
  if (lstItems != nullptr && lstItems->selectedIndex >= 0) lstItems->EnsureItemVisible(lstItems->selectedIndex);
  Invalidate();
}
